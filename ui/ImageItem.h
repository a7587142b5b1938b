// The QML item that shows a QImage handed over from C++: previews and gallery tiles.
#pragma once

#include <QImage>
#include <QQuickPaintedItem>

namespace qml
{
/// Shows `image` centred in the item, shrunk to fit (aspect ratio kept) and never enlarged. The image's pixels count
/// as item units; it is scaled to the device pixels of the screen it is drawn on. QML type "ImageItem" of
/// "TessaraUI" 1.0. GUI thread.
class ImageItem : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)

public:
    explicit ImageItem(QQuickItem* parent = nullptr);

    QImage image() const { return m_image; }
    /// An image equal to the current one is ignored; otherwise it is stored, imageChanged is emitted and the item
    /// repaints.
    void setImage(const QImage& image);

    void paint(QPainter* painter) override;

    /// The rectangle, in item units, that an image of `imageSize` pixels takes in an item of `itemSize`: its own size
    /// when it fits both ways, otherwise shrunk uniformly until it fits; centred. Empty for an empty item or image.
    static QRectF targetRect(const QSizeF& imageSize, const QSizeF& itemSize);

signals:
    void imageChanged();

private:
    QImage m_image;
};
} // namespace qml
