// A libFuzzer target for the reading of pictures with the size bound (scripts/fuzz-images builds and runs it under
// AddressSanitizer and UndefinedBehaviorSanitizer, with a bound of a few megapixels). Each input is read from a
// buffer and from a device that cannot seek, as from a pipe; the run stops on any memory or undefined-behaviour
// fault, on a picture decoded larger than the size its headers gave or than the bound, on a pipe judged otherwise
// than the buffer, and on an allocation far beyond the bound (libFuzzer's -malloc_limit_mb). With
// FUZZ_WRITE_SEEDS=<folder> it writes its seed pictures there and ends: a QR code in every format read, and the
// crafted files of the tests.
#include "reading/ImageLimit.h"

#include "tests/support/CraftedImages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// Bytes that read as a pipe does: no seeking, and read until they end.
class Pipe : public QIODevice
{
public:
    explicit Pipe(const QByteArray& data) : m_data(data) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_data.size() - m_at + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 length) override
    {
        const qint64 count = qMin(length, m_data.size() - m_at);
        std::memcpy(data, m_data.constData() + m_at, size_t(count));
        m_at += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray m_data;
    qint64 m_at = 0;
};

qint64 pixels(const QSize& size)
{
    return qint64(size.width()) * qint64(size.height());
}

void check(const BoundedImage& read, const char* way)
{
    // A refusal for a size within the bound comes from the check after decoding: the decoder made a larger picture
    // than the headers said.
    const bool decodedBeyondItsSize = read.tooLarge && !isImageTooLarge(read.size);
    const bool largerThanItsSize = !read.image.isNull() && pixels(read.image.size()) > pixels(read.size);
    if (decodedBeyondItsSize || largerThanItsSize || isImageTooLarge(read.image.size()))
    {
        std::fprintf(stderr, "%s: headers give %d x %d, decoded %d x %d, refusal '%s'\n", way, read.size.width(),
                     read.size.height(), read.image.width(), read.image.height(), qPrintable(read.refusal));
        std::abort();
    }
}

void writeSeed(const QDir& folder, const QString& name, const QByteArray& bytes)
{
    QFile file(folder.filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// Small pictures in every format read, and the crafted files.
void writeSeeds(const QString& path)
{
    QDir().mkpath(path);
    const QDir folder(path);
    QImage picture(48, 32, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter(&picture).fillRect(8, 8, 16, 16, Qt::black);
    for (const char* format : {"png", "jpeg", "tiff", "bmp", "webp", "ppm"})
        writeSeed(folder, QStringLiteral("picture.%1").arg(format), encoded(picture, format));
    writeSeed(folder, "picture.pbm", encoded(picture.convertToFormat(QImage::Format_Mono), "pbm"));
    writeSeed(folder, "picture.pgm", encoded(picture.convertToFormat(QImage::Format_Grayscale8), "pgm"));
    writeSeed(folder, "picture.gif", Testing::gifOf(picture));
    writeSeed(folder, "picture.svg",
              "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"32\">"
              "<rect x=\"8\" y=\"8\" width=\"16\" height=\"16\"/></svg>");
    int i = 0;
    for (const auto& list : {Testing::oversizedImages(), Testing::hostileImages()})
    {
        for (const Testing::CraftedImage& image : list)
        {
            // The large ones are left out: their PNGs would make every mutation slow.
            if (image.bytes.size() < (64 << 10))
                writeSeed(folder, QStringLiteral("crafted%1.%2").arg(i).arg(image.suffix), image.bytes);
            ++i;
        }
    }
}

// The same bytes read two ways must be judged alike: the same refusal, the same size. (Not the same pixels: those
// of a cut picture that its decoder leaves unwritten hold whatever the memory held.)
void checkSame(const BoundedImage& buffer, const BoundedImage& pipe)
{
    if (buffer.refusal != pipe.refusal || buffer.size != pipe.size || buffer.image.size() != pipe.image.size())
    {
        std::fprintf(stderr, "buffer and pipe differ: '%s' %d x %d, '%s' %d x %d\n", qPrintable(buffer.refusal),
                     buffer.image.width(), buffer.image.height(), qPrintable(pipe.refusal), pipe.image.width(),
                     pipe.image.height());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    const QByteArray seeds = qgetenv("FUZZ_WRITE_SEEDS");
    if (!seeds.isEmpty())
    {
        writeSeeds(QString::fromLocal8Bit(seeds));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    const BoundedImage fromBuffer = loadBoundedImageData(bytes);
    check(fromBuffer, "buffer");
    Pipe pipe(bytes);
    const BoundedImage fromPipe = readBoundedImage(pipe);
    check(fromPipe, "pipe");
    checkSame(fromBuffer, fromPipe);
    return 0;
}
