// The gallery list: every saved barcode of the library with a rendered preview, kept in step with the folder.
#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <QString>
#include <QThreadPool>
#include <QVector>
#include <memory>

class BarcodeStorage;

namespace BarcodesLib
{
class GeneratorsFactory;
}

/// Rows sorted by name ignoring case. Previews are rendered on a pool of the model's own and arrive on the GUI thread
/// through the queued previewRendered; until then a row shows a transparent placeholder, and a file that cannot be
/// rendered shows a red 10 x 10 square. GUI thread, except previewRendered.
class BarcodesModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        NameRole = Qt::UserRole + 1,
        PathRole,
        PreviewRole,
        LockedRole,
        HintRole,
    };

    /// The dpi and the longest side, in pixels, of the gallery previews.
    static constexpr double PREVIEW_DPI = 300.0;
    static constexpr int PREVIEW_MAX_PIXELS = 1024;

    /// Follows the storage's added, removed and changed reports; empty until reload.
    BarcodesModel(std::shared_ptr<BarcodesLib::GeneratorsFactory> factory, std::shared_ptr<BarcodeStorage> storage);
    /// Waits for the preview jobs still running.
    ~BarcodesModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Adds every file of the library.
    void reload();

    /// A new row for the path, at its place in the order, and a preview job; nothing for a listed path.
    void onBarcodeAdded(const QString& path);
    /// Drops the row of the path, if any.
    void onBarcodeRemoved(const QString& path);
    /// A new preview (and lock state) for a listed path.
    void onBarcodeChanged(const QString& path);
    /// Takes a finished preview into the row of the path, if it is still listed.
    void onPreviewRendered(const QString& path, const QImage& image);

    /// Blocks until no preview job runs; for the owner and tests.
    void waitForPreviews();

signals:
    /// A preview job finished; emitted on the pool's thread.
    void previewRendered(QString path, QImage image);

private:
    struct Item
    {
        QString name;
        QString path;
        QImage preview;
        bool locked = false;
        QString hint;
    };

    int rowOf(const QString& path) const;
    void schedulePreview(const QString& path);
    void renderPreview(const QString& path);

    std::shared_ptr<BarcodesLib::GeneratorsFactory> m_factory;
    std::shared_ptr<BarcodeStorage> m_storage;
    QThreadPool m_pool;
    QVector<Item> m_items;
};
