/*
 * Judges the raw bytes of a picture without decoding them. readPictureHeaders checks the length,
 * then the format, then the format's own refusal, then the size, and returns at the first check
 * that settles the verdict. The small text functions give the reasons, and refused packs a reason
 * into a verdict with a null image.
 */
#include "reading/ImageLimit.h"

#include "reading/PictureBytes.h"
#include "reading/PictureFormats.h"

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
    // The bound itself is allowed: with 200,000,000 pixels, 20000 x 10000 passes and 20001 x 10000
    // does not. An invalid size gives false, so callers must test validity separately.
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
        // Bytes that nothing recognises leave with a null format and an empty refusal, so an empty
        // refusal alone does not mean the picture can be decoded.
        return headers;
    }
    const PictureBytes bytes(data);
    const QString refusal = format->refusal ? format->refusal(bytes) : QString();
    if (!refusal.isEmpty())
    {
        // The format stays set beside the refusal, so callers must look at both.
        headers.verdict = refused(refusal);
        headers.verdict.formatNotRead = true;
        return headers;
    }
    if (!format->size)
        return headers;
    const QSize size = format->size(bytes);
    // Validity comes first, because isImageTooLarge would let an unknown size through.
    if (!size.isValid())
        headers.verdict = refused(imageSizeUnknownText(QString::fromLatin1(format->name)));
    else if (isImageTooLarge(size))
        headers.verdict = refused(imageTooLargeText(size), size, true);
    else
        headers.verdict.size = size;
    return headers;
}
