// A libFuzzer target for the reading of pictures with the size bound (scripts/fuzz-images builds and runs it under
// AddressSanitizer and UndefinedBehaviorSanitizer, with a bound of a few megapixels). Each input goes through the
// walks of the headers and, where they let it through, the decoding the picture reader does, both in this process
// (the program runs the decoding in a child held to limits; here libFuzzer's limits stand in for them). The run
// stops on any memory or undefined-behaviour fault, on a picture decoded larger than the size its headers gave or
// than the bound, and on an allocation far beyond the bound (libFuzzer's -malloc_limit_mb). With
// FUZZ_WRITE_SEEDS=<folder> it writes its seed pictures there and ends: a picture in every format read, documents
// and TIFF compressions of every kind, and the crafted files of the tests.
#include "reading/ImageLimit.h"
#include "reading/PictureReader.h"

#include "tests/support/CraftedImages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tiffio.h>
#include <vector>

namespace
{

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

// The layouts of the TIFF seeds' samples, each the one its compression takes.
enum class TiffPixels
{
    Bilevel, // 1 bit, 0 is white: CCITT and JBIG code nothing else
    Gray,    // 8 bits
    Rgb,     // 8 bits each
    YCbCr,   // RGB given, stored as subsampled YCbCr by the JPEG codec
    LogLuv,  // CIE XYZ floats, stored as log luminance and chroma
};

struct TiffSeed
{
    const char* name;
    quint16 compression;
    TiffPixels pixels;
    quint16 predictor;
};

// Every compression libtiff 4.5 both reads and writes, by the values of its tiff.h, with the layout each writes.
constexpr std::array<TiffSeed, 18> TIFF_SEEDS = {{
    {"none", COMPRESSION_NONE, TiffPixels::Rgb, PREDICTOR_NONE},
    {"ccitt-rle", COMPRESSION_CCITTRLE, TiffPixels::Bilevel, PREDICTOR_NONE},
    {"ccitt-rlew", COMPRESSION_CCITTRLEW, TiffPixels::Bilevel, PREDICTOR_NONE},
    {"ccitt-g3", COMPRESSION_CCITTFAX3, TiffPixels::Bilevel, PREDICTOR_NONE},
    {"ccitt-g4", COMPRESSION_CCITTFAX4, TiffPixels::Bilevel, PREDICTOR_NONE},
    // 5
    {"lzw", COMPRESSION_LZW, TiffPixels::Rgb, PREDICTOR_HORIZONTAL},
    {"jpeg", COMPRESSION_JPEG, TiffPixels::YCbCr, PREDICTOR_NONE},
    {"adobe-deflate", COMPRESSION_ADOBE_DEFLATE, TiffPixels::Rgb, PREDICTOR_HORIZONTAL},
    {"deflate", COMPRESSION_DEFLATE, TiffPixels::Gray, PREDICTOR_NONE},
    {"packbits", COMPRESSION_PACKBITS, TiffPixels::Gray, PREDICTOR_NONE},
    // 10
    {"jbig", COMPRESSION_JBIG, TiffPixels::Bilevel, PREDICTOR_NONE},
    {"lzma", COMPRESSION_LZMA, TiffPixels::Rgb, PREDICTOR_NONE},
    {"zstd", COMPRESSION_ZSTD, TiffPixels::Rgb, PREDICTOR_NONE},
    {"webp", COMPRESSION_WEBP, TiffPixels::Rgb, PREDICTOR_NONE},
    {"sgilog", COMPRESSION_SGILOG, TiffPixels::LogLuv, PREDICTOR_NONE},
    // 15
    {"sgilog24", COMPRESSION_SGILOG24, TiffPixels::LogLuv, PREDICTOR_NONE},
    {"pixarlog", COMPRESSION_PIXARLOG, TiffPixels::Rgb, PREDICTOR_NONE},
    {"lerc", COMPRESSION_LERC, TiffPixels::Gray, PREDICTOR_NONE},
}};

// The tags of a TIFF seed's samples and their layout for the picture; the strip's bytes in that layout.
QByteArray tiffSamples(TIFF* tiff, TiffPixels pixels, const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    QByteArray samples;
    switch (pixels)
    {
    case TiffPixels::Bilevel: {
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        const int rowBytes = (picture.width() + 7) / 8;
        samples.fill('\0', rowBytes * picture.height());
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) < 128)
                    samples[y * rowBytes + x / 8] = char(samples[y * rowBytes + x / 8] | (0x80 >> (x % 8)));
        return samples;
    }
    case TiffPixels::Gray: {
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < gray.height(); ++y)
            samples.append(reinterpret_cast<const char*>(gray.constScanLine(y)), gray.width());
        return samples;
    }
    case TiffPixels::LogLuv: {
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 32);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_LOGLUV);
        TIFFSetField(tiff, TIFFTAG_SGILOGDATAFMT, SGILOGDATAFMT_FLOAT);
        for (int y = 0; y < rgb.height(); ++y)
        {
            for (int x = 0; x < rgb.width(); ++x)
            {
                // Grey in XYZ: the D65 white point scaled by the pixel's lightness.
                const float level = float(qGray(rgb.pixel(x, y))) / 255.0f;
                for (const float white : {0.9505f, 1.0f, 1.089f})
                {
                    const float value = level * white;
                    samples.append(reinterpret_cast<const char*>(&value), sizeof value);
                }
            }
        }
        return samples;
    }
    case TiffPixels::YCbCr:
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
        TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        break;
    case TiffPixels::Rgb:
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        break;
    }
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    for (int y = 0; y < rgb.height(); ++y)
        samples.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    return samples;
}

// A TIFF of the picture in one strip, written by libtiff with the seed's compression.
void writeTiffSeed(const QDir& folder, const TiffSeed& seed, const QImage& picture)
{
    const QString path = folder.filePath(QStringLiteral("compression-%1.tiff").arg(QLatin1String(seed.name)));
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, picture.width());
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, picture.height());
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, picture.height());
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, seed.compression);
    if (seed.predictor != PREDICTOR_NONE)
        TIFFSetField(tiff, TIFFTAG_PREDICTOR, seed.predictor);
    QByteArray samples = tiffSamples(tiff, seed.pixels, picture);
    const bool written = TIFFWriteEncodedStrip(tiff, 0, samples.data(), samples.size()) >= 0;
    TIFFClose(tiff);
    if (!written)
        std::fprintf(stderr, "libtiff could not write %s\n", qPrintable(path));
}

// One entry of a TIFF directory whose value fits in its four bytes: a SHORT or a LONG.
struct TiffEntry
{
    quint16 tag;
    quint16 type; // 3: SHORT, 4: LONG
    quint32 value;
};

// A little-endian TIFF of one strip, made byte by byte (TIFF 6.0 section 2): the header, the strip at offset 8 and
// the directory after it. `entries` join the strip's own and all are sorted by tag, as readers expect. BitsPerSample
// is given once for all samples, which libtiff takes.
QByteArray handMadeTiff(const QSize& size, int bitsPerSample, int samplesPerPixel, quint16 compression,
                        quint16 photometric, const QByteArray& strip, std::vector<TiffEntry> entries = {})
{
    constexpr quint32 STRIP_AT = 8;
    const int stripBytes = strip.size() + strip.size() % 2; // the directory starts on a word boundary
    entries.insert(entries.end(), {{256, 4, quint32(size.width())},
                                   {257, 4, quint32(size.height())},
                                   {258, 3, quint32(bitsPerSample)},
                                   {259, 3, compression},
                                   {262, 3, photometric},
                                   {273, 4, STRIP_AT},
                                   {277, 3, quint32(samplesPerPixel)},
                                   {278, 4, quint32(size.height())},
                                   {279, 4, quint32(strip.size())}});
    std::sort(entries.begin(), entries.end(), [](const TiffEntry& a, const TiffEntry& b) { return a.tag < b.tag; });
    QByteArray bytes = QByteArray("II*\0", 4) + Testing::littleEndian32(STRIP_AT + quint32(stripBytes)) + strip;
    bytes.append(stripBytes - strip.size(), '\0');
    bytes += Testing::littleEndian16(quint16(entries.size()));
    for (const TiffEntry& entry : entries)
    {
        const QByteArray value = entry.type == 3 ? Testing::littleEndian16(quint16(entry.value)) + QByteArray(2, '\0')
                                                 : Testing::littleEndian32(entry.value);
        bytes += Testing::littleEndian16(entry.tag) + Testing::littleEndian16(entry.type) + Testing::littleEndian32(1) +
                 value;
    }
    return bytes + Testing::littleEndian32(0);
}

// The compressions libtiff reads but does not write, made by hand: old-style JPEG, NeXT and ThunderScan.
void writeHandMadeTiffSeeds(const QDir& folder, const QImage& picture)
{
    // Old-style JPEG as most such files have it: the strip is a whole JPEG stream, which the JPEGInterchangeFormat
    // tags (513, 514) point at as well; JPEGProc (512) 1 is baseline. In YCbCr, which Qt's reader decodes (through
    // libtiff's RGBA reading; a grey one it does not).
    const QByteArray jpeg = encoded(picture, "jpeg");
    writeSeed(folder, "compression-old-jpeg.tiff",
              handMadeTiff(picture.size(), 8, 3, COMPRESSION_OJPEG, PHOTOMETRIC_YCBCR, jpeg,
                           {{512, 3, 1}, {513, 4, 8}, {514, 4, quint32(jpeg.size())}}));
    // NeXT's 2-bit scheme (libtiff tif_next.c), one code a row: 0x00 a literal row; 0x40 a literal span at a 16-bit
    // byte offset with a 16-bit byte count; any other byte starts runs, each byte a grey in its top two bits and a
    // count of pixels in the rest. 8 pixels of 2 bits: 2 bytes a row.
    const QByteArray next = QByteArrayLiteral("\x00\xff\xff"
                                              "\x00\x1b\xe4"
                                              "\x40\x00\x01\x00\x01\x0f"
                                              "\x83\xc5");
    writeSeed(folder, "compression-next.tiff",
              handMadeTiff(QSize(8, 4), 2, 1, COMPRESSION_NEXT, PHOTOMETRIC_MINISBLACK, next));
    // ThunderScan's 4-bit scheme (libtiff tif_thunder.c), by the top two bits of each byte: 0xc0 a raw pixel in the
    // low four bits, 0x00 a run of the last pixel, 0x40 three 2-bit deltas (2: no pixel) and 0x80 two 3-bit deltas
    // (4: no pixel). Each row holds exactly its 8 pixels, as the decoder checks, and ends on a pixel of its own: a
    // run that fills a row is counted but not stored.
    const QByteArray thunder = QByteArrayLiteral("\xcf\x06\xcf"
                                                 "\xc0\x03\xc8\x02\xc8"
                                                 "\xc4\x49\x49\x49\x01"
                                                 "\xc7\x8b\x9a\x8b\x01");
    writeSeed(folder, "compression-thunderscan.tiff",
              handMadeTiff(QSize(8, 4), 4, 1, COMPRESSION_THUNDERSCAN, PHOTOMETRIC_MINISBLACK, thunder));
}

// SVG documents that reach past drawing shapes: pictures inside (from a data: URI, a path, a file: URL), a style
// sheet instruction, a chain of uses, internal entities, CSS, and sizes in units. %1 stands for a data: URI of a
// small PNG and %2 for the absolute path of the PNG seed; "picture.png" is that seed from the folder the run is in.
struct SvgSeed
{
    const char* name;
    const char* document;
};

constexpr std::array<SvgSeed, 7> SVG_SEEDS = {{
    // Qt 5.15 reads an image's xlink:href only; the SVG 2 href is there for readers that take it.
    {"image-data-uri",
     "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
     "width=\"48\" height=\"32\"><image x=\"4\" y=\"4\" width=\"16\" height=\"16\" xlink:href=\"%1\"/>"
     "<image x=\"24\" y=\"4\" width=\"16\" height=\"16\" href=\"%1\"/></svg>"},
    {"image-path",
     "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
     "width=\"48\" height=\"32\"><image width=\"24\" height=\"16\" xlink:href=\"%2\"/>"
     "<image x=\"24\" width=\"24\" height=\"16\" xlink:href=\"picture.png\"/>"
     "<image y=\"16\" width=\"24\" height=\"16\" href=\"%2\"/></svg>"},
    {"image-file-url",
     "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
     "width=\"48\" height=\"32\"><image width=\"48\" height=\"32\" xlink:href=\"file://%2\"/>"
     "<image x=\"24\" width=\"8\" height=\"8\" xlink:href=\"file:picture.png\"/></svg>"},
    {"stylesheet", "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/css\" href=\"picture.css\"?>"
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"32\"><rect class=\"a\" width=\"8\" "
                   "height=\"8\"/></svg>"},
    {"use-chain",
     "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
     "width=\"48\" height=\"32\"><defs><rect id=\"a\" width=\"4\" height=\"4\"/>"
     "<g id=\"b\"><use href=\"#a\"/><use href=\"#a\" x=\"6\"/></g>"
     "<g id=\"c\"><use xlink:href=\"#b\"/><use xlink:href=\"#b\" y=\"6\"/></g>"
     "<use id=\"d\" href=\"#c\" transform=\"scale(2)\"/></defs>"
     "<use href=\"#d\"/><use href=\"#d\" x=\"24\"/></svg>"},
    {"entities", "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY r \"<rect width='4' height='4'/>\">"
                 "<!ENTITY g \"<g transform='translate(5,0)'>&r;&r;</g>\"><!ENTITY w \"48\">]>"
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"&w;\" height=\"32\">&r;&g;&g;<g "
                 "transform=\"translate(0,8)\">&g;&g;&g;</g></svg>"},
    {"style-units",
     "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48mm\" height=\"24pt\" "
     "viewBox=\"0 0 48 32\"><style>rect { fill: #000 } .a { stroke: red; stroke-width: 2 } #b { opacity: .5 } "
     "g > rect:first-child { fill: blue }</style><g><rect id=\"b\" class=\"a\" x=\"8\" y=\"8\" width=\"16\" "
     "height=\"50%\"/><rect x=\"30\" width=\"10%\" height=\"4mm\"/></g></svg>"},
}};

// Small pictures in every format read, the crafted files, SVG documents that load other things, and a TIFF for
// every compression.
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
    const QString dataUri =
        QStringLiteral("data:image/png;base64,") + QString::fromLatin1(encoded(picture.scaled(8, 8), "png").toBase64());
    for (const SvgSeed& seed : SVG_SEEDS)
    {
        const QString document = QString::fromLatin1(seed.document)
                                     .replace(QLatin1String("%1"), dataUri)
                                     .replace(QLatin1String("%2"), folder.absoluteFilePath("picture.png"));
        writeSeed(folder, QStringLiteral("%1.svg").arg(QLatin1String(seed.name)), document.toUtf8());
    }
    // Small enough that every codec's strip is a few hundred bytes; 16 rows are whole JPEG blocks.
    const QImage tiffPicture = picture.copy(0, 0, 32, 16);
    for (const TiffSeed& seed : TIFF_SEEDS)
        writeTiffSeed(folder, seed, tiffPicture);
    writeHandMadeTiffSeeds(folder, tiffPicture);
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
    const PictureHeaders headers = readPictureHeaders(bytes);
    if (headers.format && headers.verdict.refusal.isEmpty())
        check(decodePicture(bytes, headers, nullptr), "decoding");
    return 0;
}
