#include "rendering/SerializerSVG.h"

#include "rendering/NumberFormat.h"
#include "rendering/Units.h"
#include "tests/rendering/RenderingFixtures.h"

#include <QCoreApplication>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{

QString svg(const SerializerColors& colors, const DrawCommandList& list, double w, double h)
{
    SerializerSVG serializer(colors);
    serializer.beginPage(w, h);
    serializer.draw(list, 0, 0);
    return QString::fromUtf8(serializer.document());
}

} // namespace

TEST(SerializerSVG, DocumentText)
{
    // 10 x 20 mm: 28.346457 pt x 0.0352778 = 1.000001 cm, written with six significant digits.
    QCoreApplication::setApplicationVersion("2.6.4");
    const QString text =
        svg(Testing::rgbBlackOnWhite(), Testing::barFixture(), Rendering::mmToPt(10), Rendering::mmToPt(20));
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1 Tiny//EN\" "
                    "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11-tiny.dtd\">\n"
                    "<!-- Generator: Lumenta Tessara 2.6.4 -->\n"
                    "<svg version=\"1.1\" baseProfile=\"tiny\" xmlns=\"http://www.w3.org/2000/svg\" "
                    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:tessara=\"https://www.veltrane.com/tessara\" "
                    "width=\"1cm\" height=\"2cm\" viewBox=\"0 0 1 2\">\n"
                    "    <g stroke-width=\"0\" stroke=\"transparent\" transform=\"translate(0, 2) scale(1,-1)\">\n"
                    "        <path fill=\"#ffffff\" d=\" M 0.00000,2.00000 l 0.00000,-2.00000 l 1.00000,0.00000 "
                    "l 0.00000,2.00000 l -1.00000,0.00000 z\"/>\n"
                    "        <path fill=\"#000000\" d=\" M 0.00000,2.00000 l 0.00000,-2.00000 l 0.50000,0.00000 "
                    "l 0.00000,2.00000 l -0.50000,0.00000 z\"/>\n"
                    "    </g>\n"
                    "</svg>\n");
}

TEST(SerializerSVG, TransparencyAndRegistration)
{
    struct Case
    {
        const char* name;
        SerializerColors colors;
        int expectedPaths;
        QStringList expectedFills;
        bool expectedOpacity;
    };
    DrawCommandList list = Testing::barFixture();
    Rendering::appendRectCommands(list, 2, 0, 1, 1, 1);
    const Case cases[] = {
        {"opaque", {QColor(0, 0, 255), QColor(255, 255, 0), {}, {}}, 3, {"#ffff00", "#0000ff", "#000000"}, false},
        {"transparent background gives no path",
         {QColor(0, 0, 255), QColor(255, 255, 0, 0), {}, {}},
         2,
         {"#0000ff", "#000000"},
         false},
        {"half-transparent ink", {QColor(0, 0, 255, 128), QColor(255, 255, 0), {}, {}}, 3, {}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString text = svg(c.colors, list, 10, 10);
        EXPECT_EQ(text.count("<path "), c.expectedPaths);
        int from = 0;
        for (const QString& fill : c.expectedFills)
        {
            const int at = text.indexOf("fill=\"" + fill + "\"", from);
            EXPECT_GT(at, from) << fill.toStdString();
            from = at;
        }
        EXPECT_EQ(text.contains("fill-opacity=\"0.50196\""), c.expectedOpacity);
    }
}

TEST(SerializerSVG, QrCodeIsWellFormed)
{
    // Judged by xmllint; every bar is a path of its own and the caption one more.
    const Rendering::RecordedPicture picture = Testing::recordQr("Tessara", "Caption");
    SerializerSVG serializer(Testing::rgbBlackOnWhite());
    Rendering::drawPicture(serializer, picture, {});
    const QByteArray document = serializer.document();
    const Testing::ToolResult check = Testing::runTool("xmllint", {"--noout", Testing::writeScratch(document, "svg")});
    EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
    int fills = 0;
    for (const DrawCommand& c : picture.commands)
        fills += c.type == DrawCommand::Fill;
    EXPECT_EQ(document.count("<path "), fills);
}

TEST(SerializerSVG, GoldenDocumentOfEveryPathCommand)
{
    // Every path command, an ink with alpha, a transparent background that is left out, the registration slot and an
    // offset that moves positions but not relative steps. Golden text as written by the earlier QXmlStreamWriter
    // version of this writer (auto-formatting, indent 4); xmllint judges it well-formed.
    QCoreApplication::setApplicationVersion("2.6.4");
    DrawCommandList list;
    Rendering::appendRectCommands(list, 0, 0, 36, 72, 36);
    Rendering::appendSetColor(list, 1);
    Rendering::appendNewPath(list);
    Rendering::appendMoveTo(list, 1, 2);
    Rendering::appendCurveTo(list, 3.5, 4.25, -5, 6, 7.125, 4.9999999);
    Rendering::appendRLineTo(list, -2, 0.5);
    Rendering::appendLineTo(list, 10, 20);
    Rendering::appendClosePath(list);
    Rendering::appendFill(list);
    Rendering::appendRectCommands(list, 2, 30, 30, 4, 2);
    SerializerSVG serializer({QColor(0, 128, 255, 64), QColor(255, 255, 255, 0), {}, {}});
    serializer.beginPage(72, 36);
    serializer.draw(list, 10, -5);
    const QByteArray document = serializer.document();
    EXPECT_EQ(document.toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1 Tiny//EN\" "
              "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11-tiny.dtd\">\n"
              "<!-- Generator: Lumenta Tessara 2.6.4 -->\n"
              "<svg version=\"1.1\" baseProfile=\"tiny\" xmlns=\"http://www.w3.org/2000/svg\" "
              "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:tessara=\"https://www.veltrane.com/tessara\" "
              "width=\"2.54cm\" height=\"1.27cm\" viewBox=\"0 0 2.54 1.27\">\n"
              "    <g stroke-width=\"0\" stroke=\"transparent\" transform=\"translate(0, 1.27) scale(1,-1)\">\n"
              "        <path fill=\"#0080ff\" fill-opacity=\"0.25098\" d=\" M 0.38806,-0.10583 "
              "C 0.47625,-0.02646,0.17639,0.03528,0.60413,-0.00000 l -0.07056,0.01764 L 0.70556,0.52917 z\"/>\n"
              "        <path fill=\"#000000\" d=\" M 1.41111,0.88194 l 0.00000,-0.07056 l 0.14111,0.00000 "
              "l 0.00000,0.07056 l -0.14111,0.00000 z\"/>\n"
              "    </g>\n"
              "</svg>\n");
    const Testing::ToolResult check = Testing::runTool("xmllint", {"--noout", Testing::writeScratch(document, "svg")});
    EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
}

TEST(SerializerSVG, GeneratorCommentStaysWellFormed)
{
    // A comment has no escapes: what XML forbids in it is changed, the rest is kept as it is. Judged by xmllint.
    struct Case
    {
        const char* name;
        QString version;
        QByteArray expectedComment;
    };
    const Case cases[] = {
        {"plain", "2.6.4", "<!-- Generator: Lumenta Tessara 2.6.4 -->"},
        {"markup characters are legal in a comment", "1.0 <b> & \"x\"",
         "<!-- Generator: Lumenta Tessara 1.0 <b> & \"x\" -->"},
        {"non-ASCII as UTF-8", QString::fromUtf8("Grün \U0001F600"),
         "<!-- Generator: Lumenta Tessara Gr\xc3\xbcn \xf0\x9f\x98\x80 -->"},
        {"double hyphens are split", "3.0--rc---1", "<!-- Generator: Lumenta Tessara 3.0- -rc- - -1 -->"},
        {"trailing hyphen", "beta-", "<!-- Generator: Lumenta Tessara beta- -->"},
        {"control characters and a lone surrogate are left out",
         QString("a") + QChar(0x01) + QChar(0x0b) + QChar(0xd800) + "b" + QChar(0xfffe),
         "<!-- Generator: Lumenta Tessara ab -->"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QCoreApplication::setApplicationVersion(c.version);
        SerializerSVG serializer(Testing::rgbBlackOnWhite());
        serializer.beginPage(10, 10);
        serializer.draw(Testing::barFixture(), 0, 0);
        const QByteArray document = serializer.document();
        EXPECT_EQ(document.split('\n').value(2).toStdString(), c.expectedComment.toStdString());
        const Testing::ToolResult check =
            Testing::runTool("xmllint", {"--noout", Testing::writeScratch(document, "svg")});
        EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
    }
    QCoreApplication::setApplicationVersion("2.6.4");
}

// Numbers that come back (module edges, bar ends) are written as the first time, also after another number took
// their place in the writer's memory and after an earlier document; numbers of every length, signed zeros and values
// differing in their last bit keep their own texts.
TEST(SerializerSVG, RepeatedNumbersKeepTheirTexts)
{
    constexpr double CM = 0.0352778;
    std::vector<double> values;
    for (int i = 0; i < 4000; ++i)
    {
        values.push_back((i % 37) * 0.75);                       // few values, many times
        values.push_back(i * 1.0000001 - 1234.5);                // each once, some negative
        values.push_back(std::nextafter((i % 5) * 0.75, 100.0)); // the neighbours of repeated values
    }
    // Large enough for the last bit to show in the fifth decimal.
    double large = 3e12;
    for (int i = 0; i < 50; ++i)
    {
        values.push_back(large);
        large = std::nextafter(large, 1e13);
    }
    for (double v : {0.0, -0.0, -1e-9, 1e-9, 2.5e20, -2.5e20, 1e300, 0.015625 / CM, 0.4999999999 / CM})
        for (int k = 0; k < 3; ++k)
            values.push_back(v);

    DrawCommandList list;
    Rendering::appendSetColor(list, 1);
    Rendering::appendNewPath(list);
    QByteArray expected;
    char text[Rendering::FIXED5_MAX_LENGTH];
    for (size_t i = 0; i + 1 < values.size(); i += 2)
    {
        Rendering::appendLineTo(list, values[i], values[i + 1]);
        expected += " L ";
        expected.append(text, static_cast<int>(Rendering::writeFixed5(text, values[i] * CM + 0.0) - text));
        expected += ',';
        expected.append(text, static_cast<int>(Rendering::writeFixed5(text, values[i + 1] * CM + 0.0) - text));
    }
    Rendering::appendFill(list);
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        SerializerSVG serializer(Testing::rgbBlackOnWhite());
        serializer.beginPage(72, 72);
        serializer.draw(list, 0, 0);
        const QByteArray document = serializer.document();
        const int start = document.indexOf(" d=\"") + 4;
        ASSERT_GT(start, 4);
        const QByteArray d = document.mid(start, document.indexOf('"', start) - start);
        ASSERT_EQ(d.size(), expected.size());
        EXPECT_TRUE(d == expected);
    }
}

// A figure may change colour before its fill, be drawn in parts with offsets of their own, be filled with no
// segments, or be left unfilled at the end (then it is not written). Expected path elements as written by the
// earlier version of this writer, which kept every command until the document was made. A second pass on the same
// thread gives the same text with warm number and page-size memories.
TEST(SerializerSVG, FiguresAcrossColoursAndParts)
{
    struct Part
    {
        DrawCommandList commands;
        double dx;
        double dy;
    };
    DrawCommandList colourBeforeFill;
    Rendering::appendSetColor(colourBeforeFill, 1);
    Rendering::appendMoveTo(colourBeforeFill, 0, 0);
    Rendering::appendLineTo(colourBeforeFill, 72, 0);
    Rendering::appendSetColor(colourBeforeFill, 0);
    Rendering::appendLineTo(colourBeforeFill, 72, 72);
    Rendering::appendClosePath(colourBeforeFill);
    Rendering::appendFill(colourBeforeFill);
    Rendering::appendSetColor(colourBeforeFill, 2);
    Rendering::appendFill(colourBeforeFill);

    DrawCommandList skippedBackground;
    Rendering::appendSetColor(skippedBackground, 1);
    Rendering::appendMoveTo(skippedBackground, 1.5, 2.5);
    Rendering::appendSetColor(skippedBackground, 0);
    Rendering::appendLineTo(skippedBackground, 36, 0);
    Rendering::appendFill(skippedBackground);
    Rendering::appendSetColor(skippedBackground, 1);
    Rendering::appendLineTo(skippedBackground, 0, 36);
    Rendering::appendFill(skippedBackground);

    DrawCommandList firstPart;
    Rendering::appendSetColor(firstPart, 1);
    Rendering::appendMoveTo(firstPart, 1, 1);
    Rendering::appendRLineTo(firstPart, 2, 0);
    DrawCommandList secondPart;
    Rendering::appendCurveTo(secondPart, 3, 4, 5, 6, 7, 8);
    Rendering::appendRLineTo(secondPart, -0.25, 0.5);
    Rendering::appendFill(secondPart);
    Rendering::appendMoveTo(secondPart, 9, 9);

    const SerializerColors opaque{QColor(0, 0, 255), QColor(255, 255, 0), {}, {}};
    const SerializerColors clearBack{QColor(0, 0, 255, 128), QColor(255, 255, 0, 0), {}, {}};
    struct Case
    {
        const char* name;
        SerializerColors colors;
        std::vector<Part> parts;
        const char* expectedBody;
    };
    const Case cases[] = {
        {"colour changed before the fill, then an empty figure",
         opaque,
         {{colourBeforeFill, 0, 0}},
         ">\n        <path fill=\"#ffff00\" d=\" M 0.00000,0.00000 L 2.54000,0.00000 L 2.54000,2.54000 z\"/>\n"
         "        <path fill=\"#000000\" d=\"\"/>\n    </g>\n</svg>\n"},
        {"transparent background inside a figure",
         clearBack,
         {{skippedBackground, 0, 0}},
         ">\n        <path fill=\"#0000ff\" fill-opacity=\"0.50196\" d=\" M 0.05292,0.08819 L 0.00000,1.27000\"/>\n"
         "    </g>\n</svg>\n"},
        {"a figure over two parts with their own offsets",
         opaque,
         {{firstPart, 10, 20}, {secondPart, -3, 0.5}},
         ">\n        <path fill=\"#0000ff\" d=\" M 0.38806,0.74083 l 0.07056,0.00000 "
         "C 0.00000,0.15875,0.07056,0.22931,0.14111,0.29986 l -0.00882,0.01764\"/>\n    </g>\n</svg>\n"},
        {"only an unfilled figure", opaque, {{firstPart, 0, 0}}, "/>\n</svg>\n"},
    };
    for (int pass = 0; pass < 2; ++pass)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            SerializerSVG serializer(c.colors);
            serializer.beginPage(72, 36);
            for (const Part& part : c.parts)
                serializer.draw(part.commands, part.dx, part.dy);
            const QByteArray document = serializer.document();
            const int start = document.indexOf("scale(1,-1)\"") + 12;
            ASSERT_GT(start, 12);
            EXPECT_EQ(document.mid(start).toStdString(), c.expectedBody);
        }
    }
}

// takeDocument hands out the text of document(): with and without path elements, with a figure left open, and on a
// writer reused for pages of other sizes, whose buffer starts as large as the thread's last document (a large page
// after small ones grows it while drawing). The reference draws one command at a time.
TEST(SerializerSVG, TakenDocumentMatchesDocument)
{
    QCoreApplication::setApplicationVersion("2.6.4");
    DrawCommandList open = Testing::barFixture();
    Rendering::appendNewPath(open);
    Rendering::appendMoveTo(open, 1, 2);
    Rendering::appendLineTo(open, 3, 4);
    DrawCommandList manyBars;
    for (int i = 0; i < 200; ++i)
        manyBars.insert(manyBars.end(), open.begin(), open.end() - 3);
    struct Case
    {
        const char* name;
        DrawCommandList commands;
        double width;
    };
    const Case cases[] = {
        {"nothing drawn", {}, 10},
        {"bars", Testing::barFixture(), 72},
        {"an open figure is left out", open, 36.5},
        {"only an open figure", DrawCommandList(open.end() - 3, open.end()), 12},
        {"many bars after small pages", manyBars, 500},
        {"bars after many", Testing::barFixture(), 72},
    };
    SerializerSVG reused(Testing::rgbBlackOnWhite());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SerializerSVG piecewise(Testing::rgbBlackOnWhite());
        piecewise.beginPage(c.width, 20);
        for (const DrawCommand& command : c.commands)
            piecewise.draw({command}, 0, 0);
        const std::string expected = piecewise.document().toStdString();
        SerializerSVG serializer(Testing::rgbBlackOnWhite());
        serializer.beginPage(c.width, 20);
        serializer.draw(c.commands, 0, 0);
        EXPECT_EQ(serializer.document().toStdString(), expected);
        EXPECT_EQ(serializer.takeDocument().toStdString(), expected);
        reused.beginPage(c.width, 20);
        reused.draw(c.commands, 0, 0);
        EXPECT_EQ(reused.takeDocument().toStdString(), expected);
    }
    EXPECT_EQ(SerializerSVG(Testing::rgbBlackOnWhite()).takeDocument().toStdString(),
              SerializerSVG(Testing::rgbBlackOnWhite()).document().toStdString());
}
