#include "reading/ImageLimit.h"

#include "reading/PictureBytes.h"
#include "reading/PictureFile.h"
#include "reading/PictureFormats.h"
#include "reading/PictureReader.h"

#include <QFileInfo>
#include <QIODevice>

namespace
{

BoundedImage refused(const QString& reason, const QSize& size = QSize(), bool tooLarge = false)
{
    BoundedImage result;
    result.size = size;
    result.tooLarge = tooLarge;
    result.refusal = reason;
    return result;
}

} // namespace

bool isImageTooLarge(const QSize& size)
{
    return size.isValid() && pixels(size) > MAX_IMAGE_PIXELS;
}

QString imageTooLargeText(const QSize& size)
{
    return QStringLiteral("The image is too large: %1 x %2 pixels").arg(size.width()).arg(size.height());
}

QString imageSizeUnknownText(const QString& format)
{
    return QStringLiteral("The size of the %1 image cannot be told before it is decoded").arg(format);
}

QString imageFormatNotReadText(const QString& format)
{
    return QStringLiteral("%1 pictures are not read").arg(format);
}

QString pictureTooLongText()
{
    return QStringLiteral("The picture is larger than %1 MB").arg(MAX_PICTURE_BYTES >> 20);
}

namespace
{

// The device's bytes from its position to its end into `bytes`; false when they are more than MAX_PICTURE_BYTES,
// and then no more is read than one byte past the bound. A file is read at the size it has; a device that cannot
// seek (a pipe, a socket) is read until it ends, waiting for more where it has none yet.
bool readWhole(QIODevice& device, QByteArray& bytes)
{
    if (!device.isSequential())
    {
        const qint64 left = device.size() - device.pos();
        if (left > MAX_PICTURE_BYTES)
            return false;
        bytes = device.read(qMax<qint64>(left, 0));
        return true;
    }
    constexpr qint64 LIMIT = MAX_PICTURE_BYTES + 1;
    constexpr qint64 PIECE = qint64(1) << 20;
    bytes.clear();
    for (;;)
    {
        const qint64 had = bytes.size();
        const qint64 wanted = qMin(PIECE, LIMIT - had);
        if (wanted <= 0)
            return false;
        // The capacity doubles up to the bound, never past it.
        if (had + wanted > bytes.capacity())
            bytes.reserve(int(qMin(LIMIT, qMax(had + wanted, 2 * qint64(bytes.capacity())))));
        bytes.resize(int(had + wanted));
        const qint64 got = device.read(bytes.data() + had, wanted);
        bytes.resize(int(had + qMax<qint64>(got, 0)));
        if (got < 0 || (got == 0 && (device.atEnd() || !device.waitForReadyRead(-1))))
            return true;
    }
}

} // namespace

PictureHeaders readPictureHeaders(const QByteArray& data, const QString& nameHint)
{
    PictureHeaders headers;
    if (data.size() > MAX_PICTURE_BYTES)
    {
        headers.verdict = refused(pictureTooLongText());
        return headers;
    }
    const QByteArray head = data.left(64);
    headers.format = pictureFormat(head);
    const PictureFormat* format = headers.format;
    if (!format)
    {
        const QString other = otherPictureFormat(head, data.right(64), nameHint);
        if (!other.isEmpty())
        {
            headers.verdict = refused(imageFormatNotReadText(other));
            headers.verdict.formatNotRead = true;
        }
        return headers;
    }
    const PictureBytes bytes(data);
    const QString refusal = format->refusal ? format->refusal(bytes) : QString();
    if (!refusal.isEmpty())
    {
        headers.verdict = refused(refusal);
        headers.verdict.formatNotRead = true;
        return headers;
    }
    if (!format->size)
        return headers;
    const QSize size = format->size(bytes);
    if (!size.isValid())
        headers.verdict = refused(imageSizeUnknownText(QString::fromLatin1(format->name)));
    else if (isImageTooLarge(size))
        headers.verdict = refused(imageTooLargeText(size), size, true);
    else
        headers.verdict.size = size;
    return headers;
}

BoundedImage readBoundedImage(QIODevice& device, const QString& nameHint)
{
    QByteArray data;
    if (!readWhole(device, data))
        return refused(pictureTooLongText());
    return loadBoundedImageData(data, nameHint);
}

BoundedImage loadBoundedImage(const QString& path)
{
    QByteArray data;
    const int waitSeconds = pictureReaderLimits().wallSeconds;
    switch (readPictureFile(path, data, MAX_PICTURE_BYTES, waitSeconds))
    {
    case PictureFileRead::NotRead:
    case PictureFileRead::Cancelled:
        return BoundedImage();
    case PictureFileRead::TooLong:
        return refused(pictureTooLongText());
    case PictureFileRead::TimedOut:
        return refused(pictureTookTooLongText(waitSeconds));
    case PictureFileRead::Read:
        break;
    }
    return loadBoundedImageData(data, QFileInfo(path).suffix());
}

BoundedImage loadBoundedImageData(const QByteArray& data, const QString& nameHint)
{
    const PictureHeaders headers = readPictureHeaders(data, nameHint);
    if (!headers.format || !headers.verdict.refusal.isEmpty())
        return headers.verdict;
    // What the headers tell is judged here, at once; what a decoder does beyond them is held by the child's limits.
    return decodeInChild(data);
}
