#include "app/BarcodeStorage.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "common/FileUtils.h"
#include "common/QStringFormatter.h"
#include "model/GeneratorBridge.h"
#include "model/LegacyBarcode.h"
#include "model/Main.h"
#include "model/SavedBarcode.h"

#include <QFileInfo>
#include <QSet>
#include <spdlog/spdlog.h>

namespace
{

const QString LIBRARY_FOLDER = QStringLiteral("%1/Barcodes");
// The previous version kept its barcodes two levels above our data folder, in Tessara/Saved.
const QString LEGACY_FOLDER = QStringLiteral("../../Tessara/Saved");
const QString LIBRARY_SUFFIX = QStringLiteral(".json");
const QString LIBRARY_EXTENSION = QStringLiteral("json");
const QStringList LIBRARY_FILTER = {QStringLiteral("*.json")};
const QStringList LEGACY_FILTER = {QStringLiteral("*.xml")};

// Names are matched with their case: on this system "A.json" and "a.JSON" are different files, and only the exact
// suffix ".json" is a library file, as pathForName builds it.
constexpr QDir::Filters FILE_FILTER = QDir::Files | QDir::Readable | QDir::Hidden | QDir::CaseSensitive;
constexpr QDir::SortFlags NAME_ORDER = QDir::Name | QDir::IgnoreCase | QDir::LocaleAware;

void saveModel(const Model::Main& model, const QString& path)
{
    writeFile(path, mapToJson(model.save()));
}

} // namespace

BarcodeStorage::BarcodeStorage(std::shared_ptr<BarcodesLib::GeneratorsFactory> factory)
    : m_factory(std::move(factory)), m_dir(libraryDir())
{
    m_files = listFiles();
    if (m_files.isEmpty())
        populateEmptyLibrary();
    // Queued: each reaction runs later from the event loop, never inside the watcher's own signal.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &BarcodeStorage::onDirectoryChanged,
            Qt::QueuedConnection);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &BarcodeStorage::onFileChanged, Qt::QueuedConnection);
    if (m_dir.exists())
        m_watcher.addPath(m_dir.absolutePath());
    watchFiles();
}

QDir BarcodeStorage::libraryDir()
{
    const QString path = LIBRARY_FOLDER.arg(appLocalDataPath());
    QDir dir(path);
    if (!dir.exists())
        dir.mkpath(QStringLiteral("."));
    return dir;
}

QString BarcodeStorage::pathForName(const QString& name)
{
    const QFileInfo info(libraryDir().filePath(name + LIBRARY_SUFFIX));
    return info.exists() ? QDir::toNativeSeparators(info.absoluteFilePath()) : QString();
}

QString BarcodeStorage::reserveName(const QString& base) const
{
    try
    {
        return reserveFreeName(m_dir.absolutePath(), base, LIBRARY_EXTENSION);
    }
    catch (const std::exception& e)
    {
        spdlog::error("Unable to reserve a free name for barcode symbology '{}': {}", base, e.what());
        return QString();
    }
}

QStringList BarcodeStorage::listFiles() const
{
    QStringList files;
    const QStringList names = m_dir.entryList(LIBRARY_FILTER, FILE_FILTER, NAME_ORDER);
    for (const QString& name : names)
        files.append(QDir::toNativeSeparators(m_dir.absoluteFilePath(name)));
    return files;
}

void BarcodeStorage::populateEmptyLibrary()
{
    convertLegacyBarcodes();
    m_files = listFiles();
    if (!m_files.isEmpty())
        return;
    createDefaultBarcodes();
    m_files = listFiles();
}

void BarcodeStorage::convertLegacyBarcodes()
{
    const QDir legacy(QDir::cleanPath(QDir(appLocalDataPath()).filePath(LEGACY_FOLDER)));
    if (!legacy.exists())
        return;
    const QFileInfoList entries = legacy.entryInfoList(LEGACY_FILTER, FILE_FILTER, QDir::Name | QDir::LocaleAware);
    for (const QFileInfo& entry : entries)
    {
        spdlog::info("Converting legacy barcode: {}", entry.fileName());
        try
        {
            const LegacyBarcode barcode(readFile(entry.absoluteFilePath()));
            Model::Main model(barcode.id());
            initFromGenerator(model, m_factory);
            barcode.setup(model);
            saveModel(model, m_dir.filePath(entry.completeBaseName() + LIBRARY_SUFFIX));
            spdlog::info(" - OK");
        }
        catch (const std::exception& e)
        {
            spdlog::warn("Error converting old barcode '{}': {}", entry.absoluteFilePath(), e.what());
        }
    }
}

void BarcodeStorage::createDefaultBarcodes()
{
    spdlog::info("Creating default barcodes...");
    // A registry of its own only to walk the generators in display order.
    const BarcodesLib::GeneratorsFactory registry;
    for (const BarcodesLib::Generator& generator : registry.generators())
    {
        const QString name = QString::fromStdString(generator.name);
        try
        {
            Model::Main model(QString::fromStdString(generator.id));
            initFromGenerator(model, m_factory);
            saveModel(model, m_dir.filePath(name + LIBRARY_SUFFIX));
        }
        catch (const std::exception& e)
        {
            spdlog::error("Error creating default barcode '{}' -> '{}': {}", generator.id, name, e.what());
        }
    }
    spdlog::info("  - OK");
}

void BarcodeStorage::watchFiles()
{
    // addPaths warns about an empty list.
    if (!m_files.isEmpty())
        m_watcher.addPaths(m_files);
}

void BarcodeStorage::onDirectoryChanged()
{
    if (!m_files.isEmpty())
        m_watcher.removePaths(m_files);
    const QStringList current = listFiles();
    const QStringList previous = m_files;
    const QSet<QString> currentSet(current.cbegin(), current.cend());
    const QSet<QString> previousSet(previous.cbegin(), previous.cend());

    for (const QString& path : currentSet)
    {
        if (previousSet.contains(path))
            continue;
        auto position = m_files.begin();
        while (position != m_files.end() && QString::compare(*position, path, Qt::CaseInsensitive) < 0)
            ++position;
        m_files.insert(position, path);
        emit barcodeAdded(path);
    }
    for (const QString& path : previousSet)
    {
        if (currentSet.contains(path))
            continue;
        m_files.removeAll(path);
        emit barcodeRemoved(path);
    }
    watchFiles();
}

void BarcodeStorage::onFileChanged(const QString& path)
{
    if (m_files.contains(QDir::toNativeSeparators(path), Qt::CaseSensitive))
        emit barcodeChanged(path);
}
