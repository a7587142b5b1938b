#include "ui/ImageItem.h"

#include <QPainter>
#include <algorithm>

namespace qml
{
ImageItem::ImageItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setRenderTarget(QQuickPaintedItem::FramebufferObject);
}

void ImageItem::setImage(const QImage& image)
{
    if (image == m_image)
        return;
    m_image = image;
    emit imageChanged();
    update();
}

QRectF ImageItem::targetRect(const QSizeF& imageSize, const QSizeF& itemSize)
{
    if (imageSize.isEmpty() || itemSize.isEmpty())
        return QRectF();
    QSizeF target = imageSize;
    if (target.width() > itemSize.width() || target.height() > itemSize.height())
    {
        const qreal factor = std::max(imageSize.width() / itemSize.width(), imageSize.height() / itemSize.height());
        target = imageSize / factor;
    }
    return QRectF(QPointF((itemSize.width() - target.width()) / 2, (itemSize.height() - target.height()) / 2), target);
}

void ImageItem::paint(QPainter* painter)
{
    if (m_image.isNull())
        return;
    const QRectF target = targetRect(m_image.size(), QSizeF(width(), height()));
    if (target.isEmpty())
        return;
    // The painter's scale is the device pixel ratio (and any scale of the item): scaling to it here keeps the
    // drawn pixels one to one with the screen's.
    const float scale = static_cast<float>(painter->transform().m11());
    const QImage scaled =
        m_image.scaled(static_cast<int>(target.width() * scale), static_cast<int>(target.height() * scale),
                       Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull())
        return;
    painter->drawImage(target, scaled, QRectF(scaled.rect()));
}
} // namespace qml
