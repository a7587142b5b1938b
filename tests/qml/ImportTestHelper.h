// What the import popup's QML tests need from the native side: real importers over a library folder of their own,
// and pictures to search.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

/// The QML singleton "ImportTest" of the module "TessaraTest" 1.0.
class ImportTestHelper : public QObject
{
    Q_OBJECT

public:
    explicit ImportTestHelper(QObject* parent = nullptr);

    /// A new Importer over this helper's library folder; the QML engine owns it, as in the program.
    Q_INVOKABLE QObject* makeImporter();
    /// The file URL of a QR Code symbol of `text`, drawn by zint's command line; an empty URL when zint failed.
    Q_INVOKABLE QUrl qrCodeImage(const QString& text);
    /// The file URL of a plain white picture without any symbol.
    Q_INVOKABLE QUrl blankImage(int width, int height);
    /// Puts the picture at the URL on the clipboard as an image.
    Q_INVOKABLE void putImageOnClipboard(const QUrl& url);
    /// The path of `name` in the library folder.
    Q_INVOKABLE QString libraryPath(const QString& name) const;
    /// The names of the files in the library folder, sorted.
    Q_INVOKABLE QStringList libraryFiles() const;
    /// Empties the library folder.
    Q_INVOKABLE void clearLibrary();

private:
    QTemporaryDir m_library;
    QTemporaryDir m_pictures;
    int m_made = 0;
};

/// Registers the singleton; called by the QML test runner before any test file loads.
void registerImportTestHelper();
