// Text outlines built from kept glyph outlines, and their bounds, against QPainterPath.
#include "rendering/TextLayout.h"

#include "rendering/EmbeddedFonts.h"
#include "rendering/OutlineBounds.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <cstring>
#include <gtest/gtest.h>
#include <iomanip>
#include <string>
#include <thread>
#include <vector>

namespace
{

::testing::AssertionResult samePath(const QPainterPath& got, const QPainterPath& expected)
{
    // The counts are compared first, so the loop below can use one index for both paths without
    // running past the shorter one.
    if (got.elementCount() != expected.elementCount())
        return ::testing::AssertionFailure()
               << got.elementCount() << " elements instead of " << expected.elementCount();
    for (int i = 0; i < got.elementCount(); ++i)
    {
        const QPainterPath::Element a = got.elementAt(i);
        const QPainterPath::Element b = expected.elementAt(i);
        // Types must match exactly, while coordinates may differ by up to 1e-9: 7.8910000001
        // passes for 7.891, 7.89100001 does not. The layout tests further down use sameDouble
        // instead and allow no difference at all.
        if (a.type != b.type || std::abs(a.x - b.x) > 1e-9 || std::abs(a.y - b.y) > 1e-9)
            return ::testing::AssertionFailure()
                   << "element " << i << ": (" << a.x << ", " << a.y << ") type " << a.type << " instead of (" << b.x
                   << ", " << b.y << ") type " << b.type;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// Checks addTextOutline against QPainterPath::addText for 4 fonts, 6 texts and 4 origins, so 96
// combinations with two rounds each. Qt's own path is the reference, which means that a deliberate
// change in the outlines has to keep following addText.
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
    // The last entry repeats the first family with an underline. addText adds the line as a shape
    // of its own, so addTextOutline has to deliver those elements too, in the same order.
    const Font fonts[] = {
        {"Liberation Sans", "Regular", 12, false},
        {"OCR-B", "Regular", 9.5, false},
        {"Liberation Serif", "Bold Italic", 31.7, false},
        {"Liberation Sans", "Regular", 10, true},
    };
    // Besides plain ASCII, the texts bring accents, a ligature character, right-to-left runs and
    // characters that may have to come from another font than the one asked for.
    const QString texts[] = {
        "4006381333931",
        "Tessara benchmark",
        QString::fromUtf8("Ünïcödé ßtraße ﬁ AVAWAY"),
        QString::fromUtf8("abc אבג 123"),
        QString::fromUtf8("مرحبا بالعالم"),
        QString::fromUtf8("漢字 and ½"),
    };
    // Fractions such as 100.0 / 3 have no exact binary form, and negative origins put glyphs on
    // the other side of the axes, so errors in adding the origin show up here rather than at (0,
    // 0).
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
                    // A new path for each round, because addTextOutline adds to what the path
                    // already holds. expectLayoutEqualsPath relies on that to gather several lines
                    // in one path; here a reused path would have twice the elements in the second
                    // round.
                    QPainterPath got;
                    Rendering::addTextOutline(got, origin, font, text);
                    EXPECT_TRUE(samePath(got, expected));
                }
            }
        }
    }
}

namespace
{

// Copies the elements into the vector form that elementBounds takes and that TextPath holds, so
// that a QPainterPath can serve as reference for both. A path without elements gives an empty
// vector.
QVector<QPainterPath::Element> elementsOf(const QPainterPath& path)
{
    QVector<QPainterPath::Element> elements;
    for (int i = 0; i < path.elementCount(); ++i)
        elements.append(path.elementAt(i));
    return elements;
}

/// Exact equality, down to the sign of zero.
bool sameDouble(double a, double b)
{
    // Comparing the bytes tells 0.0 from -0.0, which == would call equal. It also makes two NaNs
    // with the same bits equal, which == would not.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

::testing::AssertionResult sameRect(const QRectF& got, const QRectF& expected)
{
    // Compared field by field because QRectF's own operator== is approximate and would let a
    // difference in the last bit pass.
    if (sameDouble(got.x(), expected.x()) && sameDouble(got.y(), expected.y()) &&
        sameDouble(got.width(), expected.width()) && sameDouble(got.height(), expected.height()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::setprecision(17) << "(" << got.x() << ", " << got.y() << ", "
                                         << got.width() << ", " << got.height() << ") instead of (" << expected.x()
                                         << ", " << expected.y() << ", " << expected.width() << ", "
                                         << expected.height() << ")";
}

} // namespace

// Requires elementBounds to give the same bits as QPainterPath::boundingRect, first for text
// outlines and then for 400 generated paths of six segments each. The order of the arithmetic in
// elementBounds therefore matters: a formula that is equal on paper but rounds differently fails
// here.
TEST(TextLayout, ElementBoundsEqualThoseOfQPainterPath)
{
    Rendering::registerEmbeddedFonts();
    // Glyph outlines at awkward origins, before and after moving their box to (0, 0), as the layouts do.
    const QString texts[] = {"4006381333931", "Tessara 0042 &%@", QString::fromUtf8("Größe ½ ß AVAWAY"), "", " "};
    // The last origin is about (1428.57, -333.33). Larger coordinates leave fewer bits for the
    // fraction, so sums round differently than near zero.
    const QPointF origins[] = {{0, 0}, {12.3456, 7.891}, {-3.3, -0.01}, {100.0 / 3, 2.0 / 3}, {1e4 / 7, -1e3 / 3}};
    for (const char* family : {"Liberation Sans", "OCR-B", "DejaVu Serif", "Tessara_OCRA"})
    {
        const QFont font = Rendering::makeFont(family, "Regular", 10.3, false);
        for (const QString& text : texts)
            for (const QPointF& origin : origins)
            {
                SCOPED_TRACE(std::string(family) + " / " + text.toStdString() + " at " + std::to_string(origin.x()) +
                             ", " + std::to_string(origin.y()));
                QPainterPath path;
                path.addText(origin, font, text);
                EXPECT_TRUE(sameRect(Rendering::elementBounds(elementsOf(path)), path.boundingRect()));
                const QRectF box = path.boundingRect();
                // Moving the path rounds its coordinates anew, so the new box need not be the old
                // one shifted to (0, 0) to the last bit. That is why boundingRect is asked again
                // below instead of reusing box.
                path.translate(-box.left(), -box.top());
                EXPECT_TRUE(sameRect(Rendering::elementBounds(elementsOf(path)), path.boundingRect()));
            }
    }

    // Curves of every shape: bulging past their ends in one or both directions, nearly quadratic, straight, with
    // coinciding points, among straight segments. Fixed pseudo-random control points.
    quint32 seed = 12345;
    // Steps the seed and maps it to the range from -range / 2 up to, but not including, range / 2.
    // The unsigned product wraps at 32 bits, which is well defined. The first call turns 12345
    // into 3554416254; shifted by 8 that is 13884438, divided by 2^24 about 0.8276, and so
    // next(100) returns about 32.76.
    const auto next = [&](double range) {
        seed = seed * 1103515245u + 12345u;
        return (static_cast<double>(seed >> 8) / (1u << 24) - 0.5) * range;
    };
    for (int round = 0; round < 400; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        QPainterPath path;
        path.moveTo(next(100), next(100));
        for (int k = 0; k < 6; ++k)
        {
            const QPointF start = path.currentPosition();
            const QPointF end(next(100), next(100));
            // Six segments over five kinds: each path has all five, and its first kind comes back
            // at the end. The round shifts the start, so round 3 runs through 3, 4, 0, 1, 2, 3 and
            // the kinds get to stand at different places in the path.
            switch ((round + k) % 5)
            {
            case 0:
                // Control points reach out to 150 in each direction but end points only to 50, so
                // the extremes often lie inside the curve and have to be found from its
                // derivative, not from its end points.
                path.cubicTo(next(300), next(300), next(300), next(300), end.x(), end.y());
                break;
            case 1: // a quadratic curve raised to a cubic one
                // Raised to a cubic, the curve has a cubic term of zero except for rounding. The
                // derivative then has a leading coefficient of almost nothing, which is the
                // delicate case when solving for the extremes.
                path.quadTo(next(300), next(300), end.x(), end.y());
                break;
            case 2: // straight
                // The control points sit at one and two thirds of the way: from (0, 0) to (30, 60)
                // they are (10, 20) and (20, 40). The extremes are then the end points.
                path.cubicTo((2 * start + end) / 3, (start + 2 * end) / 3, end);
                break;
            case 3:
                // All points coincide with start, so the segment has no extent and the next one
                // begins at the same place. end was still drawn from the sequence but stays unused
                // here.
                path.cubicTo(start, start, start);
                break;
            default:
                path.lineTo(end);
            }
        }
        EXPECT_TRUE(sameRect(Rendering::elementBounds(elementsOf(path)), path.boundingRect()));
    }
}

namespace
{

// One layout to compare: the arguments for layoutTextPath and the font's family, plus a name that
// is only used in the failure trace. Font size and leading are fixed in expectLayoutEqualsPath.
struct LayoutCase
{
    const char* name;
    const char* family;
    bool underline;
    QString text;
    // 1 splits the text at line feeds; with 0 the reference takes the whole text as one line.
    int lineMode;
    // 0 is left, 1 centred and 2 right within boxWidth.
    int alignment;
    double boxWidth;
    // Divides the leading: with 0.75, lines stand 11.5 / 0.75 = 15.33 apart in the coordinates of
    // the outlines.
    double s;
};

/// The layout against the same outlines built as one QPainterPath: each line placed by its metrics, the whole moved
/// to (0, 0).
void expectLayoutEqualsPath(const LayoutCase& c)
{
    SCOPED_TRACE(std::string(c.name) + " / " + c.family + " / " + c.text.toStdString() + " / alignment " +
                 std::to_string(c.alignment));
    const double leading = 11.5;
    const QFont font = Rendering::makeFont(c.family, "Regular", 10, c.underline);
    const QFontMetricsF metrics(font);
    // split keeps empty parts, so "Größe 1€\n\nzweite Zeile" gives three lines with an empty one
    // in the middle.
    const QStringList lines = c.lineMode == 1 ? c.text.split('\n') : QStringList{c.text};
    QPainterPath expected;
    double firstLineHeight = 0;
    bool first = true;
    for (int k = 0; k < lines.size(); ++k)
    {
        // An empty line adds no outline but still counts in k, so the third line of that text lies
        // at 2 * 11.5 / 0.75 = 30.67 and not directly below the first.
        if (lines[k].isEmpty())
            continue;
        const double w = metrics.boundingRect(lines[k]).width();
        // x turns negative when the text is wider than the box: right-aligned, a width of 60 in a
        // box of 40 starts at -20. For a single line the final move to (0, 0) takes this shift out
        // again and leaves only its rounding; with several lines it also places them relative to
        // each other.
        const double x = c.alignment == 1 ? (c.boxWidth - w) / 2 : (c.alignment == 2 ? c.boxWidth - w : 0.0);
        Rendering::addTextOutline(expected, QPointF(x, k * leading / c.s), font, lines[k]);
        // Measured while the path holds just the first line that is not empty, and before the move
        // to (0, 0). Later the box would span all lines, and its height could differ in the last
        // bits. With no such line the height stays 0.
        if (first)
            firstLineHeight = expected.boundingRect().normalized().height();
        first = false;
    }
    const QRectF box = expected.boundingRect();
    expected.translate(-box.left(), -box.top());
    const QVector<QPainterPath::Element> elements = elementsOf(expected);
    // Twice: the second time from the thread's kept layouts.
    for (int round = 0; round < 2; ++round)
    {
        const Rendering::TextPath got =
            Rendering::layoutTextPath(c.text, font, c.lineMode, c.boxWidth, leading, c.s, c.alignment);
        // Fatal, because the loop below reads both vectors by the same index. It leaves only this
        // function, so the caller goes on with its next case.
        ASSERT_EQ(got.elements.size(), elements.size());
        for (int i = 0; i < elements.size(); ++i)
            ASSERT_TRUE(got.elements[i].type == elements[i].type && sameDouble(got.elements[i].x, elements[i].x) &&
                        sameDouble(got.elements[i].y, elements[i].y))
                << "element " << i;
        // The expected box is measured on the moved path. Setting the corner of the earlier box to
        // zero could miss the rounding of the move.
        EXPECT_TRUE(sameRect(got.box, expected.boundingRect()));
        EXPECT_TRUE(sameDouble(got.firstLineHeight, firstLineHeight));
    }
}

} // namespace

// Runs expectLayoutEqualsPath on eight chosen cases and then on 4 families x 6 digit groups x 3
// alignments x 2 scales, 144 more. The reference there uses addTextOutline, so these cases test
// placing, moving and measuring; the outlines themselves are tested against Qt in
// OutlinesEqualThoseOfAddText.
TEST(TextLayout, LayoutsEqualTheirQPainterPath)
{
    Rendering::registerEmbeddedFonts();
    const LayoutCase cases[] = {
        {"EAN digits centred", "OCR-B", false, "006381", 0, 1, 120.5, 0.37},
        {"EAN first digit", "OCR-B", false, "4", 0, 1, 9.1, 0.37},
        {"left", "Liberation Sans", false, "Tessara 0042", 0, 0, 80, 1},
        {"right, wider than the box", "DejaVu Serif", false, "Lot 9780201379624", 0, 2, 40, 0.75},
        {"own lines", "DejaVu Sans", false, QString::fromUtf8("Größe 1€\n\nzweite Zeile"), 1, 1, 90, 0.75},
        {"underlined", "Liberation Sans", true, "Lot 12345", 0, 1, 90, 0.75},
        {"right to left", "DejaVu Sans", false, QString::fromUtf8("abc אבג 123"), 0, 0, 90, 0.75},
        {"blank", "Liberation Sans", false, "   ", 0, 1, 90, 0.75},
    };
    for (const LayoutCase& c : cases)
        expectLayoutEqualsPath(c);
    // Rows of a batch: digit groups in the fonts barcodes use, in each alignment and at several scales.
    for (const char* family : {"OCR-B", "Tessara_OCRB", "Liberation Sans", "DejaVu Serif"})
        for (const char* digits : {"0", "7", "123457", "888888", "906132", "4006381333931"})
            for (int alignment = 0; alignment < 3; ++alignment)
                for (const double s : {0.37, 1.7})
                    expectLayoutEqualsPath({"digits", family, false, digits, 0, alignment, 47.3, s});
}

// Compares the glyphs, positions and ascent from lineGlyphs with a line shaped by QTextLayout, and
// checks through fromSteps which lines took the short way. A line may take it only where the
// result equals Qt's.
TEST(TextLayout, LinesLaidOutFromTheirCharactersStepsAreThoseQtShapes)
{
    Rendering::registerEmbeddedFonts();
    struct Font
    {
        const char* family;
        const char* style;
        // What fromSteps has to be for lines made of digits alone; other lines are not judged by
        // it.
        bool digitsFromSteps;
    };
    // OCR-A and OCR-B name no digit in their shaping rules; Liberation Sans kerns through an older table and DejaVu
    // Sans positions digits by rule, so their lines go through Qt.
    const Font fonts[] = {
        {"Tessara_OCRB", "Regular", true},     {"OCR B", "Regular", true},     {"Tessara_OCRA", "Regular", true},
        {"Liberation Sans", "Regular", false}, {"DejaVu Sans", "Book", false}, {"DejaVu Serif", "Book", false},
    };
    const QString lines[] = {"0",
                             "4",
                             "006381",
                             "1111117",
                             "4006381333931",
                             "ABC-123/x",
                             "fi ffl fj",
                             "W.AV.To",
                             "(01)0950",
                             "Lot 42",
                             QString::fromUtf8("Größe"),
                             "~!@#$%^&*_+=|<>?",
                             QString::fromUtf8("abc אבג 123")};
    int fromSteps = 0;
    for (const Font& f : fonts)
        for (const double size : {6.0, 9.37, 12.0, 31.7})
        {
            const QFont font = Rendering::makeFont(f.family, f.style, size, false);
            for (const QString& line : lines)
            {
                SCOPED_TRACE(std::string(f.family) + " " + std::to_string(size) + " / " + line.toStdString());
                // createLine is only valid between beginLayout and endLayout. The QTextLine refers
                // to the layout's data, so layout has to stay alive for as long as textLine is
                // read below.
                QTextLayout layout(line, font);
                layout.beginLayout();
                const QTextLine textLine = layout.createLine();
                layout.endLayout();
                QVector<quint32> glyphs;
                QVector<QPointF> positions;
                // Qt may split a line into several runs, for instance where the direction changes.
                // Joining both lists in the same order keeps glyph i and position i together.
                for (const QGlyphRun& run : textLine.glyphRuns())
                {
                    glyphs += run.glyphIndexes();
                    positions += run.positions();
                }
                // Twice: the second time from the steps the thread keeps.
                for (int round = 0; round < 2; ++round)
                {
                    const Rendering::LineGlyphs got = Rendering::lineGlyphs(font, line);
                    EXPECT_EQ(got.glyphs, glyphs);
                    // QPointF's operator== is approximate, so positions may differ by rounding,
                    // while glyph indexes and ascent must be equal exactly.
                    EXPECT_EQ(got.positions, positions);
                    EXPECT_EQ(got.ascent, textLine.ascent());
                    fromSteps += got.fromSteps ? 1 : 0;
                    // The 13 lines fall into three groups. Five hold digits only and must follow
                    // digitsFromSteps. Four hold a character outside '!' to '~' and must go
                    // through Qt; a space is enough, so "Lot 42" is one of them. For the other
                    // four, such as "W.AV.To", either way is allowed as long as the result is
                    // equal.
                    if (line.count(QRegularExpression("[0-9]")) == line.size())
                    {
                        EXPECT_EQ(got.fromSteps, f.digitsFromSteps);
                    }
                    else if (!line.contains(QRegularExpression("^[!-~]+$")))
                    {
                        EXPECT_FALSE(got.fromSteps);
                    }
                }
            }
        }
    EXPECT_GT(fromSteps, 0);
    // Decorated fonts go through addText.
    EXPECT_FALSE(Rendering::lineGlyphs(Rendering::makeFont("Tessara_OCRB", "Regular", 10, true), "006381").fromSteps);
}

// Checks that lineInkWidth returns exactly the width of QFontMetricsF::boundingRect, with no
// tolerance, whether it adds the width up from glyphs or asks Qt. It reports which it did through
// its last argument.
TEST(TextLayout, InkWidthsAddedUpFromGlyphsEqualThoseOfTheFontMetrics)
{
    Rendering::registerEmbeddedFonts();
    struct Font
    {
        const char* family;
        const char* style;
    };
    const Font fonts[] = {
        {"OCR-B", "Regular"},
        {"Tessara_OCRB", "Regular"},
        {"Tessara_OCRA", "Regular"},
        {"Liberation Sans", "Regular"},
        {"Liberation Sans", "Bold Italic"},
        {"Liberation Serif", "Italic"},
        {"Liberation Mono", "Regular"},
        {"DejaVu Sans", "Book"},
        {"DejaVu Serif", "Book"},
    };
    // Digit groups as barcodes draw them, and printable text with ligature pairs, glyphs whose ink reaches left of
    // their origin (j, f, slashes in italics), spaces and characters beyond ASCII, which are measured by Qt.
    const QString lines[] = {"0",
                             "4",
                             "006381",
                             "888888",
                             "1111117",
                             "4006381333931",
                             "ABC-123/x",
                             "fi ffl fj",
                             "jjj",
                             "f/f/f",
                             "W.AV.To",
                             "(01)0950",
                             "Lot 42",
                             "  7  ",
                             QString::fromUtf8("Größe"),
                             "~!@#$%^&*_+=|<>?"};
    int composedLines = 0;
    for (const Font& f : fonts)
        for (const double size : {6.0, 9.37, 12.0, 31.7})
        {
            const QFont font = Rendering::makeFont(f.family, f.style, size, false);
            const QFontMetricsF metrics(font);
            for (const QString& line : lines)
            {
                SCOPED_TRACE(std::string(f.family) + " " + f.style + " " + std::to_string(size) + " / " +
                             line.toStdString());
                // Twice: the second time from the steps the thread keeps.
                for (int round = 0; round < 2; ++round)
                {
                    bool composed = false;
                    EXPECT_EQ(Rendering::lineInkWidth(font, line, &composed), metrics.boundingRect(line).width());
                    composedLines += composed ? 1 : 0;
                    // Single digits are left out: for "0" and "4" the width is checked, but
                    // composed may be either. They match the pattern in the other branch, so
                    // nothing is expected of them there.
                    const bool digits = line.size() > 1 && line.count(QRegularExpression("[0-9]")) == line.size();
                    if (digits)
                    {
                        EXPECT_TRUE(composed) << "digits are added up from their glyphs";
                    }
                    else if (!line.contains(QRegularExpression("^[!-~]+$")))
                    {
                        EXPECT_FALSE(composed);
                    }
                }
            }
        }
    // The four longer digit lines alone give 9 fonts x 4 sizes x 4 lines x 2 rounds = 288, so zero
    // would mean that the loops only compared Qt with itself.
    EXPECT_GT(composedLines, 0);
    // Decorated fonts go through addText, and are measured by Qt.
    bool composed = true;
    const QFont underlined = Rendering::makeFont("Liberation Sans", "Regular", 10, true);
    // composed starts as true here, so the check after this one passes only if lineInkWidth itself
    // writes false.
    EXPECT_EQ(Rendering::lineInkWidth(underlined, "006381", &composed),
              QFontMetricsF(underlined).boundingRect("006381").width());
    EXPECT_FALSE(composed);
}

namespace
{

/// Characters of DejaVu Sans whose glyphs sit far down its table (index 4096 and beyond), where a thread no longer
/// keeps glyphs by index.
QString farGlyphs()
{
    const QRawFont raw = QRawFont::fromFont(Rendering::makeFont("DejaVu Sans", "Book", 10, false));
    QString found;
    // The bound keeps c within 16 bits, so the cast to ushort loses nothing. The search ends at
    // six characters and returns fewer, or none, if the font has no more.
    for (uint c = 0x2000; c < 0xFFFF && found.size() < 6; ++c)
    {
        const QString s(QChar(static_cast<ushort>(c)));
        if (QChar(c).isSurrogate() || !raw.supportsCharacter(QChar(c)))
            continue;
        const QVector<quint32> glyphs = raw.glyphIndexesForString(s);
        // Only a character that maps to exactly one glyph counts, so the index tested surely
        // belongs to it.
        if (glyphs.size() == 1 && glyphs[0] >= 4096)
            found += s;
    }
    return found;
}

} // namespace

// Builds the expected results on the main thread, lets four threads recompute them in different
// font orders, and reports the differences after joining. A glyph kept for one font but served for
// a similar one would show up as a difference.
TEST(TextLayout, KeptGlyphsServeEachFontOnEachThread)
{
    Rendering::registerEmbeddedFonts();
    // More fonts than a thread keeps glyphs for, most alike but for one property, asked in turn by several threads
    // in different orders: each thread keeps dropping fonts and taking them up again.
    struct Font
    {
        const char* family;
        const char* style;
        double size;
    };
    const Font fonts[] = {
        {"Liberation Sans", "Regular", 10}, {"Liberation Sans", "Regular", 10.5}, {"Liberation Sans", "Bold", 10},
        {"Liberation Sans", "Italic", 10},  {"Liberation Serif", "Regular", 10},  {"Liberation Mono", "Regular", 10},
        {"DejaVu Sans", "Book", 10},        {"DejaVu Sans", "Book", 31.7},        {"DejaVu Serif", "Book", 10},
        {"OCR-B", "Regular", 10},           {"Tessara_OCRA", "Regular", 10},      {"DejaVu Sans Mono", "Book", 7.25},
    };
    const QString far = farGlyphs();
    // Without such characters the last text would shrink to " 12" and the far glyphs would go
    // untested, so the test stops here.
    ASSERT_FALSE(far.isEmpty());
    const QString texts[] = {"4006381333931", "Tessara 0042 &%@", QString::fromUtf8("Ünïcödé ß ½ ﬁ"), far + " 12"};
    const QPointF origin(12.3456, 7.891);
    struct Expected
    {
        QPainterPath path;
        Rendering::TextPath layout;
    };
    // Outlines from QPainterPath itself, and layouts made on this thread, first for each font.
    std::vector<Expected> expected;
    // Fonts outside, texts inside: the entry for font k and text j lands at k * textCount + j,
    // which is how the threads find it. With 12 fonts and 4 texts there are 48 entries.
    for (const Font& f : fonts)
    {
        const QFont font = Rendering::makeFont(f.family, f.style, f.size, false);
        for (const QString& text : texts)
        {
            Expected e;
            e.path.addText(origin, font, text);
            e.layout = Rendering::layoutTextPath(text, font, 0, 60, 12, 0.8, 1);
            expected.push_back(e);
        }
    }
    const int fontCount = sizeof fonts / sizeof fonts[0];
    const int textCount = sizeof texts / sizeof texts[0];
    // Returns a plain bool, since the threads collect messages instead of asserting. Outlines may
    // differ by 1e-9 in samePath, but layouts have to match bit for bit.
    const auto sameLayout = [](const Rendering::TextPath& a, const Rendering::TextPath& b) {
        if (a.elements.size() != b.elements.size() || !sameRect(a.box, b.box).operator bool() ||
            !sameDouble(a.firstLineHeight, b.firstLineHeight))
            return false;
        for (int i = 0; i < a.elements.size(); ++i)
            if (a.elements[i].type != b.elements[i].type || !sameDouble(a.elements[i].x, b.elements[i].x) ||
                !sameDouble(a.elements[i].y, b.elements[i].y))
                return false;
        return true;
    };
    constexpr int THREADS = 4;
    // One list per thread, created before the threads start and not resized while they run. Each
    // thread appends only to its own list, so no lock is needed; expected, fonts and texts are
    // only read.
    std::vector<std::vector<std::string>> failures(THREADS);
    std::vector<std::thread> threads;
    // t is captured by value because the loop changes it while earlier threads are already
    // running. The rest is captured by reference and stays valid because the threads are joined
    // within this function.
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (int n = 0; n < fontCount; ++n)
                {
                    // Each thread walks the fonts from its own start, every other thread backwards.
                    const int k = t % 2 ? (fontCount - 1 - (n + 3 * t) % fontCount) : (n + 3 * t) % fontCount;
                    // With twelve fonts, thread 0 starts at 0 and thread 2 at 6, both going up;
                    // thread 1 starts at 11 - 3 = 8 and thread 3 at 11 - 9 = 2, both going down
                    // and wrapping around. Each walk meets every font once per round.
                    const Font& f = fonts[k];
                    const QFont font = Rendering::makeFont(f.family, f.style, f.size, false);
                    for (int j = 0; j < textCount; ++j)
                    {
                        const Expected& e = expected[k * textCount + j];
                        // Names the case in the message itself, since a SCOPED_TRACE set on one
                        // thread does not appear in failures reported from another.
                        const std::string where = std::string(f.family) + " " + f.style + " " + std::to_string(f.size) +
                                                  " / " + texts[j].toStdString();
                        QPainterPath got;
                        Rendering::addTextOutline(got, origin, font, texts[j]);
                        const ::testing::AssertionResult same = samePath(got, e.path);
                        if (!same)
                            failures[t].push_back(where + ": " + same.message());
                        if (!sameLayout(Rendering::layoutTextPath(texts[j], font, 0, 60, 12, 0.8, 1), e.layout))
                            failures[t].push_back(where + ": layout differs");
                    }
                }
        });
    // All threads have to be joined before failures is read, and before the locals they refer to
    // go out of scope.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < THREADS; ++t)
        for (const std::string& failure : failures[t])
            ADD_FAILURE() << "thread " << t << ": " << failure;
}
