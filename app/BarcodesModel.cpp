/*
 * Keeps one row per library file and fills in its picture later. A path reported by the storage
 * gets a row with a placeholder at once, while a pool job loads and draws the file. The job hands
 * its image over through previewRendered, and the row is then looked up again by its path, because
 * row numbers may have shifted meanwhile. The list is touched only on the model's own thread and
 * therefore has no lock.
 */
#include "app/BarcodesModel.h"

#include "app/BarcodeStorage.h"
#include "common/Exception.h"
#include "common/FileUtils.h"
#include "common/QStringFormatter.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "model/SavedBarcode.h"
#include "rendering/Export.h"

#include <QFileInfo>
#include <spdlog/spdlog.h>
#include <algorithm>

namespace
{

constexpr int PLACEHOLDER_SIDE = 100;
constexpr int ERROR_SIDE = 10;
constexpr QRgb ERROR_COLOR = 0xFFFF0000;
const char* const HINT_KEY = "hint";

// A transparent white tile until the first preview arrives.
QImage placeholderImage()
{
    QImage image(PLACEHOLDER_SIDE, PLACEHOLDER_SIDE, QImage::Format_ARGB32);
    image.fill(QColor::fromRgbF(1.0, 1.0, 1.0, 0.0));
    return image;
}

// The opaque red square of a file that cannot be shown.
QImage errorImage()
{
    QImage image(ERROR_SIDE, ERROR_SIDE, QImage::Format_ARGB32);
    image.fill(ERROR_COLOR);
    return image;
}

} // namespace

BarcodesModel::BarcodesModel(std::shared_ptr<BarcodesLib::GeneratorsFactory> factory,
                             std::shared_ptr<BarcodeStorage> storage)
    : m_factory(std::move(factory)), m_storage(std::move(storage))
{
    // Emitted on a pool thread, so the slot has to be queued to reach the list on the model's
    // thread; previews arrive only while that thread runs an event loop.
    connect(this, &BarcodesModel::previewRendered, this, &BarcodesModel::onPreviewRendered, Qt::QueuedConnection);
    connect(m_storage.get(), &BarcodeStorage::barcodeAdded, this, &BarcodesModel::onBarcodeAdded);
    connect(m_storage.get(), &BarcodeStorage::barcodeRemoved, this, &BarcodesModel::onBarcodeRemoved);
    connect(m_storage.get(), &BarcodeStorage::barcodeChanged, this, &BarcodesModel::onBarcodeChanged);
}

BarcodesModel::~BarcodesModel()
{
    // The jobs hold a bare this and emit its signal, so they must end while the whole object still
    // exists.
    waitForPreviews();
}

int BarcodesModel::rowCount(const QModelIndex&) const
{
    return m_items.size();
}

QVariant BarcodesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_items.size())
        return QVariant();
    const Item& item = m_items.at(index.row());
    switch (role)
    {
    case NameRole:
        return item.name;
    case PathRole:
        return item.path;
    case PreviewRole:
        return item.preview;
    case LockedRole:
        return item.locked;
    case HintRole:
        return item.hint;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> BarcodesModel::roleNames() const
{
    return {
        {NameRole, "name"}, {PathRole, "path"}, {PreviewRole, "preview"}, {LockedRole, "locked"}, {HintRole, "hint"},
    };
}

void BarcodesModel::reload()
{
    // Listed paths are skipped, so a repeated call adds only new files; it removes no row.
    for (const QString& path : m_storage->files())
        onBarcodeAdded(path);
}

void BarcodesModel::onBarcodeAdded(const QString& path)
{
    if (rowOf(path) >= 0)
        return;
    Item item;
    // Only the last suffix is cut: "a.b.json" is shown as "a.b".
    item.name = QFileInfo(path).completeBaseName();
    item.path = path;
    item.preview = placeholderImage();
    item.locked = isFileLocked(path);

    // The binary search relies on the list being sorted by this same comparison. With "Aztec" and
    // "QR" listed, "code" goes to row 1; a name equal but for case goes before the listed one.
    const auto position = std::lower_bound(m_items.begin(), m_items.end(), item.name, [](const Item& a, const QString& name) {
        return QString::compare(a.name, name, Qt::CaseInsensitive) < 0;
    });
    const int row = static_cast<int>(position - m_items.begin());
    beginInsertRows(QModelIndex(), row, row);
    m_items.insert(row, item);
    endInsertRows();
    schedulePreview(path);
}

void BarcodesModel::onBarcodeRemoved(const QString& path)
{
    // A job still running for this path is not cancelled; its result finds no row later and is
    // dropped.
    const int row = rowOf(path);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_items.remove(row);
    endRemoveRows();
}

void BarcodesModel::onBarcodeChanged(const QString& path)
{
    if (rowOf(path) >= 0)
    {
        schedulePreview(path);
        return;
    }
    // A late report for a file already deleted is normal and passes silently; only an existing
    // file without a row is logged.
    if (QFileInfo::exists(path))
        spdlog::error("BarcodesModel got updateBarcode() signal, but can't find barcode '{}' in the list", path);
}

void BarcodesModel::onPreviewRendered(const QString& path, const QImage& image)
{
    const int row = rowOf(path);
    if (row < 0)
        return;
    Item& item = m_items[row];
    item.preview = image;
    item.locked = isFileLocked(path);
    // The hint travels as a text entry inside the image. The red error square carries none, so a
    // failed rendering also clears an earlier hint.
    item.hint = image.text(QLatin1String(HINT_KEY));
    const QModelIndex changed = index(row);
    // Without a list of roles the views read all of them again, as preview, lock state and hint
    // may each differ.
    emit dataChanged(changed, changed);
}

void BarcodesModel::waitForPreviews()
{
    m_pool.waitForDone();
}

int BarcodesModel::rowOf(const QString& path) const
{
    for (int row = 0; row < m_items.size(); ++row)
    {
        if (m_items.at(row).path == path)
            return row;
    }
    return -1;
}

void BarcodesModel::schedulePreview(const QString& path)
{
    // The path is captured by value, since the caller's reference may be gone when the job runs.
    m_pool.start([this, path] { renderPreview(path); });
}

void BarcodesModel::renderPreview(const QString& path)
{
    // Runs on a pool thread: everything it touches is its own, apart from the factory, which is read-only.
    try
    {
        const std::shared_ptr<Model::Main> model = loadSavedBarcode(mapFromJson(readFile(path)), m_factory);
        // Changes only the model loaded for this job; the saved file keeps its own dpi.
        if (model->dpi() != PREVIEW_DPI)
            model->set_dpi(PREVIEW_DPI);
        const QImage image = Rendering::renderPreview(*model, PREVIEW_MAX_PIXELS, m_factory);
        if (image.isNull())
            throw Exception(QStringLiteral("Error rendering barcode preview"));
        emit previewRendered(path, image);
    }
    catch (const std::exception& e)
    {
        spdlog::warn("Barcode rendering error: {} for path: {}", e.what(), path);
        emit previewRendered(path, errorImage());
    }
    catch (...)
    {
        // An exception that left the job would end the program, so other thrown types also end as
        // a red square.
        spdlog::warn("Barcode rendering error: {} for path: {}", "unknown error", path);
        emit previewRendered(path, errorImage());
    }
}
