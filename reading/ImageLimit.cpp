#include "reading/ImageLimit.h"

#include <QBuffer>
#include <QImageReader>

bool isImageTooLarge(const QSize& size)
{
    return size.isValid() && qint64(size.width()) * qint64(size.height()) > MAX_IMAGE_PIXELS;
}

QString imageTooLargeText(const QSize& size)
{
    return QStringLiteral("The image is too large: %1 x %2 pixels").arg(size.width()).arg(size.height());
}

BoundedImage readBoundedImage(QImageReader& reader)
{
    BoundedImage result;
    // Only the header is read here; the pixels are decoded by read() below.
    result.size = reader.size();
    if (isImageTooLarge(result.size))
    {
        result.tooLarge = true;
        return result;
    }
    result.image = reader.read();
    if (!result.image.isNull())
    {
        result.size = result.image.size();
        if (isImageTooLarge(result.size))
        {
            result.image = QImage();
            result.tooLarge = true;
        }
    }
    return result;
}

BoundedImage loadBoundedImage(const QString& path)
{
    QImageReader reader(path);
    return readBoundedImage(reader);
}

BoundedImage loadBoundedImageData(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readBoundedImage(reader);
}
