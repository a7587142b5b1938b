// The picture reader: a child process that the program starts for each outside picture. It reads the picture's bytes
// from its standard input and answers on its standard output (reading/PictureReader.h), never shows anything and has
// no crash handler: a decoder that crashes ends only this process.
//
// Arguments: CPU-SECONDS BASE-BYTES BYTES-PER-PIXEL MAX-BYTES, the limits of PictureReaderLimits.
#include "reading/PictureReader.h"

#include "reading/PictureFormats.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr int EXIT_USAGE = 2;
constexpr int EXIT_OUT_OF_MEMORY = 3;

// Formats a document may embed, decoded by Qt's own readers or the plugins of the formats that are read.
const char* const EMBEDDED_DECODERS[] = {"png", "jpeg", "gif", "tiff", "webp", "bmp", "ppm", "svg"};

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
    _exit(EXIT_OUT_OF_MEMORY);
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
    QBuffer nothing;
    nothing.open(QIODevice::ReadOnly);
    if (!document)
    {
        QImageReader(&nothing, decoder).canRead();
        return;
    }
    for (const char* embedded : EMBEDDED_DECODERS)
        QImageReader(&nothing, embedded).canRead();
    // The default font, whose file is then open for a document's text.
    QImage canvas(16, 16, QImage::Format_ARGB32_Premultiplied);
    QPainter(&canvas).drawText(0, 12, QStringLiteral("0"));
}

qint64 pixelsOf(const QSize& size)
{
    return size.isValid() ? qint64(size.width()) * size.height() : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return EXIT_USAGE;
    PictureReaderLimits limits;
    limits.cpuSeconds = std::atoi(argv[1]);
    limits.baseBytes = std::strtoll(argv[2], nullptr, 10);
    limits.bytesPerPixel = std::atoi(argv[3]);
    limits.maxBytes = std::strtoll(argv[4], nullptr, 10);
    if (limits.cpuSeconds <= 0 || limits.baseBytes <= 0 || limits.maxBytes <= 0 || !limitPictureReader(limits.cpuSeconds))
        return EXIT_USAGE;
    std::set_new_handler(outOfMemory);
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

    const auto limitMemory = [&limits](const QSize& size) {
        return limitPictureReaderMemory(pictureMemoryLimit(limits, pixelsOf(size)), limits.maxBytes);
    };
    if (!limitMemory(headers.verdict.size))
        return EXIT_USAGE;
    answerFilesLocked(lockPictureReaderFiles());

    errno = 0;
    const BoundedImage read = decodePicture(bytes, headers, limitMemory);
    if (!read.refusal.isEmpty())
        answerRefusal(read);
    else if (read.image.isNull() && (g_allocationRefused || errno == ENOMEM))
        answerOutOfMemory();
    else if (read.image.isNull())
        answerNoPicture();
    else if (!answerImage(read.image))
        return EXIT_USAGE;
    return 0;
}
