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
