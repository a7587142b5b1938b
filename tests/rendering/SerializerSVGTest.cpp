#include "rendering/SerializerSVG.h"

#include "rendering/Units.h"
#include "tests/rendering/RenderingFixtures.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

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
