/*
 * Carries out library operations for QML on barcode files and reports the outcome. The constructor
 * puts a filtering model over the full gallery model and starts the update check. A deletion or
 * rename then runs in a fixed order: test the lock, change the file, update the model's rows, show
 * a banner, so a failed file operation leaves the gallery as it was. Names for new files come from
 * the storage's reserveName, where an empty path means failure. Depending on the method, errors
 * reach QML as JavaScript errors or as an empty result with a log entry.
 */
#include "app/UiController.h"

#include "app/AboutPresenter.h"
#include "app/Application.h"
#include "app/BarcodeEditor.h"
#include "app/BarcodeStorage.h"
#include "app/BarcodesFilteringModel.h"
#include "app/BarcodesModel.h"
#include "barcodeslib/GeneratorsFactory.h"
#include "batch/BatchProcessor.h"
#include "batch/BatchSourceGrid.h"
#include "common/ColorConverter.h"
#include "common/Exception.h"
#include "common/FileUtils.h"
#include "common/QStringFormatter.h"
#include "common/Settings.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "model/SavedBarcode.h"
#include "reading/Importer.h"
#include "rendering/Export.h"
#include "ui/UiTypes.h"
#include "updates/UpdateChecker.h"
#include "updates/UpdateCheckerBridge.h"
#include "updates/UpdateCheckerPresenter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QMetaType>
#include <QQmlEngine>
#include <QUndoStack>
#include <spdlog/spdlog.h>

namespace
{

const QString NO_FREE_NAME_FOR_CLONE =
    QStringLiteral("Unable to find a free name for the copy. This is weird, please contact support with the details.");
const QString CLONE_FAILED = QStringLiteral("Unable to create the clone. Something is probably wrong with the access rights.");
const QString LOCKED_NOT_DELETED = QStringLiteral("The barcode is locked and cannot be deleted.");
const QString LOCKED_NOT_RENAMED = QStringLiteral("The barcode is locked and cannot be renamed.");
const QString REMOVE_FAILED = QStringLiteral("Failed to remove %1");
const QString RENAMED_BANNER = QStringLiteral("Barcode '%1' renamed to '%2'");
const QString DELETED_BANNER = QStringLiteral("Barcode '%1' deleted");

// A locked barcode is a file without its owner's write permission; a missing file counts as locked too, so that
// nothing is reported as deleted that was not there.
bool isLockedOrMissing(const QString& path)
{
    // The existence test comes first, so isFileLocked is not asked about a path that has no file.
    return !QFileInfo::exists(path) || isFileLocked(path);
}

// Only the last suffix is cut off: "/lib/a.b.json" gives "a.b", so dots inside a barcode's name
// survive.
QString completeBaseName(const QString& path)
{
    return QFileInfo(path).completeBaseName();
}

} // namespace

UiController::UiController(Application* application) : m_application(application)
{
    m_about = std::make_shared<AboutPresenter>();
    m_barcodesModel =
        std::make_shared<BarcodesModel>(m_application->generatorsFactory(), m_application->barcodeStorage());
    // Filled before the filtering model is attached, so the filter starts from the complete list.
    m_barcodesModel->reload();
    m_barcodes = std::make_shared<BarcodesFilteringModel>();
    m_barcodes->setSourceModel(m_barcodesModel.get());
    m_updateBridge = std::make_shared<UpdateCheckerBridge>(m_application->settings());
    m_updateChecker = std::make_shared<UpdateChecker>(m_updateBridge);
    // Connected before the check is scheduled, so that no result can arrive without a receiver.
    connect(m_updateChecker.get(), &UpdateChecker::updateFound, this, &UiController::onUpdateFound);
    m_updateChecker->scheduleUpdateCheck();
}

UiController::~UiController()
{
    // Dependents go before what they use: the checker before its bridge, the filtering model
    // before its source. The editor is only forgotten, not deleted, because a QPointer does not
    // own its object.
    m_barcodeEditor.clear();
    m_updateChecker.reset();
    m_updateBridge.reset();
    m_about.reset();
    m_barcodes.reset();
    m_barcodesModel.reset();
}

void UiController::registerTypes()
{
    qRegisterMetaType<UiController*>("UiController *");
    qRegisterMetaType<AboutPresenter*>("AboutPresenter *");
    qRegisterMetaType<Settings*>("Settings *");
    qRegisterMetaType<UpdateCheckerPresenter*>("UpdateCheckerPresenter *");
    qRegisterMetaType<BarcodeEditor*>("BarcodeEditor *");
    qRegisterMetaType<BatchProcessor*>("BatchProcessor *");
    qRegisterMetaType<Importer*>("Importer *");
    qRegisterMetaType<QUndoStack*>("QUndoStack *");
    qRegisterMetaType<ColorConverter*>("ColorConverter *");
    qRegisterMetaType<Batch::BatchSourceGrid*>("Batch::BatchSourceGrid *");
    // The gallery list is a property value too: unregistered, QML would read `api.barcodes` as undefined.
    qRegisterMetaType<BarcodesFilteringModel*>("BarcodesFilteringModel *");
    // "TessaraUI" 1.0: ImageItem and MenuItem, the only types QML creates; with them the UI library's own parts.
    qml::registerUiTypes();
}

void UiController::throwJsError(QObject* object, const std::exception& error)
{
    QJSEngine* engine = qjsEngine(object);
    if (!engine)
        return;
    // The C++ code carries on after throwError; the script sees the error once the invoked method
    // has returned. Callers must therefore still return a value of their own.
    engine->throwError(QString::fromUtf8(error.what()));
}

// A false result has two meanings: without a JavaScript error the trash refused the file and
// permanent deletion may be offered; with one, the deletion was refused or failed outright.
bool UiController::deleteBarcode(QString path)
{
    try
    {
        if (isLockedOrMissing(path))
            throw Exception(LOCKED_NOT_DELETED);
        QString reason;
        const QString trashed = moveToTrash(path, &reason);
        if (trashed.isEmpty())
        {
            // The file stays; the page asks before deleting it for good.
            spdlog::warn("Barcode '{}' cannot be moved to the trash: {}", path, reason);
            return false;
        }
        spdlog::info("Barcode '{}' moved to the trash as '{}'", path, trashed);
        // The row is dropped only once the file has left its place, so a refused move keeps the
        // tile.
        m_barcodesModel->onBarcodeRemoved(path);
        emit showBanner(DELETED_BANNER.arg(completeBaseName(path)));
        return true;
    }
    catch (const std::exception& e)
    {
        throwJsError(this, e);
        return false;
    }
}

void UiController::deleteBarcodeForGood(QString path)
{
    try
    {
        // Tested again rather than relying on deleteBarcode, since the file can be locked or
        // disappear while the user is being asked.
        if (isLockedOrMissing(path))
            throw Exception(LOCKED_NOT_DELETED);
        if (!QFile::remove(path))
            throw Exception(REMOVE_FAILED.arg(path));
        spdlog::info("Barcode '{}' deleted for good", path);
        m_barcodesModel->onBarcodeRemoved(path);
        emit showBanner(DELETED_BANNER.arg(completeBaseName(path)));
    }
    catch (const std::exception& e)
    {
        throwJsError(this, e);
    }
}

QString UiController::cloneBarcode(QString path)
{
    try
    {
        // The source's own base name is the starting point: a clone of "Ticket.json" asks the
        // storage for a free name based on "Ticket".
        const QString target = m_application->barcodeStorage()->reserveName(completeBaseName(path));
        if (target.isEmpty())
            throw Exception(NO_FREE_NAME_FOR_CLONE);
        // QFile::copy does not overwrite: if a file turns up at the target in the meantime, the
        // clone fails and that file is kept.
        if (!QFile::copy(path, target))
            throw Exception(CLONE_FAILED);
        try
        {
            // QFile::copy also copies the permissions, so the clone of a locked barcode would
            // start out locked.
            setFileLocked(target, false);
        }
        catch (const std::exception&)
        {
            // The copy exists; a copy that stays locked is still a copy.
        }
        return target;
    }
    catch (const std::exception& e)
    {
        throwJsError(this, e);
        return QString();
    }
}

void UiController::toggleBarcodeLock(QString path)
{
    try
    {
        // The lock state is read from the disk at each call and reversed; no copy of it is kept
        // here that could go stale.
        setFileLocked(path, !isFileLocked(path));
    }
    catch (const std::exception& e)
    {
        spdlog::error("{}", e.what());
        throwJsError(this, e);
    }
}

QString UiController::renameBarcode(QString path, QString name)
{
    // A name that is empty once cleaned would make a hidden ".json" that no tile could show by name.
    const QString base = sanitizeFileName(name);
    // An unusable name skips the reservation and leaves the target empty, which the condition
    // below treats as a failed rename.
    const QString target = base.isEmpty() ? QString() : m_application->barcodeStorage()->reserveName(base);
    spdlog::info("About to rename barcode '{}' to '{}', target path is decided to be '{}'", path, name, target);
    // A locked barcode keeps its name, whoever runs the program, and the user is told why.
    const bool locked = isFileLocked(path);
    // The rename stands last because it is the only operand that changes anything: it runs when
    // all the tests before it have passed. It does not overwrite an existing target either.
    if (target.isEmpty() || locked || !QFileInfo::exists(path) || !QFile::rename(path, target))
    {
        spdlog::error(" - error renaming barcode");
        if (locked)
            throwJsError(this, Exception(LOCKED_NOT_RENAMED));
        return QString();
    }
    // To the model a rename is one barcode removed and another added, since its rows are addressed
    // by path.
    m_barcodesModel->onBarcodeRemoved(path);
    m_barcodesModel->onBarcodeAdded(target);
    spdlog::info(" - barcode has been renamed");
    // Both names go into one arg call, which fills the markers in a single pass. With chained
    // calls, an old name containing "%2" would itself be replaced by the new name.
    emit showBanner(RENAMED_BANNER.arg(completeBaseName(path), completeBaseName(target)));
    return target;
}

QString UiController::makeBarcode(QString symbology)
{
    const auto factory = m_application->generatorsFactory();
    // The file is named after the generator's display name; the symbology id serves only when no
    // generator has that id.
    QString base = symbology;
    for (const BarcodesLib::Generator& generator : factory->generators())
    {
        if (QString::fromStdString(generator.id) == symbology)
        {
            base = QString::fromStdString(generator.name);
            break;
        }
    }
    const QString path = m_application->barcodeStorage()->reserveName(base);
    if (path.isEmpty())
        return QString();
    try
    {
        Model::Main model(symbology);
        initFromGenerator(model, factory);
        // The JSON is complete before writeFile is called, so an error while initialising or
        // saving the model leaves no file behind.
        writeFile(path, mapToJson(model.save()));
        return path;
    }
    catch (const std::exception& e)
    {
        spdlog::error("Error creating barcode of symbology '{}' at path '{}': {}", symbology, path, e.what());
        return QString();
    }
}

QVariantList UiController::barcodeTypes()
{
    QVariantList types;
    // The "id" of an entry is what makeBarcode expects as its symbology; "name" is the text it
    // bases the file name on.
    for (const BarcodesLib::Generator& generator : m_application->generatorsFactory()->generators())
    {
        types.append(QVariantMap{{QStringLiteral("name"), QString::fromStdString(generator.name)},
                                 {QStringLiteral("id"), QString::fromStdString(generator.id)}});
    }
    return types;
}

void UiController::revealPath(QString path)
{
    revealInExplorer(path);
}

BarcodeEditor* UiController::makeBarcodeEditor(QString path)
{
    // Holds the editor until loading has succeeded; if load throws, the half-built editor is
    // destroyed and QML receives null.
    std::unique_ptr<BarcodeEditor> editor;
    try
    {
        editor = std::make_unique<BarcodeEditor>(m_application, this, path);
        editor->load();
    }
    catch (const std::exception& e)
    {
        spdlog::error("Error loading barcode '{}': {}", path, e.what());
        return nullptr;
    }
    // From here the engine's garbage collector deletes the editor once no script refers to it, so
    // release must follow or it would be deleted twice.
    QQmlEngine::setObjectOwnership(editor.get(), QQmlEngine::JavaScriptOwnership);
    return editor.release();
}

Importer* UiController::createImporter()
{
    auto* importer = new Importer(m_application->generatorsFactory(), m_application->barcodeStorage());
    QQmlEngine::setObjectOwnership(importer, QQmlEngine::JavaScriptOwnership);
    return importer;
}

BarcodeEditor* UiController::barcodeEditor() const
{
    return m_barcodeEditor.data();
}

void UiController::setBarcodeEditor(BarcodeEditor* editor)
{
    // Setting the same editor again must not emit signals or connect a second time, which would
    // double every title update.
    if (m_barcodeEditor.data() == editor)
        return;
    // A replaced editor may live on in QML, and its changes must no longer touch the title. One
    // already destroyed reads as null here, and Qt has dropped its connections.
    if (m_barcodeEditor)
        disconnect(m_barcodeEditor.data(), &BarcodeEditor::modified, this, &UiController::updateTitle);
    m_barcodeEditor = editor;
    if (editor)
        connect(editor, &BarcodeEditor::modified, this, &UiController::updateTitle);
    emit barcodeEditorChanged();
    // Also emitted for a null editor, so that the title is refreshed when an editor closes.
    emit updateTitle();
}

// The object stays owned by C++: QML takes ownership of objects returned by invokable methods, not
// of those read through properties, so the getters need no setObjectOwnership.
BarcodesFilteringModel* UiController::barcodes() const
{
    return m_barcodes.get();
}

UpdateCheckerPresenter* UiController::updates()
{
    m_announceUpdate = false;
    return m_updateChecker->presenter().get();
}

AboutPresenter* UiController::about() const
{
    return m_about.get();
}

QUrl UiController::systemFolderUrl() const
{
    // The folder the log file and the crash dumps really go to: the private folder, when one could be made.
    const QString folder = appTempPath();
    if (!folder.isEmpty())
        return QUrl::fromLocalFile(folder);
    return QUrl::fromLocalFile(QDir(tempPath()).filePath(QLatin1String(APP_TEMP_FOLDER_NAME)));
}

QVariantList UiController::exportFilters() const
{
    QVariantList filters;
    // Each filter is appended as one nested list: two filters of two strings give two elements,
    // not four.
    for (const QStringList& filter : Rendering::exportFilters())
        filters.append(filter);
    return filters;
}

ColorConverter* UiController::colorConverter() const
{
    return ColorConverter::instance();
}

Settings* UiController::settings() const
{
    return m_application->settings().get();
}

BarcodesModel* UiController::barcodesModel() const
{
    return m_barcodesModel.get();
}

// Asks for the update popup at most once per run: the flag starts true, is cleared here or when
// QML reads updates(), and is not set again.
void UiController::onUpdateFound()
{
    if (!m_announceUpdate)
        return;
    m_announceUpdate = false;
    emit checkForUpdates();
}
