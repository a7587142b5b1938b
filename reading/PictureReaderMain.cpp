// The picture reader: a child process that the program starts for each outside picture. It reads the picture's bytes
// from its standard input and answers on its standard output (reading/PictureReader.h), never shows anything and has
// no crash handler: a decoder that crashes ends only this process.
//
// Arguments: CPU-SECONDS BASE-BYTES BYTES-PER-PIXEL MAX-BYTES, the limits of PictureReaderLimits; REQUEST
// (PictureReaderRequest): the picture alone, or its search and what comes back of it; PARENT, the process that
// started it; LEFT-OUT, the part of its confinement it leaves out (LeftOutConfinement, 0 for none).
#include "reading/PictureReader.h"

#include "reading/PictureConfinement.h"
#include "reading/PictureFormats.h"
#include "reading/SymbolSearch.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QThreadPool>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr int EXIT_USAGE = 2;

// The plugins of the formats read that a document may embed; PNG, BMP and PBM/PGM/PPM are Qt's own readers.
const char* const EMBEDDED_PLUGINS[] = {"jpeg", "gif", "tiff", "webp", "svg"};

// Set when a decoder tells of an allocation the memory limit refused.
bool g_allocationRefused = false;

// Nothing is shown; decoders tell of refused allocations in their own words ("QImage: out of memory", "libpng
// error: Out of memory", "Insufficient memory", "Failed to allocate ...").
void quietMessages(QtMsgType, const QMessageLogContext&, const QString& message)
{
    const int saved = errno;
    if (message.contains(QLatin1String("memory"), Qt::CaseInsensitive) ||
        message.contains(QLatin1String("alloc"), Qt::CaseInsensitive))
        g_allocationRefused = true;
    errno = saved;
}

[[noreturn]] void outOfMemory()
{
    answerOutOfMemory();
    _exit(PICTURE_READER_OUT_OF_MEMORY);
}

// Qt throws std::bad_alloc where its own allocations fail; nothing catches it in a decoder.
[[noreturn]] void uncaught()
{
    try
    {
        if (std::current_exception())
            std::rethrow_exception(std::current_exception());
    }
    catch (const std::bad_alloc&)
    {
        outOfMemory();
    }
    catch (...)
    {
    }
    std::abort();
}

// The picture: the file of memory the parent hands over, mapped; anything else read whole.
QByteArray input()
{
    struct stat status = {};
    if (fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
        status.st_size <= MAX_PICTURE_BYTES)
    {
        void* mapped = mmap(nullptr, size_t(status.st_size), PROT_READ, MAP_PRIVATE, STDIN_FILENO, 0);
        if (mapped != MAP_FAILED)
            return QByteArray::fromRawData(static_cast<const char*>(mapped), int(status.st_size));
    }
    QByteArray bytes;
    char block[65536];
    for (;;)
    {
        const ssize_t got = read(STDIN_FILENO, block, sizeof block);
        if (got <= 0 || bytes.size() + got > MAX_PICTURE_BYTES)
            break;
        bytes.append(block, int(got));
    }
    return bytes;
}

// Loads the decoders the picture may reach while files can still be opened: a plugin is a file, and none loads once
// they are locked. A document's embedded pictures reach only the formats that are read.
void loadDecoders(const char* decoder, bool document)
{
    // A reader of a named format that guesses no other loads that format's plugin alone.
    const auto load = [](const char* format) {
        QBuffer nothing;
        nothing.open(QIODevice::ReadOnly);
        QImageReader reader(&nothing, format);
        reader.setAutoDetectImageFormat(false);
        reader.canRead();
    };
    if (!document)
    {
        load(decoder);
        return;
    }
    for (const char* embedded : EMBEDDED_PLUGINS)
        load(embedded);
    // The default font, whose file is then open for a document's text.
    QImage canvas(16, 16, QImage::Format_ARGB32_Premultiplied);
    QPainter(&canvas).drawText(0, 12, QStringLiteral("0"));
}

qint64 pixelsOf(const QSize& size)
{
    return size.isValid() ? qint64(size.width()) * size.height() : 0;
}

// Whether the decoder failed for memory: it said so, or the picture's 32-bit pixels and the decoder's own pixels do not
// fit in what the limit leaves (a refused allocation does not always leave a word behind).
bool failedForMemory(const QSize& size, int decoderBytesPerPixel)
{
    if (g_allocationRefused || errno == ENOMEM)
        return true;
    void* pixels = std::malloc(size_t((4 + decoderBytesPerPixel) * pixelsOf(size)));
    std::free(pixels);
    return pixels == nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 8 || !endPictureReaderWithParent(pid_t(std::atoi(argv[6]))))
        return EXIT_USAGE;
    PictureReaderRequest request;
    if (!readPictureReaderRequest(argv[5], request))
        return EXIT_USAGE;
    const auto leftOut = LeftOutConfinement(std::atoi(argv[7]));
    PictureReaderLimits limits;
    limits.cpuSeconds = std::atoi(argv[1]);
    limits.baseBytes = std::strtoll(argv[2], nullptr, 10);
    limits.bytesPerPixel = std::atoi(argv[3]);
    limits.maxBytes = std::strtoll(argv[4], nullptr, 10);
    if (limits.cpuSeconds <= 0 || limits.baseBytes <= 0 || limits.maxBytes <= 0 || !limitPictureReader(limits.cpuSeconds))
        return EXIT_USAGE;
    prepareAnswerPeakMemory();
    std::set_new_handler(outOfMemory);
    std::set_terminate(uncaught);
    qInstallMessageHandler(quietMessages);

    const QByteArray bytes = input();
    const PictureHeaders headers = readPictureHeaders(bytes);
    if (!headers.verdict.refusal.isEmpty())
    {
        answerRefusal(headers.verdict);
        return 0;
    }
    if (!headers.format)
    {
        answerNoPicture();
        return 0;
    }

    // A document's text needs fonts, and so a platform: the off-screen one, which never connects to a display.
    const bool document = headers.format->size == nullptr;
    int applicationArgc = 1;
    char* applicationArgv[] = {argv[0], nullptr};
    std::unique_ptr<QGuiApplication> application;
    if (document)
        application = std::make_unique<QGuiApplication>(applicationArgc, applicationArgv);
    loadDecoders(headers.format->decoder, document);

    const int decoderBytesPerPixel = headers.format->decoderBytesPerPixel;
    // Once the picture's size is known (from its headers; for a document, once its own reader told it) the limit is
    // set for good: nothing in the child can raise it again, not even within the cap.
    const auto limitMemory = [&limits, decoderBytesPerPixel](const QSize& size) {
        const qint64 wanted = pictureMemoryLimit(limits, pixelsOf(size), decoderBytesPerPixel);
        const qint64 limit = limitPictureReaderMemory(wanted, size.isValid() ? wanted : limits.maxBytes);
        if (limit > 0)
            answerMemoryLimit(limit);
        return limit > 0;
    };
    if (!limitMemory(headers.verdict.size))
        return EXIT_USAGE;
    const bool locked = lockPictureReaderFiles(leftOut);
    const bool filtered = leftOut != LeftOutConfinement::SeccompFilter && filterPictureReader();
    answerFilesLocked(locked);
    answerFiltered(filtered);

    errno = 0;
    BoundedImage read = decodePicture(bytes, headers, limitMemory);
    if (!read.refusal.isEmpty())
    {
        answerPeakMemory();
        answerRefusal(read);
        return 0;
    }
    if (read.image.isNull())
    {
        answerPeakMemory();
        if (failedForMemory(read.size, decoderBytesPerPixel))
            answerOutOfMemory();
        else
            answerNoPicture();
        return 0;
    }
    if (request.search)
    {
        // Qt converts and scales a large picture on its thread pool; each thread's stack counts against the memory
        // limit, so a few threads do, however many processors the machine has.
        QThreadPool::globalInstance()->setMaxThreadCount(qMin(QThreadPool::globalInstance()->maxThreadCount(), 4));
        prepareForSearch(read.image);
        if (read.image.isNull())
            outOfMemory();
        answerSymbols(searchImage(read.image, request.how));
    }
    answerPeakMemory();
    if (!request.wantImage)
        answerSearched(read.image.size());
    else if (!answerImage(read.image))
        return EXIT_USAGE;
    return 0;
}
