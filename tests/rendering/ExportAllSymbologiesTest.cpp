// Every format of the default document of every symbology, exported through exportBarcode and judged by
// independent programs: Ghostscript, qpdf, xmllint, tiffinfo, libtiff, Qt's PNG reader, zbarimg and ZXingReader.
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "rendering/BarcodeInfo.h"
#include "rendering/Export.h"
#include "rendering/Units.h"
#include "tests/rendering/RenderingFixtures.h"
#include "tests/support/Readers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <thread>
#include <vector>

namespace
{

const char* const FORMATS[] = {"eps", "pdf", "svg", "png", "tiff", "tif"};

/// What one default document looks like once exported.
struct Document
{
    QString id;
    /// fixedMainText and fixedAddonText: the data as the generator prints it.
    QString printed;
    QString addon;
    QSizeF total;
    QStringList keywords;
};

enum class Reader
{
    Zbar,
    /// ZXingReader with -ispure: the symbols zbarimg does not read (and ZXingReader 1.4 aborts on DataBar Expanded
    /// Stacked without it).
    ZXing,
    None,
};

enum class Cleanup
{
    Keep,
    /// GS1 element strings decode without the brackets around the AIs (ISO/IEC 15424 data transmission).
    StripBrackets,
    /// The NDC hyphens are not encoded.
    StripDashes,
};

struct Expectation
{
    const char* id;
    Reader reader;
    /// The decoded text, %1 the printed data after the cleanup.
    const char* pattern;
    Cleanup cleanup;
    /// The add-on is decoded as a symbol of its own (zbarimg with -Sean5.enable).
    bool addon;
    /// Why a symbology is not decoded.
    const char* reason;
};

// What zbarimg 0.23.92 (-Supca.enable -Supce.enable -Sean2.enable -Sean5.enable) and ZXingReader 1.4 (-ispure)
// decode from the default documents, in factory display order. zbarimg reports Codabar with its start and stop
// characters (D by default), GS1 DataBar with the AI (01) in front of the 14 digits and UPC-E with its number system
// digit (0 by default); ZXingReader prints DataBar Expanded with the AIs in brackets.
constexpr Expectation EXPECTATIONS[] = {
    {"australian-post", Reader::None, "", Cleanup::Keep, false, "no reader of Australia Post 4-state codes"},
    {"aztec-code", Reader::ZXing, "%1", Cleanup::Keep, false, ""},
    {"bc412", Reader::None, "", Cleanup::Keep, false, "no reader of BC412"},
    {"codabar", Reader::Zbar, "D%1D", Cleanup::Keep, false, ""},
    {"code-128", Reader::Zbar, "%1", Cleanup::Keep, false, ""},
    {"code-39", Reader::Zbar, "%1", Cleanup::Keep, false, ""}, // 5
    {"code-93", Reader::Zbar, "%1", Cleanup::Keep, false, ""},
    {"datamatrix", Reader::ZXing, "%1", Cleanup::Keep, false, ""},
    {"databar-expanded", Reader::Zbar, "%1", Cleanup::StripBrackets, false, ""},
    {"databar-expanded-stacked", Reader::ZXing, "%1", Cleanup::Keep, false, ""},
    {"databar-limited", Reader::None, "", Cleanup::Keep, false, "neither reader knows DataBar Limited"}, // 10
    {"databar-omnidirectional", Reader::Zbar, "01%1", Cleanup::Keep, false, ""},
    {"databar-stacked", Reader::Zbar, "01%1", Cleanup::Keep, false, ""},
    {"databar-stacked-omnidirectional", Reader::Zbar, "01%1", Cleanup::Keep, false, ""},
    {"databar-truncated", Reader::Zbar, "01%1", Cleanup::Keep, false, ""},
    {"ean-13", Reader::Zbar, "%1", Cleanup::Keep, true, ""}, // 15
    {"ean-8", Reader::Zbar, "%1", Cleanup::Keep, false, ""},
    {"gs1-128", Reader::Zbar, "%1", Cleanup::StripBrackets, false, ""},
    {"gs1-datamatrix", Reader::ZXing, "%1", Cleanup::StripBrackets, false, ""},
    {"i25", Reader::Zbar, "%1", Cleanup::Keep, false, ""},
    {"isbn-13", Reader::Zbar, "%1", Cleanup::Keep, true, ""}, // 20
    {"itf-14", Reader::Zbar, "%1", Cleanup::Keep, false, ""},
    {"kix", Reader::None, "", Cleanup::Keep, false, "no reader of KIX codes"},
    {"ndc", Reader::Zbar, "%1", Cleanup::StripDashes, false, ""},
    {"onecode", Reader::None, "", Cleanup::Keep, false, "no reader of USPS Intelligent Mail"},
    {"pdf-417", Reader::ZXing, "%1", Cleanup::Keep, false, ""}, // 25
    {"pharmacode", Reader::None, "", Cleanup::Keep, false, "no reader of Pharmacode"},
    {"planet", Reader::None, "", Cleanup::Keep, false, "no reader of PLANET"},
    {"postnet", Reader::None, "", Cleanup::Keep, false, "no reader of POSTNET"},
    {"qr-code", Reader::Zbar, "%1", Cleanup::Keep, false, ""},
    {"qr-epc-code", Reader::Zbar, "%1", Cleanup::Keep, false, ""}, // 30
    {"qr-vcard-code", Reader::Zbar, "%1", Cleanup::Keep, false, ""},
    {"qr-wifi-code", Reader::Zbar, "%1", Cleanup::Keep, false, ""},
    {"royalmail", Reader::None, "", Cleanup::Keep, false, "no reader of Royal Mail 4-state codes"},
    {"upc-a", Reader::Zbar, "%1", Cleanup::Keep, true, ""},
    {"upc-e", Reader::Zbar, "0%1", Cleanup::Keep, false, ""}, // 35
};

const Expectation* expectationOf(const QString& id)
{
    for (const Expectation& e : EXPECTATIONS)
        if (id == QLatin1String(e.id))
            return &e;
    return nullptr;
}

QStringList expectedTexts(const Expectation& e, const Document& document)
{
    QString printed = document.printed;
    if (e.cleanup == Cleanup::StripBrackets)
        printed.remove(QRegularExpression("[()]"));
    else if (e.cleanup == Cleanup::StripDashes)
        printed.remove('-');
    QStringList texts{QString::fromLatin1(e.pattern).arg(printed)};
    if (e.addon)
        texts << document.addon;
    texts.sort();
    return texts;
}

/// Texts per file that zbarimg finds in all the images at once (its XML output names each source).
std::map<QString, QStringList> zbarDecodeFiles(const QString& folder, const QStringList& files)
{
    const Testing::ToolResult result = Testing::runTool(
        "zbarimg",
        QStringList{"-q", "--xml", "-Supca.enable", "-Supce.enable", "-Sean2.enable", "-Sean5.enable"} + files, folder);
    std::map<QString, QStringList> decoded;
    QXmlStreamReader xml(result.out);
    QString source;
    while (!xml.atEnd())
    {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source"))
            source = xml.attributes().value("href").toString();
        else if (xml.name() == QLatin1String("data"))
            decoded[source] << xml.readElementText();
    }
    return decoded;
}

/// Texts per file that ZXingReader finds in pure images, all files in one run (one line per symbol).
std::map<QString, QStringList> zxingDecodeFiles(const QString& folder, const QStringList& files)
{
    const Testing::ToolResult result = Testing::runTool("ZXingReader", QStringList{"-1", "-ispure"} + files, folder);
    std::map<QString, QStringList> decoded;
    const QRegularExpression line("^(\\S+) \\S+ \"(.*)\"$");
    for (const QString& text : QString::fromUtf8(result.out).split('\n', Qt::SkipEmptyParts))
    {
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch())
            decoded[m.captured(1)] << m.captured(2).replace("<LF>", "\n");
    }
    return decoded;
}

/// Decodes each image file with the reader its symbology needs; `idOf` maps a file name to a symbology id.
void expectDecoded(const QString& folder, const QMap<QString, QString>& idOf, const std::map<QString, Document>& docs)
{
    QStringList zbarFiles;
    QStringList zxingFiles;
    for (auto it = idOf.cbegin(); it != idOf.cend(); ++it)
    {
        const Expectation* e = expectationOf(it.value());
        if (e && e->reader == Reader::Zbar)
            zbarFiles << it.key();
        else if (e && e->reader == Reader::ZXing)
            zxingFiles << it.key();
    }
    std::map<QString, QStringList> decoded = zbarDecodeFiles(folder, zbarFiles);
    decoded.merge(zxingDecodeFiles(folder, zxingFiles));
    for (const QString& file : zbarFiles + zxingFiles)
    {
        SCOPED_TRACE(file.toStdString());
        const QString id = idOf.value(file);
        QStringList found = decoded[file];
        found.sort();
        EXPECT_EQ(found.join(" | ").toStdString(),
                  expectedTexts(*expectationOf(id), docs.at(id)).join(" | ").toStdString());
    }
}

class ExportAllSymbologies : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Testing::prepareDocumentRendering();
        s_folder = Testing::scratchDir() + "/all-symbologies";
        QDir().mkpath(s_folder);
        for (const BarcodesLib::Generator& g : Testing::testFactory()->generators())
        {
            const QString id = QString::fromStdString(g.id);
            const auto model = Testing::newDocument(id);
            const BarcodesLib::RenderArea area = areaOf(*model);
            Document document{id,
                              fixedMainText(*model, Testing::testFactory()),
                              fixedAddonText(*model, Testing::testFactory()),
                              Rendering::barcodeSize(*model, Testing::testFactory()),
                              {}};
            for (const Rendering::InfoRow& row : Rendering::barcodeInfo(*model, area))
                document.keywords << row.first + ": " + row.second;
            s_documents[id] = document;
        }
        // One thread per format, each with documents of its own (a document is used by one thread at a time).
        std::vector<std::thread> threads;
        std::vector<QString> errors(std::size(FORMATS));
        for (size_t f = 0; f < std::size(FORMATS); ++f)
            threads.emplace_back([f, &errors] {
                for (const auto& entry : s_documents)
                {
                    try
                    {
                        const auto model = Testing::newDocument(entry.first);
                        const QByteArray bytes = Rendering::exportBarcode(*model, Testing::testFactory(), FORMATS[f]);
                        QFile file(pathOf(entry.first, FORMATS[f]));
                        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                            errors[f] += file.fileName() + " not written\n";
                    }
                    catch (const std::exception& e)
                    {
                        errors[f] += entry.first + "." + FORMATS[f] + ": " + QString::fromUtf8(e.what()) + "\n";
                    }
                }
            });
        for (std::thread& t : threads)
            t.join();
        for (const QString& error : errors)
            s_errors += error;
    }

    static BarcodesLib::RenderArea areaOf(const Model::Main& model)
    {
        const Rendering::BarcodeSizes sizes = Rendering::barcodeSizes(model, Testing::testFactory());
        BarcodesLib::RenderArea area{};
        area.barcode = {0, 0, sizes.barcode.width(), sizes.barcode.height()};
        area.total = {0, 0, sizes.total.width(), sizes.total.height()};
        return area;
    }

    static QString fileOf(const QString& id, const char* format) { return id + "." + format; }
    static QString pathOf(const QString& id, const char* format) { return s_folder + "/" + fileOf(id, format); }

    static QStringList filesOf(const char* format)
    {
        QStringList files;
        for (const auto& entry : s_documents)
            files << fileOf(entry.first, format);
        return files;
    }

    /// The files among `files` that the checker refuses when run on each alone (used after a batch run failed).
    static QStringList refusedOneByOne(const QString& program, const QStringList& args, const QStringList& files)
    {
        QStringList refused;
        for (const QString& file : files)
            if (Testing::runTool(program, args + QStringList{file}, s_folder).exitCode != 0)
                refused << file;
        return refused;
    }

    static QString s_folder;
    static std::map<QString, Document> s_documents;
    static QString s_errors;
};

QString ExportAllSymbologies::s_folder;
std::map<QString, Document> ExportAllSymbologies::s_documents;
QString ExportAllSymbologies::s_errors;

TEST_F(ExportAllSymbologies, EveryFormatOfEveryDocumentIsProduced)
{
    EXPECT_EQ(s_documents.size(), 36u);
    EXPECT_EQ(s_errors.toStdString(), "");
    for (const auto& entry : s_documents)
        for (const char* format : FORMATS)
            EXPECT_GT(QFileInfo(pathOf(entry.first, format)).size(), 0) << fileOf(entry.first, format).toStdString();
    for (const Expectation& e : EXPECTATIONS)
        EXPECT_EQ(s_documents.count(e.id), 1u) << e.id;
}

TEST_F(ExportAllSymbologies, EpsRunsInGhostscript)
{
    const QStringList args{"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage"};
    const QStringList files = filesOf("eps");
    const Testing::ToolResult result = Testing::runTool("gs", args + files, s_folder);
    EXPECT_EQ(result.exitCode, 0) << refusedOneByOne("gs", args, files).join(' ').toStdString()
                                  << result.out.left(2000).toStdString();
}

TEST_F(ExportAllSymbologies, PdfPassesQpdfCheck)
{
    // qpdf checks one file per run: reading every file into one document finds broken cross-reference tables and
    // objects (exit code 3 for a warning), the check of the result decodes every content stream.
    const QStringList files = filesOf("pdf");
    const Testing::ToolResult merged = Testing::runTool(
        "qpdf", QStringList{"--empty", "--pages"} + files + QStringList{"--", "merged.pdf.out"}, s_folder);
    EXPECT_EQ(merged.exitCode, 0) << refusedOneByOne("qpdf", {"--check"}, files).join(' ').toStdString()
                                  << merged.err.toStdString();
    const Testing::ToolResult check = Testing::runTool("qpdf", {"--check", "merged.pdf.out"}, s_folder);
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    EXPECT_TRUE(check.out.contains("No syntax or stream encoding errors found")) << check.out.toStdString();
}

TEST_F(ExportAllSymbologies, SvgIsWellFormedXml)
{
    const Testing::ToolResult result =
        Testing::runTool("xmllint", QStringList{"--noout", "--nonet"} + filesOf("svg"), s_folder);
    EXPECT_EQ(result.exitCode, 0) << result.err.left(2000).toStdString();
}

TEST_F(ExportAllSymbologies, PngReadsBackAtTheDocumentsSizeAndResolution)
{
    for (const auto& [id, document] : s_documents)
    {
        SCOPED_TRACE(id.toStdString());
        const QImage image(pathOf(id, "png"));
        ASSERT_FALSE(image.isNull());
        // 300 dpi: pixels = points x 300 / 72, rounded; 11811 dots per metre = 300 / 0.0254.
        EXPECT_EQ(image.width(), int(Rendering::mmToPt(document.total.width()) * 300 / 72 + 0.5));
        EXPECT_EQ(image.height(), int(Rendering::mmToPt(document.total.height()) * 300 / 72 + 0.5));
        EXPECT_EQ(image.dotsPerMeterX(), 11811);
        EXPECT_EQ(image.text("Description"), document.keywords.join(", "));
    }
}

TEST_F(ExportAllSymbologies, TiffinfoShowsDescriptionResolutionAndDepth)
{
    const Testing::ToolResult result = Testing::runTool("tiffinfo", filesOf("tiff") + filesOf("tif"), s_folder);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // tiffinfo starts each file's report with "File <name>:" when it reads several.
    std::map<QString, QString> reports;
    QString current;
    for (const QString& line : QString::fromUtf8(result.out).split('\n'))
    {
        if (line.startsWith("File ") && line.endsWith(':'))
            current = line.mid(5).chopped(1);
        else
            reports[current] += line.trimmed() + "\n";
    }
    for (const auto& [id, document] : s_documents)
        for (const char* format : {"tiff", "tif"})
        {
            SCOPED_TRACE(fileOf(id, format).toStdString());
            const QString& report = reports[fileOf(id, format)];
            EXPECT_TRUE(report.contains("Resolution: 300, 300 pixels/inch")) << report.toStdString();
            EXPECT_TRUE(report.contains("Compression Scheme: LZW")) << report.toStdString();
            EXPECT_TRUE(report.contains(QStringLiteral("Bits/Sample: %1").arg(QLatin1String(format) == "tif" ? 1 : 8)))
                << report.toStdString();
            EXPECT_TRUE(report.contains("ImageDescription: " + document.keywords.join(", ") + "\n"))
                << report.toStdString();
        }
}

TEST_F(ExportAllSymbologies, TiffPixelsMatchThePng)
{
    for (const auto& entry : s_documents)
    {
        const QString& id = entry.first;
        SCOPED_TRACE(id.toStdString());
        const QImage png = QImage(pathOf(id, "png")).convertToFormat(QImage::Format_ARGB32);
        const QImage colour = Testing::readTiff(pathOf(id, "tiff"));
        const QImage mono = Testing::readTiff(pathOf(id, "tif"));
        ASSERT_FALSE(colour.isNull());
        ASSERT_FALSE(mono.isNull());
        EXPECT_EQ(colour, png);
        ASSERT_EQ(mono.size(), png.size());
        // The default documents are black on white, so the pure pixels of the PNG keep their value; only the grey
        // edges of smoothed texts are thresholded.
        int differing = 0;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x)
            {
                const QRgb p = png.pixel(x, y);
                if (p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255))
                    differing += mono.pixel(x, y) != p;
            }
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(ExportAllSymbologies, PngDecodesToThePrintedData)
{
    QMap<QString, QString> idOf;
    for (const auto& entry : s_documents)
        idOf[fileOf(entry.first, "png")] = entry.first;
    expectDecoded(s_folder, idOf, s_documents);
    for (const Expectation& e : EXPECTATIONS)
    {
        if (e.reader == Reader::None)
        {
            EXPECT_STRNE(e.reason, "") << e.id;
        }
    }
}

TEST_F(ExportAllSymbologies, EpsAndPdfRenderedByGhostscriptDecode)
{
    const char* const SAMPLE[] = {"qr-code", "ean-13", "code-128", "gs1-128", "datamatrix", "pdf-417"};
    QStringList inputs;
    for (const char* format : {"eps", "pdf"})
        for (const char* id : SAMPLE)
            inputs << fileOf(id, format);
    // One Ghostscript run: each EPS (cropped to its bounding box) and each PDF page becomes one numbered image.
    const Testing::ToolResult result =
        Testing::runTool("gs",
                         QStringList{"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pnggray", "-r300",
                                     "-o", "gs-%02d.png"} +
                             inputs,
                         s_folder);
    ASSERT_EQ(result.exitCode, 0) << result.out.toStdString();
    QMap<QString, QString> idOf;
    for (int i = 0; i < inputs.size(); ++i)
        idOf[QStringLiteral("gs-%1.png").arg(i + 1, 2, 10, QLatin1Char('0'))] = SAMPLE[i % std::size(SAMPLE)];
    expectDecoded(s_folder, idOf, s_documents);
}

} // namespace
