// Exported files held against files written by an earlier build: SVG and EPS byte for byte, PNG pixel for pixel
// (with its size, resolution and description). Faster writers and painters must not change what a user gets.
// To write the reference files anew (only after a deliberate change of the output), run the test with
// TESSARA_WRITE_EXPORT_FIXTURES set to the folder tests/data/rendering/exports.
#include "model/DataRecord.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "model/elements/Color.h"
#include "model/elements/Marks.h"
#include "model/elements/TextBlocks.h"
#include "rendering/Export.h"
#include "rendering/TextLayout.h"
#include "tests/rendering/RenderingFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using Model::Elements::TextBlocks;

TextBlocks::Text caption(const QString& text, const QString& family, int alignment)
{
    TextBlocks::Text block;
    block.text = text;
    block.fontFamily = family;
    block.fontStyle = QStringLiteral("Regular");
    block.anchor = 1;
    block.alignment = alignment;
    block.offsetV = 4;
    return block;
}

void addonAndCaption(Model::Main& model)
{
    model.get_texts()->resetTexts({caption(QStringLiteral("Lot {data}"), QStringLiteral("Liberation Sans"), 1)});
}

void spotColoursAndMarks(Model::Main& model)
{
    model.get_colorFront()->setCmyk(0.1, 0.9, 0.8, 0.2, 1);
    model.get_colorFront()->set_spot(QStringLiteral("Brand Red"), true);
    model.get_colorBack()->setCmyk(0, 0, 0.2, 0, 1);
    model.get_colorBack()->set_spot(QStringLiteral("Cream (paper)"), true);
    const auto marks = model.get_marks(true);
    marks->set_border(true, true);
    marks->set_borderWidth(0.4, true);
    marks->set_cropMarks(true, true);
}

void underlinedWrappedCaption(Model::Main& model)
{
    TextBlocks::Text block =
        caption(QStringLiteral("Underlined and wrapped: {data} in a narrow box"), QStringLiteral("DejaVu Serif"), 2);
    block.underline = true;
    block.lineMode = 2;
    block.width = 30;
    block.fontSize = 9;
    TextBlocks::Text second = caption(QStringLiteral("Größe 1€\nzweite Zeile"), QStringLiteral("DejaVu Sans"), 0);
    second.lineMode = 1;
    second.anchor = 0;
    second.offsetV = -30;
    model.get_texts()->resetTexts({block, second});
}

void transparentLargeAt600Dpi(Model::Main& model)
{
    model.get_colorBack()->setRgb(1, 1, 1, 0);
    model.get_colorFront()->setRgb(0.1, 0.2, 0.5, 0.8);
    model.set_dpi(600, true);
    model.set_scale(1.7, true);
}

void scaledAt150Dpi(Model::Main& model)
{
    model.set_dpi(150, true);
    model.set_scale(0.8, true);
}

struct Case
{
    const char* name;
    const char* symbology;
    const char* data;
    const char* addon;
    std::function<void(Model::Main&)> change;
};

// Text-bearing linear symbols in several fonts, sizes and colours, and two-dimensional ones for the module paths.
const Case CASES[] = {
    {"ean-13", "ean-13", "4006381333931", "", {}},
    {"ean-13-addon-caption", "ean-13", "9780201379624", "12345", addonAndCaption},
    {"ean-13-150dpi", "ean-13", "5901234123457", "", scaledAt150Dpi},
    {"ean-8-spot-marks", "ean-8", "9638507", "", spotColoursAndMarks},
    {"upc-a", "upc-a", "03600029145", "", {}},
    {"upc-e", "upc-e", "0425261", "", {}},
    {"isbn-13", "isbn-13", "978-3-16-148410-0", "", {}},
    {"code-128-captions", "code-128", "Tessara-0042", "", underlinedWrappedCaption},
    {"code-39-600dpi-transparent", "code-39", "TESSARA 42", "", transparentLargeAt600Dpi},
    {"itf-14", "itf-14", "1540014128876", "", {}},
    {"qr-code", "qr-code", "https://example.com/item/00000042/abcdef", "", {}},
    {"qr-code-caption", "qr-code", "Tessara", "", addonAndCaption},
    {"datamatrix-spot-marks", "datamatrix", "Tessara 0042", "", spotColoursAndMarks},
};

const char* const FORMATS[] = {"svg", "eps", "png"};

QString fixtureFolder()
{
    return QStringLiteral(TESSARA_RENDERING_TEST_DATA "/exports");
}

QByteArray exportCase(const Case& c, const char* format)
{
    const auto model = Testing::newDocument(QString::fromLatin1(c.symbology));
    const DataRecord record(QString::fromUtf8(c.data), QString::fromLatin1(c.addon));
    model->applyData(record);
    model->set_textVariables(record.variables, true);
    if (c.change)
        c.change(*model);
    return Rendering::exportBarcode(*model, Testing::testFactory(), QString::fromLatin1(format));
}

QByteArray readFixture(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

/// The PNG's pixels as ARGB32, with what the file states besides them.
struct Picture
{
    QImage pixels;
    QString description;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
};

Picture readPng(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "png");
    Picture picture;
    picture.description = reader.text(QStringLiteral("Description"));
    const QImage image = reader.read();
    picture.pixels = image.convertToFormat(QImage::Format_ARGB32);
    picture.dotsPerMeterX = image.dotsPerMeterX();
    picture.dotsPerMeterY = image.dotsPerMeterY();
    return picture;
}

/// The first differing pixel, for the failure message.
QString firstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return QStringLiteral("size %1x%2 against %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    int count = 0;
    QString first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
            {
                if (count++ == 0)
                    first = QStringLiteral("(%1, %2): %3 against %4")
                                .arg(x)
                                .arg(y)
                                .arg(a.pixel(x, y), 8, 16, QLatin1Char('0'))
                                .arg(b.pixel(x, y), 8, 16, QLatin1Char('0'));
            }
    return QStringLiteral("%1 pixels differ, first at %2").arg(count).arg(first);
}

bool writeFixtures()
{
    return !qEnvironmentVariableIsEmpty("TESSARA_WRITE_EXPORT_FIXTURES");
}

/// Checks an export of the case against its reference file (or writes that file).
void checkAgainstReference(const Case& c, const char* format, const QString& folder)
{
    SCOPED_TRACE(std::string(c.name) + "." + format);
    const QByteArray bytes = exportCase(c, format);
    const QString path = QStringLiteral("%1/%2.%3").arg(folder, QLatin1String(c.name), QLatin1String(format));
    if (writeFixtures())
    {
        QDir().mkpath(folder);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
        return;
    }
    const QByteArray expected = readFixture(path);
    ASSERT_FALSE(expected.isEmpty()) << "missing reference file " << path.toStdString();
    if (QLatin1String(format) != QLatin1String("png"))
    {
        EXPECT_TRUE(bytes == expected) << "differs from " << path.toStdString();
        return;
    }
    const Picture actual = readPng(bytes);
    const Picture reference = readPng(expected);
    ASSERT_FALSE(actual.pixels.isNull());
    EXPECT_EQ(actual.description, reference.description);
    EXPECT_EQ(actual.dotsPerMeterX, reference.dotsPerMeterX);
    EXPECT_EQ(actual.dotsPerMeterY, reference.dotsPerMeterY);
    EXPECT_TRUE(actual.pixels == reference.pixels) << firstDifference(actual.pixels, reference.pixels).toStdString();
}

} // namespace

TEST(ExportFixtures, FilesMatchTheReferenceFiles)
{
    Testing::prepareDocumentRendering();
    const QString folder = writeFixtures() ? qEnvironmentVariable("TESSARA_WRITE_EXPORT_FIXTURES") : fixtureFolder();
    for (const Case& c : CASES)
        for (const char* format : FORMATS)
            checkAgainstReference(c, format, folder);
}

TEST(ExportFixtures, KeptFontsAndLayoutsGiveTheSameFiles)
{
    if (writeFixtures())
        GTEST_SKIP() << "writing the reference files";
    Testing::prepareDocumentRendering();
    // Once to fill the fonts, glyph outlines and layouts kept by the process and this thread, then backwards, so
    // that every case meets what the others left behind.
    for (const Case& c : CASES)
        exportCase(c, "svg");
    const int count = sizeof(CASES) / sizeof(CASES[0]);
    for (int i = count - 1; i >= 0; --i)
        for (int f = 2; f >= 0; --f)
            checkAgainstReference(CASES[i], FORMATS[f], fixtureFolder());
}

TEST(ExportFixtures, BatchRowsInSequenceEqualFreshExports)
{
    Testing::prepareDocumentRendering();
    // Consecutive numbers, as a batch draws them: the first digit and the left half repeat, the right half changes.
    const char* const rows[] = {"400638133393", "400638133394", "400638133395", "400638133396",
                                "400638199990", "590123412345", "400638133394"};
    for (const char* format : {"svg", "eps"})
    {
        std::vector<QByteArray> inSequence;
        for (const char* row : rows)
        {
            inSequence.push_back(exportCase({row, "ean-13", row, "", {}}, format));
            ASSERT_GT(inSequence.back().size(), 1000) << row << "." << format;
        }
        for (size_t i = 0; i < inSequence.size(); ++i)
        {
            SCOPED_TRACE(std::string(rows[i]) + "." + format);
            // A change of the installed fonts forgets every kept answer and layout.
            Rendering::fontsChanged();
            EXPECT_TRUE(exportCase({rows[i], "ean-13", rows[i], "", {}}, format) == inSequence[i]);
        }
    }
}
