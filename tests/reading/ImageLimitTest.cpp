#include "reading/ImageLimit.h"

#include "tests/support/OversizedImages.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/resource.h>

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

// The chunks of a PNG file after its signature, as an MNG holds them.
QByteArray pngChunks(const QByteArray& png)
{
    return png.mid(8);
}

// MNG chunks that make object 1 of the PNG's chunks: DEFI gives the object's id, not to be shown, abstract, at 0, 0.
QByteArray mngObject(const QByteArray& png)
{
    return pngChunk("DEFI", bigEndian16(1) + QByteArray("\x01\0", 2) + bigEndian32(0) + bigEndian32(0)) +
           pngChunks(png);
}

// An MNG whose 300 x 200 frame shows object 1, made of the PNG's chunks, after the chunks given have changed it.
QByteArray mngChangingObject(const QByteArray& png, const QByteArray& change)
{
    return mngFile({300, 200}, mngObject(png) + change + pngChunk("SHOW", bigEndian16(1)));
}

// An ICNS file as Qt writes it: a table of contents and the PNG entries of the sizes it chooses.
QByteArray qtIcns(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "icns").write(image);
    return bytes;
}

// An ICNS file whose table of contents places an "ic10" entry holding the PNG inside the data of the entry that
// follows the table, where a walk of the entries themselves does not see it. Qt's handler goes by the table.
QByteArray icnsWithTableOfContents(const QByteArray& png)
{
    const QByteArray table =
        "TOC " + bigEndian32(8 + 16) + "junk" + bigEndian32(12) + "ic10" + bigEndian32(8 + png.size());
    const QByteArray junk =
        "junk" + bigEndian32(12 + 8 + png.size()) + QByteArray(4, '\0') + "ic10" + bigEndian32(8 + png.size()) + png;
    return "icns" + bigEndian32(8 + table.size() + junk.size()) + table + junk;
}

// A JPEG 2000 file's signature, file type and header boxes, up to its image header box: height, width, 3
// components of 8 bits, wavelet compression (ISO/IEC 15444-1 I.5).
QByteArray jp2Header(const QSize& size)
{
    auto box = [](const QByteArray& type, const QByteArray& content) {
        QByteArray length(4, '\0');
        qToBigEndian(quint32(8 + content.size()), length.data());
        return length + type + content;
    };
    QByteArray sides(8, '\0');
    qToBigEndian(quint32(size.height()), sides.data());
    qToBigEndian(quint32(size.width()), sides.data() + 4);
    const QByteArray imageHeader = box("ihdr", sides + QByteArray("\0\x03\x07\x07\0\0", 6));
    return QByteArray("\0\0\0\x0cjP  \r\n\x87\n", 12) + box("ftyp", QByteArray("jp2 \0\0\0\0jp2 ", 12)) +
           box("jp2h", imageHeader);
}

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
        return fromData;
    }

    QTemporaryDir m_folder;
};

} // namespace

TEST_F(ImageLimitTest, PicturesThatTheBoundCannotHoldAreRefusedBeforeDecoding)
{
    // Qt's handlers report 1 x 1 (the GIF's frame, the ICO entry's bytes), 16000 x -16000 (the BMP's height as it
    // stands) or nothing (ICNS, MNG) for these, while their decoders hold 1 GB or more.
    QVector<OversizedImage> cases = oversizedImages();
    // A zero screen side takes the frame's edge, as Qt's decoder does; a JPEG 2000 entry's size comes from its
    // image header box; an MNG takes the largest of its frame and its images, and is refused when chunks change an
    // image after its header or the walk of its chunks breaks off.
    cases.append({"GIF: a zero screen with a 16000 x 16000 frame", "gif", gifFile({0, 0}, {0, 0, 16000, 16000}),
                  "The image is too large: 16000 x 16000 pixels"});
    cases.append({"ICNS entry placed by the table of contents", "icns", icnsWithTableOfContents(blackPng(16000, 16000)),
                  "The image is too large: 16000 x 16000 pixels"});
    cases.append({"ICNS entry holding a JPEG 2000 file", "icns", icnsFile("ic09", jp2Header({20000, 12000})),
                  "The image is too large: 20000 x 12000 pixels"});
    const QString mng = "The size of the MNG image cannot be told before it is decoded";
    const QByteArray smallPng = blackPng(300, 200);
    const QByteArray side = bigEndian32(16000);
    cases.append({"MNG: a 16000 x 16000 frame", "mng", mngFile({16000, 16000}, QByteArray()),
                  "The image is too large: 16000 x 16000 pixels"});
    // BASI: width, height, 8-bit RGB, no compression, filter or interlace; the object is filled with one colour.
    cases.append({"MNG: a 16000 x 16000 image of one colour", "mng",
                  mngFile({300, 200}, pngChunk("BASI", side + side + QByteArray("\x08\x02\0\0\0", 5)) +
                                          pngChunk("IEND", QByteArray())),
                  "The image is too large: 16000 x 16000 pixels"});
    // JHDR: width, height, 8-bit colour JPEG, no alpha.
    cases.append({"MNG: a 20000 x 12000 JNG image", "mng",
                  mngFile({300, 200}, pngChunk("JHDR", bigEndian32(20000) + bigEndian32(12000) +
                                                           QByteArray("\x0a\x08\x08\0\0\0\0\0", 8)) +
                                          pngChunk("IEND", QByteArray())),
                  "The image is too large: 20000 x 12000 pixels"});
    // MAGN: objects 1 to 1, replicated 100 times across and down (method, MX, MY, ML, MR, MT, MB, method).
    QByteArray magnify = bigEndian16(1) + bigEndian16(1) + QByteArray(1, '\x01');
    for (int i = 0; i < 6; ++i)
        magnify += bigEndian16(100);
    magnify += QByteArray(1, '\x01');
    cases.append({"MNG: a 160 x 160 image magnified 100 times", "mng",
                  mngChangingObject(blackPng(160, 160), pngChunk("MAGN", magnify)), mng});
    // PAST: into object 1 at 0, 0, object 1 itself, as it is, placed at 16000, 16000 within the bounds 0 to 16000.
    const QByteArray paste = bigEndian16(1) + QByteArray(1, '\0') + bigEndian32(0) + bigEndian32(0) + bigEndian16(1) +
                             QByteArray(3, '\0') + side + side + QByteArray(1, '\0') + bigEndian32(0) + side +
                             bigEndian32(0) + side;
    cases.append(
        {"MNG: an image pasted into another", "mng", mngChangingObject(smallPng, pngChunk("PAST", paste)), mng});
    // DHDR: object 1, a PNG, a block of 16000 x 16000 pixels replaced at 0, 0.
    cases.append({"MNG: an image changed by a Delta-PNG datastream", "mng",
                  mngChangingObject(smallPng, pngChunk("DHDR", bigEndian16(1) + QByteArray("\x01\x04", 2) + side +
                                                                   side + bigEndian32(0) + bigEndian32(0)) +
                                                  pngChunk("IEND", QByteArray())),
                  mng});
    const QByteArray smallMng = mngFile({300, 200}, pngChunks(smallPng));
    cases.append({"MNG cut inside a chunk", "mng", smallMng.left(smallMng.size() - 20), mng});
    cases.append({"MNG without MHDR", "mng", QByteArray("\x8aMNG\r\n\x1a\n", 8) + pngChunks(smallPng), mng});
    const qint64 before = peakMemory();
    for (const OversizedImage& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.bytes.size(), 1 << 20);
        const BoundedImage read = load(c.bytes, c.suffix);
        EXPECT_EQ(read.refusal, c.refusal);
        EXPECT_EQ(read.tooLarge, c.refusal.startsWith("The image is too large"));
        EXPECT_TRUE(read.image.isNull());
    }
    // Refused from the header: the pixels were never decoded.
    EXPECT_LT(peakMemory() - before, qint64(256) << 20);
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
        {"BMP stored top down", "bmp", bmpTopDown({30, 20}, 92 * 20), {30, 20}},
        {"ICO entry holding a PNG", "ico", icoWithPng(png), {300, 200}},
        {"ICNS entry holding a PNG", "icns", icnsFile("ic10", png), {300, 200}},
        {"ICNS as Qt writes it, with a table of contents", "icns", qtIcns({64, 64}), {64, 64}},
        {"ICNS entry placed by the table of contents", "icns", icnsWithTableOfContents(png), {300, 200}},
        {"MNG: a frame with an image of its size", "mng", mngFile({300, 200}, pngChunks(png)), {300, 200}},
        {"MNG: a frame with a smaller image", "mng", mngFile({300, 200}, pngChunks(blackPng(30, 20))), {300, 200}},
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
