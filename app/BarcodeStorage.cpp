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
#include <algorithm>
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

// Lies in the library folder while a first fill is unfinished: created before the fill, removed once every file was
// written. Not a "*.json" file, so never a barcode.
const QString FILL_MARKER = QStringLiteral(".filling");

void saveModel(const Model::Main& model, const QString& path)
{
    writeFile(path, mapToJson(model.save()));
}

// A library file that holds a barcode: present and not empty. An empty one is what a failed write of an older
// version left behind.
bool holdsBarcode(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

} // namespace

BarcodeStorage::BarcodeStorage(std::shared_ptr<BarcodesLib::GeneratorsFactory> factory)
    : m_factory(std::move(factory)), m_dir(libraryDir())
{
    m_files = listFiles();
    if (m_files.isEmpty() || QFileInfo::exists(m_dir.filePath(FILL_MARKER)))
    {
        populateEmptyLibrary();
    }
    else if (std::any_of(m_files.cbegin(), m_files.cend(), [](const QString& path) { return !holdsBarcode(path); }))
    {
        createDefaultBarcodes(false);
        m_files = listFiles();
    }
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
    const QString marker = m_dir.filePath(FILL_MARKER);
    try
    {
        createNewFile(marker);
    }
    catch (const std::exception&)
    {
        // A folder that takes no file takes no barcode either: every write below fails and is logged.
    }
    int failed = 0;
    if (convertLegacyBarcodes(failed) == 0)
        failed += createDefaultBarcodes(true);
    if (failed == 0)
        QFile::remove(marker);
    else
        spdlog::error("The barcode library could not be filled: {} barcodes were not written; the next start tries "
                      "again",
                      failed);
    m_files = listFiles();
}

int BarcodeStorage::convertLegacyBarcodes(int& failed)
{
    const QDir legacy(QDir::cleanPath(QDir(appLocalDataPath()).filePath(LEGACY_FOLDER)));
    if (!legacy.exists())
        return 0;
    int present = 0;
    const QFileInfoList entries = legacy.entryInfoList(LEGACY_FILTER, FILE_FILTER, QDir::Name | QDir::LocaleAware);
    for (const QFileInfo& entry : entries)
    {
        const QString target = m_dir.filePath(entry.completeBaseName() + LIBRARY_SUFFIX);
        // Converted by an earlier start whose fill was cut short.
        if (holdsBarcode(target))
        {
            ++present;
            continue;
        }
        spdlog::info("Converting legacy barcode: {}", entry.fileName());
        bool converted = false;
        try
        {
            const LegacyBarcode barcode(readFile(entry.absoluteFilePath()));
            Model::Main model(barcode.id());
            initFromGenerator(model, m_factory);
            barcode.setup(model);
            converted = true;
            saveModel(model, target);
            ++present;
            spdlog::info(" - OK");
        }
        catch (const std::exception& e)
        {
            spdlog::warn("Error converting old barcode '{}': {}", entry.absoluteFilePath(), e.what());
            // A file that cannot be read as a barcode stays so; one that could not be written is tried again.
            if (converted)
                ++failed;
        }
    }
    return present;
}

int BarcodeStorage::createDefaultBarcodes(bool missingToo)
{
    if (missingToo)
        spdlog::info("Creating default barcodes...");
    // A registry of its own only to walk the generators in display order.
    const BarcodesLib::GeneratorsFactory registry;
    int failed = 0;
    for (const BarcodesLib::Generator& generator : registry.generators())
    {
        const QString name = QString::fromStdString(generator.name);
        const QString path = m_dir.filePath(name + LIBRARY_SUFFIX);
        const QFileInfo info(path);
        if (holdsBarcode(path) || (!missingToo && !info.exists()))
            continue;
        if (info.exists())
            spdlog::warn("Restoring the empty library file '{}'", QDir::toNativeSeparators(path));
        try
        {
            Model::Main model(QString::fromStdString(generator.id));
            initFromGenerator(model, m_factory);
            saveModel(model, path);
        }
        catch (const std::exception& e)
        {
            spdlog::error("Error creating default barcode '{}' -> '{}': {}", generator.id, name, e.what());
            ++failed;
        }
    }
    if (missingToo)
        spdlog::info("  - OK");
    return failed;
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
