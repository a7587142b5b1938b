#include "tests/support/HostilePictures.h"

#include "tests/support/CraftedImages.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <sys/stat.h>

namespace Testing
{

namespace
{

const QByteArray PNG_SIGNATURE = QByteArrayLiteral("\x89PNG\r\n\x1a\n");

// SVG

constexpr int SVG_SIDE = 100;

// An SVG document of 100 x 100 with the XLink namespace that holds the body, after the prolog.
QByteArray svgDocument(const QByteArray& body, const QByteArray& prolog = QByteArray())
{
    return prolog + "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
           QByteArray::number(SVG_SIDE) + "\" height=\"" + QByteArray::number(SVG_SIDE) + "\">" + body + "</svg>";
}

// An <image> that covers the document, of the picture the reference names.
QByteArray svgImage(const QByteArray& href)
{
    return "<image width=\"" + QByteArray::number(SVG_SIDE) + "\" height=\"" + QByteArray::number(SVG_SIDE) +
           "\" xlink:href=\"" + href + "\"/>";
}

// A data: URI of the bytes. Qt's SVG reader decodes what follows "base64," and lets any image plugin read it, whatever
// the media type says.
QByteArray dataUri(const QByteArray& bytes)
{
    return "data:image/png;base64," + bytes.toBase64();
}

// A path as the value of an attribute.
QByteArray attribute(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// A relative path to the file (an absolute path) that reaches it from any folder less than 16 levels deep: up to the
// root, then down. Qt's SVG reader resolves a relative path against the folder of a document it reads from a file, so
// for a document read from /dev/stdin against /dev, else against the working directory.
QByteArray climbingPath(const QString& path)
{
    return QByteArray("../").repeated(16) + attribute(QDir::cleanPath(path).mid(1));
}

// The bytes of the crafted image of that name among hostileImages().
QByteArray crafted(const QVector<CraftedImage>& images, const char* name)
{
    for (const CraftedImage& image : images)
    {
        if (qstrcmp(image.name, name) == 0)
            return image.bytes;
    }
    qFatal("No crafted image is named \"%s\"", name);
    return QByteArray();
}

// A chain of <use> elements, each showing the one before, down to a rectangle: only the last one is drawn, and
// drawing it recurses once for each link.
QByteArray useChain(int links)
{
    QByteArray defs = "<defs><rect id=\"u0\" width=\"1\" height=\"1\"/>";
    defs.reserve(links * 40);
    for (int i = 1; i <= links; ++i)
        defs += "<use id=\"u" + QByteArray::number(i) + "\" xlink:href=\"#u" + QByteArray::number(i - 1) + "\"/>";
    return svgDocument(defs + "</defs><use xlink:href=\"#u" + QByteArray::number(links) + "\"/>");
}

// One internal entity of `length` characters, used `uses` times in a text: each use stays under the parser's bound
// on one entity's expansion, their sum has none.
QByteArray entityExpansion(int length, int uses)
{
    const QByteArray prolog = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY e \"" + QByteArray(length, 'x') + "\">]>";
    QByteArray text;
    text.reserve(uses * 3);
    for (int i = 0; i < uses; ++i)
        text += "&e;";
    return svgDocument("<text y=\"50\">" + text + "</text>", prolog);
}

// `rules` descendant rules (".rN g": a group inside an element of class rN) that match nothing, over `depth` nested
// groups: each group's style is looked up rule by rule, and each rule walks up all the groups above it, so the
// lookups take rules * depth^2 / 2 steps. Qt's SVG reader refuses groups nested much deeper than 2,000.
QByteArray descendantRules(int rules, int depth)
{
    QByteArray style = "<style type=\"text/css\">";
    for (int i = 0; i < rules; ++i)
        style += ".r" + QByteArray::number(i) + " g{fill:red}";
    style += "</style>";
    return svgDocument(style + QByteArray("<g>").repeated(depth) + "<rect width=\"1\" height=\"1\"/>" +
                       QByteArray("</g>").repeated(depth));
}

// An SVG case: the document, written as `fileName`, and the files it names.
HostilePicture svgPicture(const char* name, const QByteArray& document, const QString& fileName,
                          const QVector<NamedFile>& namedFiles = {})
{
    return {name, "svg", document, fileName, namedFiles, QSize(SVG_SIDE, SVG_SIDE)};
}

// A case of a picture that names no files.
HostilePicture picture(const char* name, const char* suffix, const QByteArray& bytes, const QString& fileName,
                       const QSize& declared)
{
    return {name, suffix, bytes, fileName, {}, declared};
}

QVector<HostilePicture> svgPictures(const QString& folder)
{
    const QDir dir(folder);
    const QVector<CraftedImage> images = hostileImages();
    const QByteArray crashingMng = crafted(images, "MNG: a clone of a type that does not exist");
    const QByteArray loopingMng = crafted(images, "MNG: a loop of 2^31 - 1 turns");
    const QByteArray hiddenObjectsMng = crafted(images, "MNG: three hidden 8000 x 8000 objects");
    const QByteArray emptySubBlockGif =
        crafted(images, "GIF: a graphic-control extension whose first sub-block is empty");

    const NamedFile absoluteMng = {dir.absoluteFilePath(QStringLiteral("absolute.mng")), crashingMng};
    const NamedFile relativeMng = {dir.absoluteFilePath(QStringLiteral("relative.mng")), crashingMng};
    const NamedFile climbingMng = {dir.absoluteFilePath(QStringLiteral("climbing.mng")), crashingMng};
    // Qt's SVG reader opens the reference of a file: URL as a path relative to the working directory, "file:" and
    // all; a reader that resolves the URL opens "url.mng" beside the document: both are there.
    const NamedFile urlLiterally = {dir.absoluteFilePath(QStringLiteral("file:url.mng")), crashingMng};
    const NamedFile urlResolved = {dir.absoluteFilePath(QStringLiteral("url.mng")), crashingMng};
    const NamedFile fifo = {dir.absoluteFilePath(QStringLiteral("silent.png")), QByteArray(), true};
    // A style sheet of 4 MiB of white space, which Qt's SVG reader reads whole before it parses it.
    const NamedFile styleSheet = {dir.absoluteFilePath(QStringLiteral("style.css")), QByteArray(4 << 20, ' ')};
    const QByteArray styleSheetPrologue =
        "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/css\" href=\"" + attribute(styleSheet.path) + "\"?>";

    return {
        // Embedded pictures: any image plugin decodes them, past the checks of the formats that are read. The MNG
        // decoder crashes on a clone of a type it does not know, turns a loop 2^31 - 1 times, or keeps three hidden
        // objects of 8000 x 8000 pixels; the GIF decoder takes its canvas from a frame of 16000 x 16000 that follows
        // an extension whose first sub-block is empty.
        svgPicture("SVG: an embedded MNG that crashes its decoder", svgDocument(svgImage(dataUri(crashingMng))),
                   "embedded-crash.svg"),
        svgPicture("SVG: an embedded MNG that loops 2^31 - 1 times", svgDocument(svgImage(dataUri(loopingMng))),
                   "embedded-loop.svg"),
        svgPicture("SVG: an embedded MNG of three hidden 8000 x 8000 objects",
                   svgDocument(svgImage(dataUri(hiddenObjectsMng))), "embedded-objects.svg"),
        svgPicture("SVG: an embedded GIF of 16000 x 16000 behind an empty first sub-block",
                   svgDocument(svgImage(dataUri(emptySubBlockGif))), "embedded-gif.svg"),
        // Named pictures: the reader opens the file and lets any image plugin decode it, here the crashing MNG. The
        // plain relative path names the file in the folder when the document is read from there or from memory; the
        // climbing one names it from anywhere.
        svgPicture("SVG: an image named by its absolute path", svgDocument(svgImage(attribute(absoluteMng.path))),
                   "absolute.svg", {absoluteMng}),
        svgPicture("SVG: an image named by a path relative to the document", svgDocument(svgImage("relative.mng")),
                   "relative.svg", {relativeMng}),
        svgPicture("SVG: an image named by a relative path up to the root and down to the folder",
                   svgDocument(svgImage(climbingPath(climbingMng.path))), "climbing.svg", {climbingMng}),
        svgPicture("SVG: an image named by a file: URL", svgDocument(svgImage("file:url.mng")), "url.svg",
                   {urlLiterally, urlResolved}),
        // The document as its own image, by its absolute path, which the nested readings resolve alike: each
        // reading opens and reads it again, until the stack runs out. It names no other file; a test that hands the
        // document over through a pipe can watch it as a named file.
        svgPicture("SVG: an image that names the document itself",
                   svgDocument(svgImage(attribute(dir.absoluteFilePath(QStringLiteral("self.svg"))))), "self.svg"),
        // Opening a FIFO for reading waits for a writer, and none comes.
        svgPicture("SVG: an image that names a FIFO nobody writes to", svgDocument(svgImage(attribute(fifo.path))),
                   "fifo.svg", {fifo}),
        // A style-sheet processing instruction: the reader opens the file it names and reads it whole.
        svgPicture("SVG: a style sheet read from a file", svgDocument(QByteArray(), styleSheetPrologue),
                   "style-sheet.svg", {styleSheet}),
        // Documents that the SVG reader itself cannot cope with: a recursion as deep as the chain, 800 million
        // characters of text, and style lookups of 1,500 * 2,000^2 / 2 steps.
        svgPicture("SVG: a chain of 80,000 use elements", useChain(80000), "use-chain.svg"),
        svgPicture("SVG: an entity of 4,000 characters used 200,000 times", entityExpansion(4000, 200000),
                   "entities.svg"),
        svgPicture("SVG: 1,500 descendant rules over 2,000 nested groups", descendantRules(1500, 2000),
                   "descendant-rules.svg"),
    };
}

// PNG

constexpr int TEXT_CHUNKS = 50;
// libpng refuses a chunk that decompresses to 8,000,000 bytes or more (PNG_USER_CHUNK_MALLOC_MAX), keyword included.
constexpr int TEXT_LENGTH = 7'990'000;

// A PNG of one black 8-bit grey pixel with the chunks before its data.
QByteArray onePixelPng(const QByteArray& chunks)
{
    // IHDR: 1 x 1, bit depth 8, colour type 0 (grey); the one row is its filter byte and one sample.
    const QByteArray header = bigEndian32(1) + bigEndian32(1) + QByteArray("\x08\0\0\0\0", 5);
    return PNG_SIGNATURE + pngChunk("IHDR", header) + chunks + pngChunk("IDAT", zlibRepeated('\0', 2)) +
           pngChunk("IEND", QByteArray());
}

// Text chunks of one kind, each under a keyword of its own, whose text decompresses to nearly 8 MB of "a": libpng
// keeps each, and Qt's reader copies each twice more as UTF-16. `beforeText` is what follows the keyword's NUL up to
// the compressed text (ISO/IEC 15948 11.3.4.4 zTXt, 11.3.4.5 iTXt).
QByteArray textChunks(const char* type, const QByteArray& beforeText)
{
    const QByteArray text = zlibRepeated('a', TEXT_LENGTH);
    QByteArray chunks;
    for (int i = 0; i < TEXT_CHUNKS; ++i)
        chunks += pngChunk(type, "Comment " + QByteArray::number(i) + '\0' + beforeText + text);
    return chunks;
}

QVector<HostilePicture> pngPictures()
{
    // 14000 x 14000 pixels of 16-bit RGB: 196 megapixels, under the bound, that Qt decodes as 64-bit pixels (1.6 GB).
    constexpr int DEEP_SIDE = 14000;
    const QByteArray deepHeader = bigEndian32(DEEP_SIDE) + bigEndian32(DEEP_SIDE) + QByteArray("\x10\x02\0\0\0", 5);
    const qint64 deepRows = qint64(DEEP_SIDE) * (1 + 6 * qint64(DEEP_SIDE));
    const QByteArray deep = PNG_SIGNATURE + pngChunk("IHDR", deepHeader) +
                            pngChunk("IDAT", zlibRepeated('\0', deepRows)) + pngChunk("IEND", QByteArray());
    return {
        // zTXt: compression method 0. iTXt: compressed (1), method 0, no language tag, no translated keyword.
        picture("PNG: zTXt chunks of 8 MB each", "png", onePixelPng(textChunks("zTXt", QByteArray(1, '\0'))),
                "ztxt.png", QSize(1, 1)),
        picture("PNG: iTXt chunks of 8 MB each", "png", onePixelPng(textChunks("iTXt", QByteArray("\x01\0\0\0", 4))),
                "itxt.png", QSize(1, 1)),
        picture("PNG: 16-bit RGB of 14000 x 14000", "png", deep, "deep.png", QSize(DEEP_SIDE, DEEP_SIDE)),
    };
}

// TIFF

// One entry of a TIFF image file directory that holds a single value (TIFF 6.0 section 2).
struct TiffEntry
{
    quint16 tag;
    quint16 type; // 3 SHORT, 4 LONG
    quint32 value;
};

constexpr quint16 TIFF_SHORT = 3;
constexpr quint16 TIFF_LONG = 4;
// The offset and the byte count of the one strip or tile: the data follows the directory.
constexpr std::array<quint16, 2> TIFF_OFFSET_TAGS = {273 /* StripOffsets */, 324 /* TileOffsets */};
constexpr std::array<quint16, 2> TIFF_COUNT_TAGS = {279 /* StripByteCounts */, 325 /* TileByteCounts */};

// A little-endian TIFF of one directory, with the entries in ascending order of their tags, and the data of its one
// strip or tile right after it.
QByteArray tiffFile(const QVector<TiffEntry>& entries, const QByteArray& data)
{
    const quint32 dataOffset = quint32(8 + 2 + 12 * entries.size() + 4);
    QByteArray file = QByteArray("II*\0", 4) + littleEndian32(8) + littleEndian16(quint16(entries.size()));
    for (const TiffEntry& entry : entries)
    {
        quint32 value = entry.value;
        if (std::find(TIFF_OFFSET_TAGS.begin(), TIFF_OFFSET_TAGS.end(), entry.tag) != TIFF_OFFSET_TAGS.end())
            value = dataOffset;
        if (std::find(TIFF_COUNT_TAGS.begin(), TIFF_COUNT_TAGS.end(), entry.tag) != TIFF_COUNT_TAGS.end())
            value = quint32(data.size());
        // A SHORT sits in the first two bytes of the value field, which little-endian order puts first anyway.
        file += littleEndian16(entry.tag) + littleEndian16(entry.type) + littleEndian32(1) + littleEndian32(value);
    }
    return file + littleEndian32(0) + data;
}

// A 16 x 16 bilevel TIFF of one tile of the size, deflated (compression 8) and whole: Qt's reader allocates a buffer
// of the tile's size and libtiff inflates the tile's zeros into all of it.
QByteArray tiledTiff(quint32 tileWidth, quint32 tileLength)
{
    const qint64 tileBytes = qint64(tileWidth) / 8 * tileLength;
    // ImageWidth, ImageLength, BitsPerSample, Compression (deflate), PhotometricInterpretation (black is zero),
    // SamplesPerPixel, TileWidth, TileLength, TileOffsets, TileByteCounts.
    return tiffFile({{256, TIFF_SHORT, 16},
                     {257, TIFF_SHORT, 16},
                     {258, TIFF_SHORT, 1},
                     {259, TIFF_SHORT, 8},
                     {262, TIFF_SHORT, 1},
                     {277, TIFF_SHORT, 1},
                     {322, TIFF_LONG, tileWidth},
                     {323, TIFF_LONG, tileLength},
                     {324, TIFF_LONG, 0},
                     {325, TIFF_LONG, 0}},
                    zlibRepeated('\0', tileBytes));
}

QVector<HostilePicture> tiffPictures()
{
    // JBIG (ITU-T T.82): a bi-level image header (DL 0, D 0, one plane, XD and YD 2^31 - 1, L0 128, no options) for
    // which libjbig's allocation fails, and libjbig aborts when an allocation fails. The picture is 8-bit RGB: Qt
    // reads that through libtiff's RGBA interface, which decodes whole strips (reading by scanlines refuses JBIG).
    // ImageWidth, ImageLength, BitsPerSample, Compression, PhotometricInterpretation (RGB), StripOffsets,
    // SamplesPerPixel, RowsPerStrip, StripByteCounts.
    const QByteArray header = QByteArray("\0\0\x01\0", 4) + bigEndian32(0x7fffffff) + bigEndian32(0x7fffffff) +
                              bigEndian32(128) + QByteArray("\0\0\0\0", 4);
    const QByteArray jbig = tiffFile({{256, TIFF_SHORT, 16},
                                      {257, TIFF_SHORT, 16},
                                      {258, TIFF_SHORT, 8},
                                      {259, TIFF_SHORT, 34661},
                                      {262, TIFF_SHORT, 2},
                                      {273, TIFF_LONG, 0},
                                      {277, TIFF_SHORT, 3},
                                      {278, TIFF_SHORT, 16},
                                      {279, TIFF_LONG, 0}},
                                     header + QByteArray(16, '\0'));
    return {
        // Tiles of 16777216 x 256 and 92672 x 92672 bits: 512 MiB and 1 GiB.
        picture("TIFF: 16 x 16 in a tile of 16777216 x 256", "tiff", tiledTiff(1 << 24, 256), "wide-tile.tiff",
                QSize(16, 16)),
        picture("TIFF: 16 x 16 in a tile of 92672 x 92672", "tiff", tiledTiff(92672, 92672), "square-tile.tiff",
                QSize(16, 16)),
        picture("TIFF: JBIG compression", "tiff", jbig, "jbig.tiff", QSize(16, 16)),
    };
}

// Bit streams

// Bits as lossless WebP (RFC 9649) and GIF's LZW read them: each value from its least significant bit on, the bytes
// filled from their least significant bit.
class BitWriter
{
public:
    void put(quint32 value, int count)
    {
        m_pending |= quint64(value & ((quint64(1) << count) - 1)) << m_count;
        m_count += count;
        for (; m_count >= 8; m_count -= 8)
        {
            m_bytes += char(m_pending & 0xff);
            m_pending >>= 8;
        }
    }

    /// A Huffman code is read one bit at a time from its most significant bit.
    void putCode(quint32 code, int length)
    {
        quint32 reversed = 0;
        for (int i = 0; i < length; ++i)
            reversed |= ((code >> i) & 1) << (length - 1 - i);
        put(reversed, length);
    }

    /// The bits written, the last byte filled with zeros.
    QByteArray bytes() const { return m_count > 0 ? m_bytes + char(m_pending) : m_bytes; }

private:
    QByteArray m_bytes;
    quint64 m_pending = 0;
    int m_count = 0;
};

// JPEG

QByteArray jpegSegment(quint8 marker, const QByteArray& data)
{
    return QByteArray(1, '\xff') + char(marker) + bigEndian16(quint16(2 + data.size())) + data;
}

// A progressive JPEG's header (ITU T.81 B.2): SOI, a quantization table of ones, the frame of the size with the
// components (ids 1 up, no subsampling, table 0), and a DC Huffman table of one code (0).
QByteArray progressiveJpegHeader(const QSize& size, int components)
{
    QByteArray frame = QByteArray(1, '\x08') + bigEndian16(quint16(size.height())) +
                       bigEndian16(quint16(size.width())) + char(components);
    for (int id = 1; id <= components; ++id)
        frame += QByteArray(1, char(id)) + QByteArray("\x11\0", 2);
    // Class 0 (DC) and table 0, one code of length 1 and none longer, its symbol 0.
    const QByteArray dcTable = QByteArray("\0\x01", 2) + QByteArray(15, '\0') + QByteArray(1, '\0');
    return QByteArray("\xff\xd8", 2) + jpegSegment(0xdb, QByteArray(1, '\0') + QByteArray(64, '\x01')) +
           jpegSegment(0xc2, frame) + jpegSegment(0xc4, dcTable);
}

// The header of a first DC scan of the components (ids 1 up, DC table 0): spectral selection 0 to 0, no
// approximation.
QByteArray dcScan(int components)
{
    QByteArray scan(1, char(components));
    for (int id = 1; id <= components; ++id)
        scan += QByteArray(1, char(id)) + QByteArray(1, '\0');
    return jpegSegment(0xda, scan + QByteArray("\0\0\0", 3));
}

QVector<HostilePicture> jpegPictures()
{
    // 5,000 scans without data, one after the other: libjpeg reads every scan before the first output and walks all
    // of the picture's 1,000,000 blocks in each.
    constexpr int SCANS = 5000;
    const QByteArray manyScans =
        progressiveJpegHeader({8000, 8000}, 1) + dcScan(1).repeated(SCANS) + QByteArray("\xff\xd9", 2);
    // Four components of 14000 x 14000 (CMYK): libjpeg keeps the coefficients of a progressive picture, 1.6 GB
    // here, and Qt's reader adds 784 MB of pixels; one scan without data suffices.
    const QByteArray cmyk = progressiveJpegHeader({14000, 14000}, 4) + dcScan(4) + QByteArray("\xff\xd9", 2);
    return {
        picture("JPEG: progressive with 5,000 empty scans", "jpg", manyScans, "scans.jpg", QSize(8000, 8000)),
        picture("JPEG: progressive CMYK of 14000 x 14000 without data", "jpg", cmyk, "cmyk.jpg", QSize(14000, 14000)),
    };
}

// WebP

// A prefix code of the one symbol 0 (RFC 9649, a simple code length code), read with no bits.
void putSingleSymbolCode(BitWriter& bits)
{
    bits.put(1, 1); // simple
    bits.put(0, 1); // one symbol
    bits.put(0, 1); // of 1 bit
    bits.put(0, 1); // symbol 0
}

// A prefix code of an alphabet in which symbols 0 to 255 each have a code of 8 bits (code s for symbol s) and all
// others none (RFC 9649, a normal code length code): the code-length code holds the one length 8, read with no bits.
void putByteCode(BitWriter& bits, int alphabetSize)
{
    bits.put(0, 1); // normal
    // 12 code-length code lengths, in the order 17, 18, 0, 1, 2, 3, 4, 5, 16, 6, 7, 8: only 8 has a code.
    bits.put(12 - 4, 4);
    for (int i = 0; i < 12; ++i)
        bits.put(i == 11 ? 1 : 0, 3);
    // A larger alphabet (green's, of 280 symbols) stops after 256 lengths: max_symbol = 2 + 254 in 2 + 2 * 3 bits.
    bits.put(alphabetSize > 256 ? 1 : 0, 1);
    if (alphabetSize > 256)
    {
        bits.put(3, 3);
        bits.put(254, 8);
    }
}

// A lossless WebP of 1024 x 1024 whose entropy image (prefix bits 2: 256 x 256 pixels) names a different group of
// prefix codes in each pixel, 65,536 groups: libwebp builds every group's five tables, 398 MB, before any pixel.
QByteArray webpOfManyGroups()
{
    constexpr int SIDE = 1024;
    constexpr int GROUPS = 65536;
    BitWriter bits;
    // Header: signature, width - 1, height - 1, no alpha, version 0.
    bits.put(0x2f, 8);
    bits.put(SIDE - 1, 14);
    bits.put(SIDE - 1, 14);
    bits.put(0, 4);
    bits.put(0, 1); // no transform
    bits.put(0, 1); // no colour cache
    bits.put(1, 1); // an entropy image follows
    bits.put(0, 3); // prefix bits 2 + 0
    // The entropy image: no colour cache, one group of codes (green and red of 8 bits, blue, alpha and distance of
    // none), then its pixels, whose red and green give the group: green i % 256, red i / 256.
    bits.put(0, 1);
    putByteCode(bits, 280);
    putByteCode(bits, 256);
    for (int code = 0; code < 3; ++code)
        putSingleSymbolCode(bits);
    for (int i = 0; i < GROUPS; ++i)
    {
        bits.putCode(quint32(i % 256), 8);
        bits.putCode(quint32(i / 256), 8);
    }
    // The groups, each of five codes of the one symbol 0; the picture's pixels then take no bits.
    for (int i = 0; i < GROUPS * 5; ++i)
        putSingleSymbolCode(bits);
    bits.put(0, 32);
    QByteArray data = bits.bytes();
    if (data.size() % 2)
        data += '\0';
    const QByteArray chunk = "VP8L" + littleEndian32(quint32(data.size())) + data;
    return "RIFF" + littleEndian32(quint32(4 + chunk.size())) + "WEBP" + chunk;
}

// GIF

// LZW codes (GIF89a appendix F) of colour 0 for `pixels` pixels, as Qt's decoder reads them: minimum code size 2,
// a clear code, then each time the code the decoder is about to define, which stands for a run one longer than the
// last, up to code 4095 (a run of 4091), which then repeats. The code size grows from 3 to 12 bits as the table
// fills.
QByteArray lzwRuns(qint64 pixels)
{
    constexpr int CLEAR = 4;
    constexpr int END = 5;
    constexpr int TABLE = 4096;
    BitWriter bits;
    int codeSize = 3;
    int nextCode = CLEAR + 2;
    bits.put(CLEAR, codeSize);
    bits.put(0, codeSize);
    for (qint64 done = 1; done < pixels;)
    {
        const int code = qMin(nextCode, TABLE - 1);
        bits.put(quint32(code), codeSize);
        done += code - CLEAR;
        if (nextCode < TABLE)
        {
            ++nextCode;
            if (nextCode >= 1 << codeSize && codeSize < 12)
                ++codeSize;
        }
    }
    bits.put(END, codeSize);
    const QByteArray codes = bits.bytes();
    // Minimum code size, the codes in sub-blocks of 255 bytes, an empty sub-block.
    QByteArray data(1, '\x02');
    data.reserve(codes.size() + codes.size() / 255 + 4);
    for (int at = 0; at < codes.size(); at += 255)
    {
        const QByteArray block = codes.mid(at, 255);
        data += char(block.size()) + block;
    }
    return data + '\0';
}

// A GIF of a 100 x 100 screen (global table of black and white) whose first frame of 65535 x 65535 has all its 4.3
// billion pixels: Qt's decoder spends a step on each, though only those on the screen are kept.
QByteArray gifOfHugeFrame()
{
    constexpr quint16 FRAME = 65535;
    return QByteArray("GIF89a") + littleEndian16(100) + littleEndian16(100) + QByteArray("\x80\0\0", 3) +
           QByteArray("\0\0\0\xff\xff\xff", 6) + QByteArray(",") + littleEndian16(0) + littleEndian16(0) +
           littleEndian16(FRAME) + littleEndian16(FRAME) + QByteArray(1, '\0') + lzwRuns(qint64(FRAME) * FRAME) +
           QByteArray(";");
}

} // namespace

QVector<HostilePicture> hostilePictures(const QString& folder)
{
    return svgPictures(folder) + pngPictures() + tiffPictures() + jpegPictures() +
           QVector<HostilePicture>{
               picture("WebP: lossless with 65,536 groups of prefix codes", "webp", webpOfManyGroups(), "groups.webp",
                       QSize(1024, 1024)),
               picture("GIF: a 100 x 100 screen whose first frame is 65535 x 65535", "gif", gifOfHugeFrame(),
                       "huge-frame.gif", QSize(100, 100)),
           };
}

bool writeHostilePicture(const HostilePicture& picture, const QString& path)
{
    const auto write = [](const QString& to, const QByteArray& bytes) {
        QFile file(to);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    };
    for (const NamedFile& named : picture.namedFiles)
    {
        QFile::remove(named.path);
        const bool made = named.fifo ? mkfifo(QFile::encodeName(named.path).constData(), 0600) == 0
                                     : write(named.path, named.bytes);
        if (!made)
            return false;
    }
    return write(path, picture.bytes);
}

QStringList namedPaths(const HostilePicture& picture)
{
    QStringList paths;
    for (const NamedFile& named : picture.namedFiles)
        paths.append(named.path);
    return paths;
}

} // namespace Testing
