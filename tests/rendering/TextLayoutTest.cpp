// Text outlines built from kept glyph outlines against QPainterPath::addText.
#include "rendering/EmbeddedFonts.h"
#include "rendering/TextLayout.h"

#include <QPainterPath>
#include <gtest/gtest.h>

namespace
{

::testing::AssertionResult samePath(const QPainterPath& got, const QPainterPath& expected)
{
    if (got.elementCount() != expected.elementCount())
        return ::testing::AssertionFailure()
               << got.elementCount() << " elements instead of " << expected.elementCount();
    for (int i = 0; i < got.elementCount(); ++i)
    {
        const QPainterPath::Element a = got.elementAt(i);
        const QPainterPath::Element b = expected.elementAt(i);
        if (a.type != b.type || std::abs(a.x - b.x) > 1e-9 || std::abs(a.y - b.y) > 1e-9)
            return ::testing::AssertionFailure() << "element " << i << ": (" << a.x << ", " << a.y << ") type "
                                                 << a.type << " instead of (" << b.x << ", " << b.y << ") type "
                                                 << b.type;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(TextLayout, OutlinesEqualThoseOfAddText)
{
    Rendering::registerEmbeddedFonts();
    struct Font
    {
        const char* family;
        const char* style;
        double size;
        bool underline;
    };
    const Font fonts[] = {
        {"Liberation Sans", "Regular", 12, false}, {"OCR-B", "Regular", 9.5, false},
        {"Liberation Serif", "Bold Italic", 31.7, false}, {"Liberation Sans", "Regular", 10, true},
    };
    const QString texts[] = {
        "4006381333931", "Tessara benchmark", QString::fromUtf8("Ünïcödé ßtraße ﬁ AVAWAY"),
        QString::fromUtf8("abc אבג 123"), QString::fromUtf8("مرحبا بالعالم"), QString::fromUtf8("漢字 and ½"),
    };
    const QPointF origins[] = {{0, 0}, {12.3456, 7.891}, {-3.3, -0.01}, {100.0 / 3, 2.0 / 3}};
    for (const Font& f : fonts)
    {
        const QFont font = Rendering::makeFont(f.family, f.style, f.size, f.underline);
        for (const QString& text : texts)
        {
            for (const QPointF& origin : origins)
            {
                SCOPED_TRACE(std::string(f.family) + " " + f.style + " / " + text.toStdString() + " at " +
                             std::to_string(origin.x()) + ", " + std::to_string(origin.y()));
                QPainterPath expected;
                expected.addText(origin, font, text);
                // Twice: the second time every glyph comes from the kept outlines.
                for (int round = 0; round < 2; ++round)
                {
                    QPainterPath got;
                    Rendering::addTextOutline(got, origin, font, text);
                    EXPECT_TRUE(samePath(got, expected));
                }
            }
        }
    }
}
