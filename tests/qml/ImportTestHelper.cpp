/*
 * Sets up imports for QML: importers that reserve names in a temporary library folder, and
 * pictures for them to search, kept in a second folder so that they never appear among the
 * library's files. QR Code pictures come from the external zint program, blank ones from QImage.
 * Both are returned as file URLs, and an empty URL tells the test that no picture was made.
 */
#include "ImportTestHelper.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "common/FileUtils.h"
#include "reading/IBarcodeLibrary.h"
#include "reading/Importer.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQmlEngine>

namespace
{

// zint 2.11's symbology number of QR Code (zint.h: BARCODE_QRCODE).
constexpr int ZINT_QR = 58;

// A folder with the library's naming rule.
class FolderLibrary : public IBarcodeLibrary
{
public:
    explicit FolderLibrary(QString folder) : m_folder(std::move(folder)) {}

    // Free names are judged by the folder's content at the time of the call, so files left by one
    // test affect the names in the next until clearLibrary runs.
    QString reserveName(const QString& base) const override { return reserveFreeName(m_folder, base, "json"); }

private:
    QString m_folder;
};

} // namespace

ImportTestHelper::ImportTestHelper(QObject* parent) : QObject(parent) {}

QObject* ImportTestHelper::makeImporter()
{
    // Created on the first call and shared by all later importers.
    static const auto factory = std::make_shared<BarcodesLib::GeneratorsFactory>();
    auto* importer = new Importer(factory, std::make_shared<FolderLibrary>(m_library.path()));
    QQmlEngine::setObjectOwnership(importer, QQmlEngine::JavaScriptOwnership);
    return importer;
}

QUrl ImportTestHelper::qrCodeImage(const QString& text)
{
    // Both kinds of picture use one counter, so a QR Code followed by a blank gives qr-1.png and
    // blank-2.png, and no URL is used twice.
    const QString path = m_pictures.filePath(QStringLiteral("qr-%1.png").arg(++m_made));
    QProcess zint;
    // The arguments go to the program as a list without a shell, so blanks and quotes in the text
    // arrive unchanged.
    zint.start(QStringLiteral("zint"), {"-b", QString::number(ZINT_QR), "-d", text, "-o", path, "--scale=4",
                                        "--quietzones"});
    // The wait fails both when zint can't be started and when it takes over 30 seconds; a crash or
    // a nonzero exit code counts as failure too.
    if (!zint.waitForFinished(30000) || zint.exitStatus() != QProcess::NormalExit || zint.exitCode() != 0)
        return QUrl();
    return QUrl::fromLocalFile(path);
}

QUrl ImportTestHelper::blankImage(int width, int height)
{
    const QString path = m_pictures.filePath(QStringLiteral("blank-%1.png").arg(++m_made));
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it must be filled to be blank. A width or height of
    // zero gives a null image, which fails to save and ends in the empty URL.
    image.fill(Qt::white);
    if (!image.save(path, "PNG"))
        return QUrl();
    return QUrl::fromLocalFile(path);
}

void ImportTestHelper::putImageOnClipboard(const QUrl& url)
{
    // The clipboard gets decoded pixels and not the URL, so a paste takes the image path and not
    // the file path.
    QGuiApplication::clipboard()->setImage(QImage(url.toLocalFile()));
}

QString ImportTestHelper::libraryPath(const QString& name) const
{
    return m_library.filePath(name);
}

QStringList ImportTestHelper::libraryFiles() const
{
    return QDir(m_library.path()).entryList(QDir::Files, QDir::Name);
}

void ImportTestHelper::clearLibrary()
{
    QDir library(m_library.path());
    // The names are collected before the first removal. The folder itself stays, so importers made
    // earlier can go on using it.
    for (const QString& name : library.entryList(QDir::Files))
        library.remove(name);
}

void registerImportTestHelper()
{
    qRegisterMetaType<Importer*>("Importer *");
    qmlRegisterSingletonType<ImportTestHelper>(
        "TessaraTest", 1, 0, "ImportTest", [](QQmlEngine*, QJSEngine*) -> QObject* { return new ImportTestHelper; });
}
