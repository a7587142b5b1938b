// The library of saved barcodes on disk: one "<name>.json" file per barcode in one folder.
#pragma once

#include "reading/IBarcodeLibrary.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace BarcodesLib
{
class GeneratorsFactory;
}

/// Lists the library folder (sorted), watches it and its files, and fills an empty library on the first run. File
/// names are case-sensitive: a barcode is found by the exact spelling of its name. GUI thread only; the watcher's
/// reports are handled from the event loop, so modes without one never see a change.
class BarcodeStorage : public QObject, public IBarcodeLibrary
{
    Q_OBJECT

public:
    /// Lists the library and, when it is empty, fills it synchronously (converted legacy barcodes, else one default
    /// barcode per symbology) before the folder and the files are watched. A fill that could not write every file
    /// (a full disk) is logged as an error and taken up again at the next start for the files that are missing or
    /// empty; an empty file named like a default barcode is always written anew.
    explicit BarcodeStorage(std::shared_ptr<BarcodesLib::GeneratorsFactory> factory);

    /// The library files: absolute paths in native separators, sorted by name ignoring case.
    QStringList files() const { return m_files; }

    /// A path in the library folder at which no file exists yet: "<base>.json", else "<base> N.json". The file is
    /// not created. "" (logged) when no free name can be found.
    QString reserveName(const QString& base) const override;

    /// The absolute path, in native separators, of "<library>/<name>.json" when that file exists, else "".
    static QString pathForName(const QString& name);
    /// The library folder "<AppLocalData>/Barcodes", created with its parents when missing.
    static QDir libraryDir();

    /// The watcher's report of a change in the folder: the added files are merged into the sorted list and
    /// announced, then the removed ones; every listed file is watched anew.
    void onDirectoryChanged();
    /// The watcher's report of a changed file: announced when it is a listed library file.
    void onFileChanged(const QString& path);

signals:
    void barcodeAdded(const QString& path);
    void barcodeRemoved(const QString& path);
    void barcodeChanged(const QString& path);

private:
    QStringList listFiles() const;
    void populateEmptyLibrary();
    /// Converts the legacy barcodes whose library file is missing or empty; returns how many legacy barcodes the
    /// library holds afterwards, and counts the files that could not be written in `failed`.
    int convertLegacyBarcodes(int& failed);
    /// Writes the default barcodes whose file is empty and, with `missingToo`, those whose file is missing; returns
    /// the number that could not be written.
    int createDefaultBarcodes(bool missingToo);
    void watchFiles();

    std::shared_ptr<BarcodesLib::GeneratorsFactory> m_factory;
    QDir m_dir;
    QStringList m_files;
    QFileSystemWatcher m_watcher;
};
