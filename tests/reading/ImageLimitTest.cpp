#include "reading/ImageLimit.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "model/DataRecord.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "reading/Decoder.h"
#include "reading/PictureFormats.h"
#include "reading/PictureReader.h"
#include "reading/PictureSearch.h"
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
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

// The bytes this process has read so far through read() and its kin (/proc/self/io: rchar).
qint64 bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
    {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// Reading as the import popup does: one search, and the picture searched handed back.
PictureReadOptions imageWanted()
{
    PictureReadOptions options;
    options.search = PictureSearch::Once;
    options.wantImage = true;
    return options;
}

PictureSearchResult readPicture(const QByteArray& bytes, const QString& nameHint = QString())
{
    return searchPictureData(bytes, nameHint, imageWanted());
}

PictureSearchResult readPictureAt(const QString& path)
{
    return searchPictureFile(path, imageWanted());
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

// zint 2.11's symbology number of QR Code (zint.h: BARCODE_QRCODE).
constexpr int ZINT_QR = 58;

class ImageLimitTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // The picture read from the bytes and from a file of them with the suffix; both ways must agree.
    PictureSearchResult load(const QByteArray& bytes, const QString& suffix)
    {
        const PictureSearchResult fromData = readPicture(bytes);
        const QString path = m_folder.filePath("picture." + suffix);
        EXPECT_TRUE(writeBytes(path, bytes));
        const PictureSearchResult fromFile = readPictureAt(path);
        EXPECT_EQ(fromFile.read.refusal, fromData.read.refusal);
        EXPECT_EQ(fromFile.read.size, fromData.read.size);
        EXPECT_EQ(fromFile.read.image.size(), fromData.read.image.size());
        EXPECT_EQ(fromFile.decoded, fromData.decoded);
        return fromFile;
    }

    // The picture read from a pipe: a named one that a thread feeds through `feed` as a program would feed it, read
    // as `--parse /dev/stdin` reads a pipe. A reader that refuses a picture stops reading it: the writer then meets a
    // closed pipe, which must not end the test run.
    PictureSearchResult readFromPipe(const std::function<void(int)>& feed)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction previous = {};
        sigaction(SIGPIPE, &ignore, &previous);
        const QString fifo = m_folder.filePath("pipe");
        QFile::remove(fifo);
        EXPECT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        std::thread writer([&] {
            const int out = open(QFile::encodeName(fifo).constData(), O_WRONLY | O_CLOEXEC);
            if (out >= 0)
            {
                feed(out);
                close(out);
            }
        });
        const PictureSearchResult read = readPictureAt(fifo);
        writer.join();
        sigaction(SIGPIPE, &previous, nullptr);
        return read;
    }

    PictureSearchResult loadFromPipe(const QByteArray& bytes)
    {
        return readFromPipe([&bytes](int out) {
            for (qint64 at = 0; at < bytes.size();)
            {
                const ssize_t wrote = write(out, bytes.constData() + at, size_t(bytes.size() - at));
                if (wrote <= 0)
                    return;
                at += wrote;
            }
        });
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
        const PictureSearchResult result = load(c.bytes, c.suffix);
        const BoundedImage& read = result.read;
        EXPECT_EQ(read.refusal, c.refusal);
        EXPECT_EQ(read.tooLarge, c.refusal.startsWith("The image is too large"));
        EXPECT_EQ(read.formatNotRead, c.refusal.endsWith("pictures are not read"));
        EXPECT_TRUE(read.image.isNull());
        EXPECT_FALSE(result.decoded);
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
    EXPECT_EQ(readPictureAt(path).read.refusal, "WBMP pictures are not read");
    EXPECT_EQ(readPicture(wbmp, "vnd.wap.wbmp").read.refusal, "WBMP pictures are not read");
    EXPECT_EQ(readPicture(QByteArray(30, '\0'), "x-tga").read.refusal, "TGA pictures are not read");
    // Without a name they are no picture; the name never picks a decoder for bytes of another format.
    const PictureSearchResult unnamed = readPicture(wbmp);
    EXPECT_FALSE(unnamed.decoded);
    EXPECT_EQ(unnamed.read.refusal, QString());
    EXPECT_TRUE(unnamed.read.image.isNull());
    const PictureSearchResult png = readPicture(blackPng(3, 2), "x-tga");
    EXPECT_TRUE(png.decoded);
    EXPECT_EQ(png.read.image.size(), QSize(3, 2));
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
        const PictureSearchResult fromPipe = loadFromPipe(c.bytes);
        const PictureSearchResult fromFile = load(c.bytes, "picture");
        EXPECT_EQ(fromPipe.read.refusal, c.refusal);
        EXPECT_EQ(fromPipe.read.refusal, fromFile.read.refusal);
        EXPECT_EQ(fromPipe.read.size, fromFile.read.size);
        EXPECT_EQ(fromPipe.read.tooLarge, fromFile.read.tooLarge);
        EXPECT_EQ(fromPipe.read.formatNotRead, fromFile.read.formatNotRead);
        EXPECT_EQ(fromPipe.read.image, fromFile.read.image);
        EXPECT_EQ(fromPipe.decoded, fromFile.decoded);
    }
    EXPECT_EQ(decoded(loadFromPipe(encoded(qr, "png")).read.image), QStringList{"QR CODE:piped"});
    EXPECT_EQ(decoded(loadFromPipe(gifOf(qr)).read.image), QStringList{"QR CODE:piped"});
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
        // The pipe is fed `length` bytes, the PNG and then zeros, until they end or the reader closes it. What the
        // writer got into the pipe is what the reader took, and at most the pipe's buffer more.
        qint64 written = 0;
        qint64 buffered = 0;
        const PictureSearchResult result = readFromPipe([&](int out) {
            buffered = fcntl(out, F_GETPIPE_SZ);
            QByteArray piece = png + QByteArray((1 << 20) - png.size(), '\0');
            qint64 at = 0; // in the piece
            while (written < c.length)
            {
                const qint64 count = qMin<qint64>(c.length - written, piece.size() - at);
                const ssize_t wrote = write(out, piece.constData() + at, size_t(count));
                if (wrote <= 0)
                    return;
                written += wrote;
                at += wrote;
                if (at == piece.size())
                {
                    piece.fill('\0');
                    at = 0;
                }
            }
        });
        EXPECT_EQ(result.read.refusal, c.refusal);
        EXPECT_FALSE(result.read.tooLarge);
        EXPECT_EQ(result.decoded, !c.decoded.isEmpty());
        EXPECT_EQ(result.read.image.size(), c.decoded.isEmpty() ? QSize(0, 0) : c.decoded);
        EXPECT_GT(buffered, 0);
        EXPECT_LE(written, MIB_256 + 1 + buffered);
    }
    // A file longer than the bound is refused for its size: nothing of it is read.
    const QString path = m_folder.filePath("long.png");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(png), png.size());
        ASSERT_TRUE(file.resize(MIB_256 + 1));
    }
    const int children = lastPictureReaderRun().count;
    const qint64 before = bytesRead();
    ASSERT_GE(before, 0);
    EXPECT_EQ(readPictureAt(path).read.refusal, tooLong);
    // Reading any of it would read a block of 1 MiB.
    EXPECT_LT(bytesRead() - before, qint64(1) << 20);
    EXPECT_EQ(lastPictureReaderRun().count, children);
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
        const PictureSearchResult result = load(c.bytes, "tif");
        const BoundedImage& read = result.read;
        EXPECT_EQ(read.refusal, c.refusal);
        EXPECT_EQ(read.formatNotRead, !c.refusal.isEmpty());
        EXPECT_FALSE(read.tooLarge);
        EXPECT_EQ(result.decoded, !c.decoded.isNull());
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
            const PictureSearchResult result = load(c.bytes, suffix);
            const BoundedImage& read = result.read;
            EXPECT_EQ(read.refusal, QString());
            EXPECT_TRUE(result.decoded);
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
        const PictureSearchResult result = load(c.bytes, c.suffix);
        const BoundedImage& read = result.read;
        EXPECT_EQ(read.refusal, QString());
        EXPECT_FALSE(read.tooLarge);
        EXPECT_EQ(result.decoded, !c.decoded.isEmpty());
        EXPECT_EQ(read.image.isNull(), c.decoded.isEmpty());
        if (!c.decoded.isEmpty())
        {
            EXPECT_EQ(read.image.size(), c.decoded);
            EXPECT_EQ(read.size, c.decoded);
        }
    }
}
