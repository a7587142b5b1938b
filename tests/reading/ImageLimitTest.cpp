#include "reading/ImageLimit.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "model/DataRecord.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "reading/Decoder.h"
#include "rendering/Export.h"
#include "tests/support/CraftedImages.h"
#include "tests/support/Readers.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

using namespace Testing;

namespace
{

// The most memory the process has held so far, in bytes.
qint64 peakMemory()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, format).write(image)) << format;
    return bytes;
}

// A pipe of `length` bytes made as they are read: `start`, then zeros. It counts the bytes handed out.
class GeneratedPipe : public QIODevice
{
public:
    GeneratedPipe(const QByteArray& start, qint64 length) : m_start(start), m_length(length)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_length - m_at + QIODevice::bytesAvailable(); }
    qint64 handedOut() const { return m_at; }

protected:
    qint64 readData(char* data, qint64 length) override
    {
        const qint64 count = qMin(length, m_length - m_at);
        const qint64 fromStart = qBound<qint64>(0, m_start.size() - m_at, count);
        if (fromStart > 0)
            std::memcpy(data, m_start.constData() + m_at, size_t(fromStart));
        std::memset(data + fromStart, 0, size_t(count - fromStart));
        m_at += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray m_start;
    const qint64 m_length;
    qint64 m_at = 0;
};

// zint 2.11's symbology number of QR Code (zint.h: BARCODE_QRCODE).
constexpr int ZINT_QR = 58;

class ImageLimitTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // The picture read from the bytes and from a file of them with the suffix; both ways must agree.
    BoundedImage load(const QByteArray& bytes, const QString& suffix)
    {
        const BoundedImage fromData = loadBoundedImageData(bytes);
        const QString path = m_folder.filePath("picture." + suffix);
        EXPECT_TRUE(writeBytes(path, bytes));
        const BoundedImage fromFile = loadBoundedImage(path);
        EXPECT_EQ(fromFile.refusal, fromData.refusal);
        EXPECT_EQ(fromFile.size, fromData.size);
        EXPECT_EQ(fromFile.image.size(), fromData.image.size());
        return fromFile;
    }

    // The picture read from a pipe (a named one, fed by a thread as a program would feed it). A reader that refuses
    // a picture stops reading it: the writer then meets a closed pipe, which must not end the test run.
    BoundedImage loadFromPipe(const QByteArray& bytes)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction previous = {};
        sigaction(SIGPIPE, &ignore, &previous);
        const QString fifo = m_folder.filePath("pipe");
        QFile::remove(fifo);
        EXPECT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        std::thread writer([&] {
            QFile out(fifo);
            if (out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                out.write(bytes);
        });
        const BoundedImage read = loadBoundedImage(fifo);
        writer.join();
        sigaction(SIGPIPE, &previous, nullptr);
        return read;
    }

    // The barcodes the decoder finds in the picture, as "TYPE:TEXT".
    QStringList decoded(const QImage& image) const
    {
        QStringList found;
        for (const Decoder::Result& result : Decoder(m_factory).decode(image))
            found.append(result.type + ':' + result.text);
        return found;
    }

    std::shared_ptr<BarcodesLib::GeneratorsFactory> m_factory = std::make_shared<BarcodesLib::GeneratorsFactory>();
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(ImageLimitTest, PicturesThatTheBoundCannotHoldAreRefusedBeforeDecoding)
{
    // Every format read, and files that got past earlier checks of the size: each is refused from its headers, or as
    // a format that is not read, before a decoder sees its pixels.
    QVector<CraftedImage> cases = oversizedImages() + hostileImages();
    const QString mng = "MNG pictures are not read";
    const QByteArray smallPng = blackPng(300, 200);
    cases.append({"MNG of a small frame and image", "mng", mngFile({300, 200}, smallPng.mid(8)), mng});
    cases.append({"ICO entry holding a PNG", "ico", icoWithPng(smallPng), "ICO pictures are not read"});
    cases.append(
        {"CUR", "cur", QByteArray("\0\0\x02\0\x01\0", 6) + QByteArray(16, '\x10'), "CUR pictures are not read"});
    cases.append({"ICNS entry holding a PNG", "icns", icnsFile("ic10", smallPng), "ICNS pictures are not read"});
    cases.append({"JNG", "jng", QByteArray("\x8bJNG\r\n\x1a\n", 8) + pngChunk("JHDR", QByteArray(16, '\0')),
                  "JNG pictures are not read"});
    cases.append({"XPM", "xpm", "/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c #000000\", \"a\"};\n",
                  "XPM pictures are not read"});
    cases.append({"XBM", "xbm", "#define x_width 1\n#define x_height 1\nstatic char x_bits[] = {0x01};\n",
                  "XBM pictures are not read"});
    cases.append({"JPEG 2000", "jp2", QByteArray("\0\0\0\x0cjP  \r\n\x87\n", 12) + QByteArray(20, '\0'),
                  "JPEG 2000 pictures are not read"});
    // A TGA 2.0 file: an 18-byte header of a 2 x 1 true-colour picture, its pixels and the footer.
    cases.append({"TGA with its footer", "tga",
                  QByteArray("\0\0\x02\0\0\0\0\0\0\0\0\0\x02\0\x01\0\x18\0", 18) + QByteArray(6, '\0') +
                      QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.\0", 18),
                  "TGA pictures are not read"});
    cases.append({"GIF whose screen is 0 x 0 and frame is 16000 x 16000", "gif", gifFile({0, 0}, {0, 0, 16000, 16000}),
                  "The image is too large: 16000 x 16000 pixels"});
    cases.append({"GIF cut before its frame", "gif", gifFile({10, 10}, {0, 0, 1, 1}).left(20),
                  "The size of the GIF image cannot be told before it is decoded"});
    cases.append({"TIFF whose directory lies past the end", "tif",
                  QByteArray("MM\0*", 4) + bigEndian32(4096) + QByteArray(8, '\0'),
                  "The size of the TIFF image cannot be told before it is decoded"});
    cases.append({"JPEG without a frame header", "jpg", QByteArray("\xff\xd8\xff\xda\0\x02\xff\xd9", 8),
                  "The size of the JPEG image cannot be told before it is decoded"});
    const qint64 before = peakMemory();
    for (const CraftedImage& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.bytes.size(), 2 << 20);
        const BoundedImage read = load(c.bytes, c.suffix);
        EXPECT_EQ(read.refusal, c.refusal);
        EXPECT_EQ(read.tooLarge, c.refusal.startsWith("The image is too large"));
        EXPECT_EQ(read.formatNotRead, c.refusal.endsWith("pictures are not read"));
        EXPECT_TRUE(read.image.isNull());
    }
    // Refused from the header: the pixels were never decoded.
    EXPECT_LT(peakMemory() - before, qint64(256) << 20);
}

TEST_F(ImageLimitTest, AFormatNotReadIsNamedFromTheFileSuffixOrTheMimeTypeWhenItsBytesDoNotTellIt)
{
    // WBMP and TGA before 2.0 have no mark of their own: only the name of their file or of their MIME type tells them.
    const QByteArray wbmp("\0\0\x02\x01\x80", 5);
    const QString path = m_folder.filePath("picture.wbmp");
    ASSERT_TRUE(writeBytes(path, wbmp));
    EXPECT_EQ(loadBoundedImage(path).refusal, "WBMP pictures are not read");
    EXPECT_EQ(loadBoundedImageData(wbmp, "vnd.wap.wbmp").refusal, "WBMP pictures are not read");
    EXPECT_EQ(loadBoundedImageData(QByteArray(30, '\0'), "x-tga").refusal, "TGA pictures are not read");
    // Without a name they are no picture; the name never picks a decoder for bytes of another format.
    EXPECT_EQ(loadBoundedImageData(wbmp).refusal, QString());
    EXPECT_TRUE(loadBoundedImageData(wbmp).image.isNull());
    EXPECT_EQ(loadBoundedImageData(blackPng(3, 2), "x-tga").image.size(), QSize(3, 2));
}

TEST_F(ImageLimitTest, APipeIsJudgedAsAFileOfTheSameBytes)
{
    // Every crafted file, the GIF whose frame follows a comment of more than 1 MiB among them, and pictures that
    // decode: through a pipe each gives what the same bytes give from a file, refusal, size and pixels.
    QVector<CraftedImage> cases = oversizedImages() + hostileImages();
    const QImage qr = zintImage(ZINT_QR, "piped", 4);
    ASSERT_FALSE(qr.isNull());
    cases.append({"PNG of a QR code", "png", encoded(qr, "png"), QString()});
    cases.append({"GIF of a QR code", "gif", gifOf(qr), QString()});
    for (const CraftedImage& c : cases)
    {
        SCOPED_TRACE(c.name);
        const BoundedImage fromPipe = loadFromPipe(c.bytes);
        const BoundedImage fromFile = load(c.bytes, "picture");
        EXPECT_EQ(fromPipe.refusal, c.refusal);
        EXPECT_EQ(fromPipe.refusal, fromFile.refusal);
        EXPECT_EQ(fromPipe.size, fromFile.size);
        EXPECT_EQ(fromPipe.tooLarge, fromFile.tooLarge);
        EXPECT_EQ(fromPipe.formatNotRead, fromFile.formatNotRead);
        EXPECT_EQ(fromPipe.image, fromFile.image);
    }
    EXPECT_EQ(decoded(loadFromPipe(encoded(qr, "png")).image), QStringList{"QR CODE:piped"});
    EXPECT_EQ(decoded(loadFromPipe(gifOf(qr)).image), QStringList{"QR CODE:piped"});
}

TEST_F(ImageLimitTest, APictureLongerThan256MiBIsRefusedWithoutReadingFurther)
{
    constexpr qint64 MIB_256 = qint64(256) << 20;
    const QString tooLong = "The picture is larger than 256 MB";
    const QByteArray png = blackPng(3, 2);
    struct Case
    {
        const char* name;
        qint64 length;
        QString refusal;
        QSize decoded; // empty: nothing decoded
    };
    const Case cases[] = {
        {"256 MiB: a PNG and zeros after its end", MIB_256, QString(), {3, 2}},
        {"256 MiB + 1", MIB_256 + 1, tooLong, {}},
        {"a pipe that does not end", qint64(1) << 50, tooLong, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GeneratedPipe pipe(png, c.length);
        const BoundedImage read = readBoundedImage(pipe);
        EXPECT_EQ(read.refusal, c.refusal);
        EXPECT_FALSE(read.tooLarge);
        EXPECT_EQ(read.image.size(), c.decoded.isEmpty() ? QSize(0, 0) : c.decoded);
        EXPECT_LE(pipe.handedOut(), MIB_256 + 1);
    }
    // A file longer than the bound is refused for its size: nothing of it is read.
    QFile file(m_folder.filePath("long.png"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(png), png.size());
    ASSERT_TRUE(file.resize(MIB_256 + 1));
    ASSERT_TRUE(file.seek(0));
    EXPECT_EQ(readBoundedImage(file).refusal, tooLong);
    EXPECT_EQ(file.pos(), 0);
}

TEST_F(ImageLimitTest, EveryFormatReadStillReadsAQrCode)
{
    const QImage qr = zintImage(ZINT_QR, "Hello 42", 4);
    ASSERT_FALSE(qr.isNull());
    // The program's own SVG export of the same data.
    const auto model = std::make_shared<Model::Main>(QStringLiteral("qr-code"));
    initFromGenerator(*model, m_factory);
    ASSERT_TRUE(model->applyData(DataRecord::fromString(QStringLiteral("Hello 42"))));
    const QByteArray svg = Rendering::exportBarcode(*model, m_factory, QStringLiteral("svg"));
    struct Case
    {
        const char* format;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"png", encoded(qr, "png")},
        {"jpg", encoded(qr, "jpeg")},
        {"tiff", encoded(qr, "tiff")},
        {"bmp", encoded(qr, "bmp")},
        {"gif", gifOf(qr)},
        {"webp", encoded(qr, "webp")},
        {"pbm", encoded(qr.convertToFormat(QImage::Format_Mono), "pbm")},
        {"pgm", encoded(qr.convertToFormat(QImage::Format_Grayscale8), "pgm")},
        {"ppm", encoded(qr, "ppm")},
        {"svg", svg},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        // Under a suffix of another format too: only the bytes pick the decoder.
        for (const QString& suffix : {QString::fromLatin1(c.format), QStringLiteral("ico")})
        {
            SCOPED_TRACE(suffix.toStdString());
            const BoundedImage read = load(c.bytes, suffix);
            EXPECT_EQ(read.refusal, QString());
            ASSERT_FALSE(read.image.isNull());
            EXPECT_EQ(read.image.size(), read.size);
            EXPECT_EQ(decoded(read.image), QStringList{"QR CODE:Hello 42"});
        }
    }
}

TEST_F(ImageLimitTest, PicturesWithinTheBoundDecodeAtTheirHeadersSize)
{
    const QByteArray png = blackPng(300, 200);
    struct Case
    {
        const char* name;
        const char* suffix;
        QByteArray bytes;
        QSize decoded; // the size Qt 5.15's decoder makes; empty: nothing decoded
    };
    const Case cases[] = {
        {"PNG", "png", png, {300, 200}},
        {"GIF: the screen is the canvas of a smaller frame", "gif", gifFile({3000, 2000}, {0, 0, 1, 1}), {3000, 2000}},
        {"GIF: a zero screen takes the frame's right and bottom edges",
         "gif",
         gifFile({0, 0}, {299, 199, 1, 1}),
         {300, 200}},
        {"GIF: extensions of every kind before the frame",
         "gif",
         gifFile({30, 20}, {0, 0, 1, 1},
                 QByteArray("!\xf9\x04\x01\0\0\0\0", 8) + QByteArray("!\xfe\x03" "abc\0", 7) +
                     QByteArray("!\x01\x0c", 3) + QByteArray(12, '\0') + QByteArray(1, '\0') +
                     QByteArray("!\xff\x0bXMP DataXMP\x02<>\0", 18)),
         {30, 20}},
        {"BMP stored top down", "bmp", bmpTopDown({30, 20}, 92 * 20), {30, 20}},
        {"not a picture", "png", "not a picture", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const BoundedImage read = load(c.bytes, c.suffix);
        EXPECT_EQ(read.refusal, QString());
        EXPECT_FALSE(read.tooLarge);
        EXPECT_EQ(read.image.isNull(), c.decoded.isEmpty());
        if (!c.decoded.isEmpty())
        {
            EXPECT_EQ(read.image.size(), c.decoded);
            EXPECT_EQ(read.size, c.decoded);
        }
    }
}
