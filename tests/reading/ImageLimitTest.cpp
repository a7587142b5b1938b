#include "reading/ImageLimit.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "model/DataRecord.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "reading/Decoder.h"
#include "reading/PictureFormats.h"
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

// The picture as Qt's TIFF writer stores it: 0 uncompressed, 1 LZW.
QByteArray tiffOf(const QImage& image, int compression)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setCompression(compression);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// The most two pictures of one size differ by in a grey level; INT_MAX for pictures of different sizes.
int greyDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return INT_MAX;
    const QImage greyA = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage greyB = b.convertToFormat(QImage::Format_Grayscale8);
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
    {
        for (int x = 0; x < a.width(); ++x)
            most = qMax(most, std::abs(int(greyA.constScanLine(y)[x]) - int(greyB.constScanLine(y)[x])));
    }
    return most;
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

TEST_F(ImageLimitTest, OnlyTheTiffCompressionsOfBarcodePicturesAreRead)
{
    // 8 x 2 pixels: for the 8-bit pictures a row of greys and a white one, for the 1-bit ones the left half white and
    // the right half black.
    const QSize size(8, 2);
    const QByteArray grey = QByteArray("\0\0\0\0\x0a\x14\x1e\x28", 8) + QByteArray(8, '\xff');
    const QImage greyImage =
        QImage(reinterpret_cast<const uchar*>(grey.constData()), 8, 2, 8, QImage::Format_Grayscale8).copy();
    QImage halves(size, QImage::Format_Grayscale8);
    halves.fill(255);
    for (int y = 0; y < 2; ++y)
        std::memset(halves.scanLine(y) + 4, 0, 4);
    // The halves in CCITT codes, each row a white run of 4 (1011) and a black run of 4 (011). Group 3 (ITU-T T.4,
    // one-dimensional): each row after an end of line, 000000000001. Group 4 (ITU-T T.6): the first row in horizontal
    // mode (001), the second one vertical V0 (1) twice from it, then the end of the block, two ends of line.
    const QByteArray group3("\x00\x1b\x60\x03\x6c", 5);
    const QByteArray group4("\x36\xf0\x01\x00\x10", 5);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(100);
        ASSERT_TRUE(writer.write(greyImage));
    }
    const QImage qr = zintImage(ZINT_QR, "TIFF", 2).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(qr.isNull());
    // Compression entries: tag 259, then type (1 BYTE, 3 SHORT, 4 LONG, 8 SSHORT, 11 FLOAT), count and value.
    const auto compression = [](quint32 value) { return TiffEntry{259, 3, 1, value}; };
    const QString untold = "TIFF pictures whose compression cannot be told are not read";
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString refusal;
        QImage decoded; // null: nothing decoded
        int tolerance;  // the most a grey level may be decoded off by
    };
    // What libtiff 4.5 does with each, as tiffinfo shows it: it takes the first of duplicated entries, reads a value
    // of any integer type up to 65535, takes the first of one value per sample, and fails the directory on a
    // negative value, one above 65535 or a type that is no integer.
    const Case cases[] = {
        {"no Compression entry: none", tiffFile(size, 8, {}, grey), QString(), greyImage, 0},
        {"none, written by Qt", tiffOf(qr, 0), QString(), qr, 0},
        {"LZW, written by Qt", tiffOf(qr, 1), QString(), qr, 0},
        {"CCITT Group 3", tiffFile(size, 1, {compression(3)}, group3), QString(), halves, 0},
        {"CCITT Group 4", tiffFile(size, 1, {compression(4)}, group4), QString(), halves, 0},
        // 5
        {"JPEG", tiffFile(size, 8, {compression(7)}, jpeg), QString(), greyImage, 4},
        {"Adobe deflate", tiffFile(size, 8, {compression(8)}, zlibOf(grey)), QString(), greyImage, 0},
        {"deflate by its old code", tiffFile(size, 8, {compression(32946)}, zlibOf(grey)), QString(), greyImage, 0},
        {"PackBits", tiffFile(size, 8, {compression(32773)}, packBitsOf(grey, 8)), QString(), greyImage, 0},
        {"none as a BYTE", tiffFile(size, 8, {{259, 1, 1, 1}}, grey), QString(), greyImage, 0},
        // 10
        {"Adobe deflate as a LONG", tiffFile(size, 8, {{259, 4, 1, 8}}, zlibOf(grey)), QString(), greyImage, 0},
        {"none twice", tiffFile(size, 8, {compression(1), compression(1)}, grey), QString(), greyImage, 0},
        {"JBIG",
         tiffFile(size, 8, {compression(34661)}, grey),
         "TIFF pictures compressed with JBIG are not read",
         {},
         0},
        {"LZMA",
         tiffFile(size, 8, {compression(34925)}, grey),
         "TIFF pictures compressed with LZMA are not read",
         {},
         0},
        {"a value of no name",
         tiffFile(size, 8, {compression(12345)}, grey),
         "TIFF pictures compressed with compression 12345 are not read",
         {},
         0},
        // 15
        {"old-style JPEG",
         tiffFile(size, 8, {compression(6)}, grey),
         "TIFF pictures compressed with old-style JPEG are not read",
         {},
         0},
        {"JBIG as a LONG",
         tiffFile(size, 8, {{259, 4, 1, 34661}}, grey),
         "TIFF pictures compressed with JBIG are not read",
         {},
         0},
        {"none, then JBIG (libtiff: none)",
         tiffFile(size, 8, {compression(1), compression(34661)}, grey),
         untold,
         {},
         0},
        {"JBIG, then none (libtiff: JBIG)",
         tiffFile(size, 8, {compression(34661), compression(1)}, grey),
         untold,
         {},
         0},
        {"one value per sample, none and JBIG (libtiff: none)",
         tiffFile(size, 8, {{259, 3, 2, 1 | 34661u << 16}}, grey),
         untold,
         {},
         0},
        // 20
        {"a negative SSHORT (libtiff: no picture)", tiffFile(size, 8, {{259, 8, 1, 0x8765}}, grey), untold, {}, 0},
        {"a LONG above 65535 (libtiff: no picture)", tiffFile(size, 8, {{259, 4, 1, 65537}}, grey), untold, {}, 0},
        {"a FLOAT (libtiff: no picture)", tiffFile(size, 8, {{259, 11, 1, 0x3f800000}}, grey), untold, {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const PictureHeaders headers = readPictureHeaders(c.bytes);
        ASSERT_NE(headers.format, nullptr);
        EXPECT_STREQ(headers.format->name, "TIFF");
        EXPECT_EQ(headers.verdict.refusal, c.refusal);
        const BoundedImage read = load(c.bytes, "tif");
        EXPECT_EQ(read.refusal, c.refusal);
        EXPECT_EQ(read.formatNotRead, !c.refusal.isEmpty());
        EXPECT_FALSE(read.tooLarge);
        ASSERT_EQ(read.image.isNull(), c.decoded.isNull());
        if (!c.decoded.isNull())
        {
            EXPECT_EQ(headers.verdict.size, c.decoded.size());
            EXPECT_LE(greyDifference(read.image, c.decoded), c.tolerance);
        }
    }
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
    // An embedded picture of a format that is read still decodes in a document: beside a symbol drawn as vectors
    // (outside the page, where it covers nothing), and as the only place where the symbol is.
    const auto embedded = [](const QByteArray& png, const QSize& size, int at) {
        return QStringLiteral("<image xmlns:xlink=\"http://www.w3.org/1999/xlink\" x=\"%4\" y=\"%4\" width=\"%1\" "
                              "height=\"%2\" xlink:href=\"data:image/png;base64,%3\"/>")
            .arg(size.width())
            .arg(size.height())
            .arg(QString::fromLatin1(png.toBase64()))
            .arg(at)
            .toUtf8();
    };
    QByteArray besidePng = svg;
    besidePng.insert(besidePng.lastIndexOf("</svg>"), embedded(encoded(qr.scaled(8, 8), "png"), {8, 8}, -8));
    const QByteArray page = QStringLiteral("<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" "
                                           "width=\"%1\" height=\"%2\">")
                                .arg(qr.width())
                                .arg(qr.height())
                                .toUtf8();
    // Qt's own PNG reader, and the JPEG plugin, which the reader loads before it may open no more files.
    const QByteArray onlyPng = page + embedded(encoded(qr, "png"), qr.size(), 0) + "</svg>";
    const QByteArray onlyJpeg = page + embedded(encoded(qr, "jpeg"), qr.size(), 0) + "</svg>";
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
        {"svg with an embedded png beside", besidePng},
        {"svg of an embedded png", onlyPng},
        {"svg of an embedded jpeg", onlyJpeg},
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
