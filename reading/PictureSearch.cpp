/*
 * Turns a path or a block of bytes into one result, with the cheaper checks first. A path is read
 * into memory, and an outcome other than a full read returns at once; the bytes then take the same
 * route as those a caller passes directly. The cancel object is borrowed through every step, so it
 * must outlive the call.
 */
#include "reading/PictureSearch.h"

#include "reading/PictureFile.h"
#include "reading/PictureReader.h"

#include <QFileInfo>

namespace
{

PictureSearchResult refused(const QString& reason)
{
    PictureSearchResult result;
    result.read.refusal = reason;
    return result;
}

} // namespace

PictureReadCancel::PictureReadCancel(std::function<bool()> alsoWhen) : m_alsoWhen(std::move(alsoWhen))
{
}

void PictureReadCancel::cancel()
{
    m_cancelled = true;
}

bool PictureReadCancel::isCancelled() const
{
    // Once the flag is set the callback is no longer asked; an empty callback is skipped, since
    // calling it would throw.
    return m_cancelled || (m_alsoWhen && m_alsoWhen());
}

PictureSearchResult searchPictureFile(const QString& path, const PictureReadOptions& options)
{
    QByteArray bytes;
    // Taken once, so the refusal names the same seconds the read was given.
    const int waitSeconds = pictureReaderLimits().wallSeconds;
    const PictureReadCancel* cancel = options.cancel;
    const auto cancelled = [cancel] { return cancel && cancel->isCancelled(); };
    switch (readPictureFile(path, bytes, MAX_PICTURE_BYTES, waitSeconds, cancelled))
    {
    case PictureFileRead::NotRead:
        return PictureSearchResult();
    case PictureFileRead::TooLong:
        return refused(pictureTooLongText());
    case PictureFileRead::TimedOut:
        return refused(pictureTookTooLongText(waitSeconds));
    case PictureFileRead::Cancelled: {
        PictureSearchResult result;
        result.cancelled = true;
        return result;
    }
    case PictureFileRead::Read:
        break;
    }
    // The suffix is what follows the last dot: "a.tar.gz" hints "gz".
    return searchPictureData(bytes, QFileInfo(path).suffix(), options);
}

PictureSearchResult searchPictureData(const QByteArray& bytes, const QString& nameHint,
                                      const PictureReadOptions& options)
{
    PictureSearchResult result;
    // Catches a cancel that came after the file was read, before a child is started.
    if (options.cancel && options.cancel->isCancelled())
    {
        result.cancelled = true;
        return result;
    }
    // What the headers tell is judged here, at once; what a decoder and the search do beyond them is held by the
    // child's limits.
    const PictureHeaders headers = readPictureHeaders(bytes, nameHint);
    if (!headers.format || !headers.verdict.refusal.isEmpty())
    {
        result.read = headers.verdict;
        return result;
    }
    PictureReaderRequest request;
    request.search = true;
    request.how = options.search;
    request.wantImage = options.wantImage;
    return runPictureReader(bytes, request, options.cancel);
}
