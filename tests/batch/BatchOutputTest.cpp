// A thousand rows through each export format and onto the sheets of one PDF; every file checked by an independent
// tool (xmllint, tiffinfo, Ghostscript, qpdf) and symbols decoded back to their rows by zbarimg.
#include "batch/BatchLoops.h"
#include "batch/FileNaming.h"
#include "batch/SheetLayout.h"
#include "model/DataRecord.h"
#include "model/Main.h"
#include "rendering/Export.h"
#include "tests/batch/BatchRunFixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace Batch
{
namespace
{

constexpr int ROWS = 1000;

// The EAN-13 check digit of ISO/IEC 15420 clause 7.9: weights 1 and 3 from the left, ten's complement.
QString withCheckDigit(const QString& twelve)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (twelve[i].digitValue()) * (i % 2 ? 3 : 1);
    return twelve + QString::number((10 - sum % 10) % 10);
}

QString eanData(int row)
{
    return QStringLiteral("%1").arg(400638100000LL + 7919LL * row, 12, 10, QLatin1Char('0'));
}

// 40 characters, as a typical URL label.
QString qrData(int row)
{
    return QStringLiteral("https://example.com/item/%1/abcdef").arg(row, 8, 10, QLatin1Char('0'));
}

// The grid read from a CSV file, as a user's data file would be: columns "data" and "id".
std::shared_ptr<BatchSourceGrid> csvGrid(const QString& dir, QString (*data)(int))
{
    QByteArray csv = "data,id\n";
    for (int i = 0; i < ROWS; ++i)
        csv += data(i).toUtf8() + ",id-" + QByteArray::number(i) + "\n";
    const QString path = dir + "/rows.csv";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(csv);
    file.close();
    return makeGrid(readGridFile(path));
}

QStringList sortedFiles(const QString& dir, const QString& suffix)
{
    QStringList files;
    for (const QString& name : QDir(dir).entryList({"*." + suffix}, QDir::Files, QDir::Name))
        files.append(dir + "/" + name);
    return files;
}

// zbarimg's lines ("EAN-13:...") for the files, in file order; one call for all of them.
QStringList decodeAll(const QStringList& files)
{
    const ToolResult result = runTool("zbarimg", QStringList{"-q"} + files);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    return QString::fromUtf8(result.out).split('\n', Qt::SkipEmptyParts);
}

struct Format
{
    const char* suffix;
    const char* symbology;
    QString (*data)(int);
    const char* symbol; // zbarimg's name of the symbology
};

TEST(BatchOutput, ThousandRowsPerFormatAreValidFiles)
{
    // Names: counter for the raster formats, the data for SVG and PDF, a column for EPS.
    const Format formats[] = {
        {"png", "ean-13", eanData, "EAN-13"},  {"tiff", "ean-13", eanData, "EAN-13"},
        {"svg", "qr-code", qrData, "QR-Code"}, {"eps", "ean-13", eanData, "EAN-13"},
        {"pdf", "qr-code", qrData, "QR-Code"},
    };
    for (const Format& f : formats)
    {
        SCOPED_TRACE(f.suffix);
        QTemporaryDir dir;
        const auto grid = csvGrid(dir.path(), f.data);
        const QString out = dir.path() + "/out";
        const QString pattern = out + "/." + f.suffix;
        const QString suffix = f.suffix;
        if (suffix == "png" || suffix == "tiff")
            makeFileNamesFromCounter(grid, pattern, 0, false);
        else if (suffix == "eps")
            makeFileNamesFromColumn(grid, pattern, "id", false);
        else
            makeFileNamesFromData(grid, pattern, templateOf(f.symbology), "Label", batchFactory(), false);
        ProgressLog log;
        exportToSeparateFiles(templateOf(f.symbology), grid, false, batchFactory(), log.callback());
        EXPECT_EQ(log.errorCount, 0);
        EXPECT_EQ(log.lines.filter(" - EXPORTED TO: ").size(), ROWS);

        const QStringList files = sortedFiles(out, f.suffix);
        ASSERT_EQ(files.size(), ROWS);
        ToolResult check;
        if (suffix == "svg")
            check = runTool("xmllint", QStringList{"--noout"} + files);
        else if (suffix == "tiff")
            check = runTool("tiffinfo", files);
        else if (suffix == "eps")
            check = runTool(
                "gs", QStringList{"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=nullpage"} + files);
        else if (suffix == "pdf")
            // qpdf reads every object of every input while merging and warns (exit code 3) on any damage.
            check = runTool("qpdf",
                            QStringList{"--empty", "--pages"} + files + QStringList{"--", dir.path() + "/merged.pdf"});
        if (suffix != "png")
        {
            EXPECT_EQ(check.exitCode, 0) << check.err.left(2000).toStdString();
            EXPECT_FALSE(check.err.contains("rror")) << check.err.left(2000).toStdString();
        }
        if (suffix == "tiff")
        {
            EXPECT_EQ(QString::fromUtf8(check.out).count("Image Width:"), ROWS);
        }
        if (suffix == "pdf")
        {
            EXPECT_EQ(runTool("qpdf", {"--check", dir.path() + "/merged.pdf"}).exitCode, 0);
        }

        // PNG: every file decoded; TIFF: a sample; the vector formats: a sample rendered by Ghostscript.
        QStringList decodeFiles;
        QList<int> decodeRows;
        const int step = suffix == "png" ? 1 : 97;
        for (int i = 0; i < ROWS; i += step)
        {
            decodeRows.append(i);
            if (suffix == "eps" || suffix == "pdf")
            {
                const QString png = QStringLiteral("%1/render-%2.png").arg(dir.path()).arg(i, 4, 10, QLatin1Char('0'));
                QStringList args{"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-r300", "-o", png};
                if (suffix == "eps")
                    args << "-dEPSCrop";
                const QString source = suffix == "eps" ? QStringLiteral("%1/id-%2.eps").arg(out).arg(i)
                                                       : files[0]; // replaced below for PDF
                args << source;
                if (suffix == "pdf")
                    args.last() = QDir(out).filePath(QString(qrData(i)).replace('/', '_').replace(':', '_') + ".pdf");
                EXPECT_EQ(runTool("gs", args).exitCode, 0);
                decodeFiles.append(png);
            }
            else
            {
                decodeFiles.append(files[i]);
            }
        }
        QStringList expected;
        for (int row : decodeRows)
            expected.append(
                QStringLiteral("%1:%2").arg(f.symbol, f.data == eanData ? withCheckDigit(eanData(row)) : qrData(row)));
        EXPECT_EQ(decodeAll(decodeFiles), expected);
    }
}

TEST(BatchOutput, ThousandRowsOnTheSheetsOfOnePdf)
{
    QTemporaryDir dir;
    const auto grid = csvGrid(dir.path(), qrData);
    // 4 x 5 slots with room for the quiet zones: 50 sheets.
    const QVariantMap sheet{{"sheet-width", 250}, {"sheet-height", 300}, {"columns", 4}, {"rows", 5},
                            {"margin-left", 10},  {"margin-top", 10},    {"gap-h", 8},   {"gap-v", 8}};
    ProgressLog log;
    const QString path = exportToSingleFile(templateOf("qr-code", {{"batch-settings", sheet}}), grid,
                                            dir.path() + "/sheets.pdf", false, batchFactory(), log.callback());
    EXPECT_EQ(log.errorCount, 0);
    EXPECT_EQ(log.lines.filter(" - GENERATED").size(), ROWS);
    const ToolResult check = runTool("qpdf", {"--check", path});
    EXPECT_EQ(check.exitCode, 0) << check.out.left(2000).toStdString();
    const ToolResult info = runTool("pdfinfo", {path});
    EXPECT_TRUE(QString::fromUtf8(info.out).simplified().contains("Pages: 50")) << info.out.toStdString();

    // The first and the last sheet: each slot, cut out of the rendered sheet, decodes to its row.
    auto document = loadSavedBarcode(templateOf("qr-code"), batchFactory());
    ASSERT_TRUE(document->applyData(DataRecord(qrData(0))));
    const QSizeF slot = Rendering::barcodeSize(*document, batchFactory());
    constexpr int DPI = 200;
    const auto px = [](double mm) { return static_cast<int>(mm / 25.4 * DPI); };
    for (int page : {1, 50})
    {
        SCOPED_TRACE(page);
        const QString png = QStringLiteral("%1/page-%2.png").arg(dir.path()).arg(page);
        EXPECT_EQ(runTool("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray",
                                 QStringLiteral("-r%1").arg(DPI), QStringLiteral("-dFirstPage=%1").arg(page),
                                 QStringLiteral("-dLastPage=%1").arg(page), "-o", png, path})
                      .exitCode,
                  0);
        const QImage sheetImage(png);
        ASSERT_FALSE(sheetImage.isNull());
        QStringList crops;
        QStringList expected;
        for (int i = 0; i < 20; ++i)
        {
            // Row by row: slot i is column i mod 4, row i div 4; the crop takes half of each gap around it.
            const double x = 10 + (slot.width() + 8) * (i % 4) - 4;
            const double y = 10 + (slot.height() + 8) * (i / 4) - 4;
            const QString crop =
                QStringLiteral("%1/crop-%2-%3.png").arg(dir.path()).arg(page).arg(i, 2, 10, QLatin1Char('0'));
            ASSERT_TRUE(sheetImage.copy(px(x), px(y), px(slot.width() + 8), px(slot.height() + 8)).save(crop));
            crops.append(crop);
            expected.append("QR-Code:" + qrData((page - 1) * 20 + i));
        }
        EXPECT_EQ(decodeAll(crops), expected);
    }
}

// Where the dark runs of a line of pixels begin, runs being parted by at least `gap` light pixels.
std::vector<int> runStarts(const std::vector<bool>& dark, int gap)
{
    std::vector<int> starts;
    int light = gap;
    for (int i = 0; i < static_cast<int>(dark.size()); ++i)
    {
        if (!dark[static_cast<size_t>(i)])
        {
            ++light;
            continue;
        }
        if (light >= gap)
            starts.push_back(i);
        light = 0;
    }
    return starts;
}

// Label stock is cut to the template's size: the sheets keep its pitch whatever the rows' data does to a barcode's
// own size. The labels' places are read back from the sheet that Ghostscript renders.
TEST(BatchOutput, SheetSlotsHaveTheTemplatesSize)
{
    const QSizeF slot =
        Rendering::barcodeSize(*loadSavedBarcode(templateOf("code-128"), batchFactory()), batchFactory());
    // 2 x 2 labels, margins and gaps of 10 mm, and room at the right for a wider barcode.
    const QVariantMap sheet{{"sheet-width", 10 + 2 * slot.width() + 10 + 60},
                            {"sheet-height", 10 + 2 * slot.height() + 10 + 10},
                            {"columns", 2},
                            {"rows", 2},
                            {"margin-left", 10},
                            {"margin-top", 10},
                            {"gap-h", 10},
                            {"gap-v", 10}};
    const QString longRow = QStringLiteral("D4-%1").arg(QString(24, 'x'));
    struct Case
    {
        const char* name;
        QStringList data;
        /// The rows whose barcode is larger than its label.
        QStringList oversized;
    };
    const Case cases[] = {
        {"barcodes smaller than the template's", {"A1", "B2", "C3", "D4"}, {}},
        {"the last barcode larger than the template's", {"A1", "B2", "C3", longRow}, {longRow}},
    };
    constexpr int DPI = 300;
    const auto mm = [](int pixels) { return pixels * 25.4 / DPI; };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ProgressLog log;
        const QString pdf = exportToSingleFile(templateOf("code-128", {{"batch-settings", sheet}}), dataGrid(c.data),
                                               dir.filePath("labels.pdf"), false, batchFactory(), log.callback());
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_EQ(log.lines.filter(" - GENERATED").size(), c.data.size());
        const QStringList warnings = log.lines.filter("WARNING");
        ASSERT_EQ(warnings.size(), c.oversized.size()) << log.lines.join('\n').toStdString();
        for (int i = 0; i < warnings.size(); ++i)
        {
            // The row's own barcode, measured apart, and the template's.
            auto document = loadSavedBarcode(templateOf("code-128"), batchFactory());
            ASSERT_TRUE(document->applyData(DataRecord(c.oversized[i])));
            EXPECT_EQ(warnings[i],
                      oversizeWarning(c.oversized[i], Rendering::barcodeSize(*document, batchFactory()), slot));
        }

        const QString png = dir.filePath("labels.png");
        ASSERT_EQ(runTool("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray",
                                 QStringLiteral("-r%1").arg(DPI), "-o", png, pdf})
                      .exitCode,
                  0);
        const QImage image = QImage(png).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(image.isNull());
        std::vector<bool> darkColumns(static_cast<size_t>(image.width()), false);
        std::vector<bool> darkRows(static_cast<size_t>(image.height()), false);
        for (int y = 0; y < image.height(); ++y)
        {
            const uchar* line = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x)
            {
                if (line[x] < 128)
                {
                    darkColumns[static_cast<size_t>(x)] = true;
                    darkRows[static_cast<size_t>(y)] = true;
                }
            }
        }
        // Inside a label no light stretch comes near 5 mm; between labels lies the gap of 10 mm.
        const int apart = static_cast<int>(5.0 / 25.4 * DPI);
        const std::vector<int> columns = runStarts(darkColumns, apart);
        const std::vector<int> rows = runStarts(darkRows, apart);
        ASSERT_EQ(columns.size(), 2u);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_NEAR(mm(columns[1] - columns[0]), slot.width() + 10, 0.25);
        EXPECT_NEAR(mm(rows[1] - rows[0]), slot.height() + 10, 0.25);
    }
}

} // namespace
} // namespace Batch
