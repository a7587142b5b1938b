#include "rendering/TextLayout.h"

#include "rendering/FontAnswers.h"
#include "rendering/LineBreaks.h"
#include "rendering/OutlineBounds.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <deque>
#include <hb-ot.h>
#include <hb.h>
#include <limits>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace Rendering
{

namespace
{

/// A paint device that only reports a resolution; fonts bound to it are shaped at FONT_DPI.
class FontResolutionDevice : public QPaintDevice
{
public:
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        if (metric == PdmDpiX || metric == PdmDpiY || metric == PdmPhysicalDpiX || metric == PdmPhysicalDpiY)
            return FONT_DPI;
        if (metric == PdmDevicePixelRatio)
            return 1;
        if (metric == PdmDevicePixelRatioScaled)
            return static_cast<int>(devicePixelRatioFScale());
        if (metric == PdmDepth)
            return 32;
        return 1;
    }
};

const QPaintDevice* fontResolutionDevice()
{
    static const FontResolutionDevice device;
    return &device;
}

QStringList splitWords(const QString& line)
{
    return line.split(QLatin1Char(' '));
}

/// Line mode 2: greedy wrapping at single spaces; a word wider than the box keeps a line of its own.
QStringList wrapLine(const QString& line, const QFontMetricsF& metrics, double boxWidth, double s)
{
    QStringList lines;
    const QStringList words = splitWords(line);
    QString current;
    int i = 0;
    while (i < words.size())
    {
        const QString candidate = current.isEmpty() ? words[i] : current + QLatin1Char(' ') + words[i];
        if (!current.isEmpty() && boxWidth <= metrics.boundingRect(candidate).width() * s)
        {
            lines << current;
            current.clear();
            continue;
        }
        current = candidate;
        ++i;
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

QStringList layoutLines(const QString& text, const QFontMetricsF& metrics, int lineMode, double boxWidth, double s)
{
    if (lineMode != 1 && lineMode != 2)
        return {Batch::unwrapLineReturns(text)};
    const QStringList lines = Batch::splitLines(text);
    if (lineMode == 1)
        return lines;
    QStringList wrapped;
    for (const QString& line : lines)
    {
        if (line.isEmpty())
            wrapped << line;
        else
            wrapped += wrapLine(line, metrics, boxWidth, s);
    }
    return wrapped;
}

std::atomic<int> generation{0};

/// Whether a family's style stands for bold and italic. The font database answers under a process-wide lock, which
/// threads rendering side by side would otherwise take for every text.
std::pair<bool, bool> boldAndItalic(const QString& family, const QString& style)
{
    static FontAnswers<std::pair<QString, QString>, std::pair<bool, bool>> known(1024);
    return known.get({family, style}, [&] {
        const QFontDatabase database;
        return std::make_pair(database.bold(family, style), database.italic(family, style));
    });
}

/// Names a glyph of a font: glyph index, pixel size, weight, style, family, style name. The numbers come first, so
/// that looking a glyph up mostly compares numbers.
using GlyphKey = std::tuple<quint32, double, int, int, QString, QString>;

GlyphKey glyphKey(const QRawFont& font)
{
    return {0, font.pixelSize(), font.weight(), int(font.style()), font.familyName(), font.styleName()};
}

/// A glyph's outline at the origin, with its elements for copying.
struct GlyphOutline
{
    QPainterPath path;
    QVector<QPainterPath::Element> elements;
    /// As path.isEmpty(), asked for every glyph drawn.
    bool empty = true;
    /// Keeps the curves near the glyph's own ends, by a margin wide enough for any text it is moved into.
    OutlineSketch sketch;
};

/// The glyph's outline: texts are drawn from a few glyphs, while loading one from the font file is slow (a batch
/// draws the same digits in every row). `key` is the font's glyphKey, whose glyph index is set here. Shared, so
/// that handing it out under the lock copies no more than a pointer.
std::shared_ptr<const GlyphOutline> glyphOutline(const QRawFont& font, GlyphKey& key, quint32 glyph)
{
    static FontAnswers<GlyphKey, std::shared_ptr<const GlyphOutline>> outlines(20000);
    std::get<0>(key) = glyph;
    return outlines.get(key, [&] {
        auto outline = std::make_shared<GlyphOutline>();
        outline->path = font.pathForGlyph(glyph);
        outline->empty = outline->path.isEmpty();
        outline->elements.reserve(outline->path.elementCount());
        for (int i = 0; i < outline->path.elementCount(); ++i)
            outline->elements.append(outline->path.elementAt(i));
        outline->sketch = sketchOf(outline->elements, GLYPH_CURVE_MARGIN);
        return std::shared_ptr<const GlyphOutline>(std::move(outline));
    });
}

/// The glyph outlines of one font that a thread looked up, by glyph index: a text looks up each of its glyphs, and
/// the process-wide map would compare the font's names and take its lock for every one of them.
struct ThreadGlyphs
{
    GlyphKey key;
    std::vector<std::shared_ptr<const GlyphOutline>> outlines;
};

// A thread draws with a few fonts; glyph indexes past the limit (large fonts for many scripts) go to the process's map.
constexpr std::size_t THREAD_GLYPH_FONTS = 8;
constexpr quint32 THREAD_GLYPH_LIMIT = 4096;
thread_local std::deque<ThreadGlyphs> threadGlyphs;
thread_local int threadGlyphsGeneration = -1;

/// The glyph outlines of a run's font, kept by this thread as long as fonts are not added.
class RunGlyphs
{
public:
    explicit RunGlyphs(const QRawFont& font) : m_font(font), m_key(glyphKey(font))
    {
        const int current = fontGeneration();
        if (threadGlyphsGeneration != current)
        {
            threadGlyphs.clear();
            threadGlyphsGeneration = current;
        }
        const auto found = std::find_if(threadGlyphs.begin(), threadGlyphs.end(),
                                        [&](const ThreadGlyphs& kept) { return kept.key == m_key; });
        if (found != threadGlyphs.end())
        {
            m_kept = &*found;
            return;
        }
        if (threadGlyphs.size() == THREAD_GLYPH_FONTS)
            threadGlyphs.pop_back();
        threadGlyphs.push_front({m_key, {}});
        m_kept = &threadGlyphs.front();
    }

    /// The glyph's outline, alive while this thread keeps the font.
    const GlyphOutline& outline(quint32 glyph)
    {
        if (glyph >= THREAD_GLYPH_LIMIT)
        {
            m_far = glyphOutline(m_font, m_key, glyph);
            return *m_far;
        }
        std::vector<std::shared_ptr<const GlyphOutline>>& outlines = m_kept->outlines;
        if (glyph < outlines.size() && outlines[glyph])
            return *outlines[glyph];
        std::shared_ptr<const GlyphOutline> found = glyphOutline(m_font, m_key, glyph);
        if (glyph >= outlines.size())
            outlines.resize(glyph + 1);
        outlines[glyph] = std::move(found);
        return *outlines[glyph];
    }

private:
    const QRawFont& m_font;
    GlyphKey m_key;
    ThreadGlyphs* m_kept = nullptr;
    std::shared_ptr<const GlyphOutline> m_far;
};

/// Text positions are kept in 1/64 units, as the font engine places glyphs.
double toFixedUnits(double value)
{
    return static_cast<int>(value * 64) / 64.0;
}

/// The glyphs of one run of a shaped line and their positions from the line's origin, y down to the baseline.
struct LineRun
{
    QRawFont font;
    QVector<quint32> glyphs;
    QVector<QPointF> positions;
};

/// A line laid out for its glyph runs, unless its outlines must come from QPainterPath::addText.
struct LaidOutLine
{
    bool viaAddText = false;
    std::vector<LineRun> runs;
    double ascent = 0;
};

/// A line shaped by Qt for its glyph runs; lines that must go through addText (decorated fonts, right-to-left runs)
/// are marked so.
LaidOutLine shapeWithQt(const QFont& font, const QString& line)
{
    LaidOutLine result;
    result.viaAddText = font.underline() || font.overline() || font.strikeOut();
    if (result.viaAddText)
        return result;
    QTextLayout layout(line, font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    const QTextLine textLine = layout.createLine();
    layout.endLayout();
    if (!textLine.isValid())
        return result;
    // The line's runs in drawing order, as addText draws them; the layout's own list merges runs of one font in an
    // order that depends on the font engines' addresses.
    const QList<QGlyphRun> runs = textLine.glyphRuns();
    result.ascent = textLine.ascent();
    result.runs.reserve(static_cast<std::size_t>(runs.size()));
    for (const QGlyphRun& run : runs)
    {
        // Right-to-left runs are ordered apart.
        if (run.isRightToLeft())
            result.viaAddText = true;
        result.runs.push_back({run.rawFont(), run.glyphIndexes(), run.positions()});
    }
    return result;
}

/// Whether shaping leaves the glyphs of a font alone: the glyphs that none of the font's substitution and
/// positioning rules names, in a font without the older kerning and layout tables that the rules do not cover.
/// Such glyphs shape as they stand, one after another, whatever their neighbours.
class UntouchedGlyphs
{
public:
    explicit UntouchedGlyphs(const QRawFont& font)
    {
        for (const char* table : {"kern", "kerx", "morx", "mort", "trak"})
            if (!font.fontTable(table).isEmpty())
                return;
        hb_face_t* face = hb_face_create_for_tables(&UntouchedGlyphs::table, const_cast<QRawFont*>(&font), nullptr);
        m_named = hb_set_create();
        // Every rule of the tables, also those only other rules call: any glyph a rule may change or move is in the
        // input of some rule, so a line of glyphs none of them names comes out of shaping as it went in.
        for (const hb_tag_t rules : {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS})
        {
            const unsigned count = hb_ot_layout_table_get_lookup_count(face, rules);
            for (unsigned lookup = 0; lookup < count; ++lookup)
                hb_ot_layout_lookup_collect_glyphs(face, rules, lookup, m_named, m_named, m_named, nullptr);
        }
        m_face = face;
    }

    ~UntouchedGlyphs()
    {
        hb_set_destroy(m_named);
        hb_face_destroy(m_face);
    }

    UntouchedGlyphs(const UntouchedGlyphs&) = delete;
    UntouchedGlyphs& operator=(const UntouchedGlyphs&) = delete;

    bool contains(quint32 glyph) const
    {
        return m_face && !hb_set_has(m_named, glyph) &&
               hb_ot_layout_get_glyph_class(m_face, glyph) != HB_OT_LAYOUT_GLYPH_CLASS_MARK;
    }

private:
    static hb_blob_t* table(hb_face_t*, hb_tag_t tag, void* font)
    {
        const char name[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0};
        const QByteArray data = static_cast<const QRawFont*>(font)->fontTable(name);
        if (data.isEmpty())
            return nullptr;
        return hb_blob_create(data.constData(), static_cast<unsigned>(data.size()), HB_MEMORY_MODE_DUPLICATE, nullptr,
                              nullptr);
    }

    /// None where the font has tables the rules do not cover: then no glyph is left alone.
    hb_face_t* m_face = nullptr;
    hb_set_t* m_named = nullptr;
};

/// What a character of printable ASCII adds to a line of one font that Qt would shape as the characters' own glyphs
/// one after another:
/// - its place: the shaped advance to the next glyph;
/// - its ink, as QFontMetricsF::boundingRect adds it up: the font engine takes the ink's left and right ends of
///   glyph after glyph, each moved by the sum of the steps before it (its own whole-pixel steps, not the shaped
///   advances), and the width runs from the leftmost left end to the rightmost right end or the origin, whichever is
///   further right.
/// Values in the engine's 1/64 units, exact as doubles.
struct GlyphStep
{
    enum State : char
    {
        Unknown,
        Usable,
        Unusable,
    };
    State state = Unknown;
    quint32 glyph = 0;
    /// Shaped on its own in any line of printable ASCII.
    bool untouched = false;
    double advance = 0;
    State ink = Unknown;
    double inkLeft = 0;
    double inkRight = 0;
    double inkAdvance = 0;
};

constexpr ushort FIRST_STEP_CHARACTER = 0x21;
constexpr ushort LAST_STEP_CHARACTER = 0x7e;

struct FontSteps
{
    QFont font;
    int generation = 0;
    QRawFont rawFont;
    std::unique_ptr<UntouchedGlyphs> untouched;
    /// The baseline's place and the line's ascent where the font's own glyphs are shaped alone; NaN until found.
    double baseline = std::numeric_limits<double>::quiet_NaN();
    double ascent = 0;
    std::array<GlyphStep, LAST_STEP_CHARACTER - FIRST_STEP_CHARACTER + 1> steps{};
};

// A thread lays out lines in a few fonts; the steps of each are found once, character by character.
constexpr std::size_t STEP_FONTS = 8;
thread_local std::deque<FontSteps> fontSteps;

FontSteps& stepsOf(const QFont& font)
{
    const int current = generation;
    for (FontSteps& kept : fontSteps)
        if (kept.generation == current && kept.font == font)
            return kept;
    if (fontSteps.size() == STEP_FONTS)
        fontSteps.pop_back();
    fontSteps.emplace_front();
    FontSteps& steps = fontSteps.front();
    steps.font = font;
    steps.generation = current;
    steps.rawFont = QRawFont::fromFont(font);
    return steps;
}

/// The step of `c`: its glyph, and its advance as Qt shapes it twice in a row, one run of the font's own glyphs on
/// one baseline.
GlyphStep measureStep(const QFont& font, FontSteps& steps, QChar c)
{
    GlyphStep step;
    step.state = GlyphStep::Unusable;
    const QString one(c);
    const QVector<quint32> glyphs = steps.rawFont.glyphIndexesForString(one);
    if (glyphs.size() != 1 || glyphs[0] == 0)
        return step;
    const quint32 glyph = glyphs[0];
    const LaidOutLine shaped = shapeWithQt(font, one + one);
    if (shaped.viaAddText || shaped.runs.size() != 1)
        return step;
    const LineRun& run = shaped.runs.front();
    if (!(run.font == steps.rawFont) || run.glyphs != QVector<quint32>{glyph, glyph} || run.positions[0].x() != 0 ||
        run.positions[1].y() != run.positions[0].y() || !(run.positions[1].x() > 0))
        return step;
    if (std::isnan(steps.baseline))
    {
        steps.baseline = run.positions[0].y();
        steps.ascent = shaped.ascent;
    }
    if (run.positions[0].y() != steps.baseline || shaped.ascent != steps.ascent)
        return step;
    if (!steps.untouched)
        steps.untouched = std::make_unique<UntouchedGlyphs>(steps.rawFont);
    step.state = GlyphStep::Usable;
    step.glyph = glyph;
    step.untouched = steps.untouched->contains(glyph);
    step.advance = run.positions[1].x();
    return step;
}

GlyphStep& stepOf(const QFont& font, FontSteps& steps, ushort u)
{
    GlyphStep& step = steps.steps[u - FIRST_STEP_CHARACTER];
    if (step.state == GlyphStep::Unknown)
        step = measureStep(font, steps, QChar(u));
    return step;
}

/// A line of printable ASCII whose characters' glyphs shaping leaves alone, laid out from their steps as Qt would
/// place them: one run, each glyph at the sum of the advances before it. False for any other line.
bool shapeFromSteps(const QFont& font, const QString& line, LaidOutLine& result)
{
    if (line.isEmpty() || font.underline() || font.overline() || font.strikeOut() || font.letterSpacing() != 0 ||
        font.wordSpacing() != 0 || font.capitalization() != QFont::MixedCase)
        return false;
    FontSteps& steps = stepsOf(font);
    if (!steps.rawFont.isValid())
        return false;
    LineRun run;
    run.glyphs.resize(line.size());
    run.positions.resize(line.size());
    double x = 0;
    for (int i = 0; i < line.size(); ++i)
    {
        const ushort u = line.at(i).unicode();
        if (u < FIRST_STEP_CHARACTER || u > LAST_STEP_CHARACTER)
            return false;
        const GlyphStep& step = stepOf(font, steps, u);
        if (step.state != GlyphStep::Usable || !step.untouched)
            return false;
        run.glyphs[i] = step.glyph;
        run.positions[i] = QPointF(x, steps.baseline);
        x += step.advance;
    }
    run.font = steps.rawFont;
    result.viaAddText = false;
    result.ascent = steps.ascent;
    result.runs.clear();
    result.runs.push_back(std::move(run));
    return true;
}

/// A line shaped for its glyph runs: from the steps of its characters where shaping would leave their glyphs alone,
/// else by Qt.
LaidOutLine shapeLine(const QFont& font, const QString& line)
{
    LaidOutLine result;
    if (shapeFromSteps(font, line, result))
        return result;
    return shapeWithQt(font, line);
}

/// Marks a shaped line to go through addText when it starts left of zero: the engine places each script item at its
/// own start, cut to 1/64 towards zero, and from a start left of zero such cuts no longer add up.
void placeAt(LaidOutLine& laidOut, const QPointF& origin)
{
    laidOut.viaAddText = laidOut.viaAddText || origin.x() < 0;
}

LaidOutLine layOutLine(const QPointF& origin, const QFont& font, const QString& line)
{
    LaidOutLine result = shapeLine(font, line);
    placeAt(result, origin);
    return result;
}

/// The ink of `c`'s step, measured by the engine itself: the character alone and two and three in a row, shaped by
/// Qt into its own glyphs with ink that ends right of its origin; otherwise Unusable.
void measureInk(const QFont& font, const QFontMetricsF& metrics, FontSteps& steps, QChar c, GlyphStep& step)
{
    step.ink = GlyphStep::Unusable;
    const QRectF ink = steps.rawFont.boundingRect(step.glyph);
    if (!(ink.right() > 0))
        return;
    const QString one(c);
    const QString three = one + one + one;
    const LaidOutLine shaped = shapeWithQt(font, three);
    if (shaped.viaAddText || shaped.runs.size() != 1 || !(shaped.runs[0].font == steps.rawFont) ||
        shaped.runs[0].glyphs != QVector<quint32>{step.glyph, step.glyph, step.glyph})
        return;
    const double w1 = metrics.boundingRect(one).width();
    const double w2 = metrics.boundingRect(one + one).width();
    const double w3 = metrics.boundingRect(three).width();
    if (w1 != ink.right() - ink.left() || !(w2 > w1) || w3 - w2 != w2 - w1)
        return;
    step.ink = GlyphStep::Usable;
    step.inkLeft = ink.left();
    step.inkRight = ink.right();
    step.inkAdvance = w2 - w1;
}

/// The width QFontMetricsF::boundingRect gives a line, added up from its shaped glyphs where the line is one run of
/// the font's own glyphs for printable ASCII characters, one glyph each; false otherwise.
bool inkWidthFromGlyphs(const QFont& font, const QFontMetricsF& metrics, const QString& line,
                        const LaidOutLine& laidOut, double& width)
{
    if (laidOut.viaAddText || laidOut.runs.size() != 1)
        return false;
    const LineRun& run = laidOut.runs.front();
    if (run.glyphs.isEmpty() || run.glyphs.size() != line.size())
        return false;
    FontSteps& steps = stepsOf(font);
    if (!steps.rawFont.isValid() || !(run.font == steps.rawFont))
        return false;
    double reach = 0;
    double start = std::numeric_limits<double>::infinity();
    double end = 0;
    for (int i = 0; i < run.glyphs.size(); ++i)
    {
        const ushort u = line.at(i).unicode();
        if (u < FIRST_STEP_CHARACTER || u > LAST_STEP_CHARACTER)
            return false;
        GlyphStep& step = stepOf(font, steps, u);
        if (step.state != GlyphStep::Usable || step.glyph != run.glyphs[i])
            return false;
        if (step.ink == GlyphStep::Unknown)
            measureInk(font, metrics, steps, QChar(u), step);
        if (step.ink != GlyphStep::Usable)
            return false;
        start = std::min(start, reach + step.inkLeft);
        end = std::max(end, reach + step.inkRight);
        reach += step.inkAdvance;
    }
    width = end - start;
    return true;
}

/// The width of a line's ink as QFontMetricsF::boundingRect gives it, without shaping the line again where it can.
double inkWidth(const QFont& font, const QFontMetricsF& metrics, const QString& line, const LaidOutLine& laidOut)
{
    double width = 0;
    if (inkWidthFromGlyphs(font, metrics, line, laidOut, width))
        return width;
    return metrics.boundingRect(line).width();
}

/// Calls add(glyphOutline, dx, dy) for each glyph of the laid-out line with ink, moved by (dx, dy) from the origin.
template <typename Add> void forEachGlyph(const LaidOutLine& laidOut, const QPointF& origin, Add add)
{
    const double x = toFixedUnits(origin.x());
    const double y = toFixedUnits(origin.y()) - laidOut.ascent;
    for (const LineRun& run : laidOut.runs)
    {
        RunGlyphs outlines(run.font);
        for (int i = 0; i < run.glyphs.size(); ++i)
        {
            const GlyphOutline& outline = outlines.outline(run.glyphs[i]);
            if (!outline.empty)
                add(outline, x + run.positions[i].x(), y + run.positions[i].y());
        }
    }
}

/// Appends `outline` moved by (dx, dy), as QPainterPath::translated and addPath would: a trailing move is dropped.
void appendMoved(QVector<QPainterPath::Element>& elements, const QVector<QPainterPath::Element>& outline, double dx,
                 double dy)
{
    if (!elements.isEmpty() && elements.constLast().isMoveTo())
        elements.removeLast();
    const int first = elements.size();
    const int n = outline.size();
    // Resized rather than appended to: appending to an empty vector would share the outline's elements, giving up
    // the room made for the line and copying them again once moved.
    elements.resize(first + n);
    QPainterPath::Element* e = elements.data() + first;
    const QPainterPath::Element* from = outline.constData();
    if (dx == 0 && dy == 0)
    {
        std::copy(from, from + n, e);
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        e[i].x = from[i].x + dx;
        e[i].y = from[i].y + dy;
        e[i].type = from[i].type;
    }
}

/// Moves every element as QPainterPath::translate does.
void translateElements(QVector<QPainterPath::Element>& elements, double dx, double dy)
{
    if (dx == 0 && dy == 0)
        return;
    for (QPainterPath::Element& e : elements)
    {
        e.x += dx;
        e.y += dy;
    }
}

} // namespace

void addTextOutline(QPainterPath& path, const QPointF& origin, const QFont& font, const QString& line)
{
    const LaidOutLine laidOut = layOutLine(origin, font, line);
    if (laidOut.viaAddText)
        return path.addText(origin, font, line);
    forEachGlyph(laidOut, origin, [&](const GlyphOutline& outline, double dx, double dy) {
        path.addPath(outline.path.translated(dx, dy));
    });
}

LineGlyphs lineGlyphs(const QFont& font, const QString& line)
{
    LineGlyphs result;
    LaidOutLine laidOut;
    result.fromSteps = shapeFromSteps(font, line, laidOut);
    if (!result.fromSteps)
        laidOut = shapeWithQt(font, line);
    for (const LineRun& run : laidOut.runs)
    {
        result.glyphs += run.glyphs;
        result.positions += run.positions;
    }
    result.ascent = laidOut.ascent;
    return result;
}

double lineInkWidth(const QFont& font, const QString& line, bool* composed)
{
    const QFontMetricsF metrics(font);
    const LaidOutLine laidOut = shapeLine(font, line);
    double width = 0;
    const bool fromGlyphs = inkWidthFromGlyphs(font, metrics, line, laidOut, width);
    if (composed)
        *composed = fromGlyphs;
    return fromGlyphs ? width : metrics.boundingRect(line).width();
}

int fontGeneration()
{
    return generation;
}

void fontsChanged()
{
    ++generation;
}

namespace
{

QFont buildFont(const std::string& family, const std::string& style, double pointSize, bool underline)
{
    const QString familyName = QString::fromStdString(family);
    const QString styleName = QString::fromStdString(style);
    QFont font(familyName);
    font.setStyleName(styleName);
    font.setStyleStrategy(QFont::PreferOutline);
    font.setHintingPreference(QFont::PreferNoHinting);
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    font.setUnderline(underline);
    const std::pair<bool, bool> boldItalic = boldAndItalic(familyName, styleName);
    font.setBold(boldItalic.first);
    font.setItalic(boldItalic.second);
    return QFont(font, fontResolutionDevice());
}

struct RecentFont
{
    std::string family;
    std::string style;
    double pointSize;
    bool underline;
    int generation;
    QFont font;
};

// A barcode asks for the same few fonts in every row, and building one goes through the font database: each thread
// keeps its last few. A font is only ever used on the thread that built it, as QFont is not thread-safe.
constexpr size_t RECENT_FONTS = 8;
thread_local std::deque<RecentFont> recentFonts;

} // namespace

QFont makeFont(const std::string& family, const std::string& style, double pointSize, bool underline)
{
    const int currentGeneration = generation;
    for (const RecentFont& r : recentFonts)
        if (r.pointSize == pointSize && r.underline == underline && r.generation == currentGeneration &&
            r.family == family && r.style == style)
            return r.font;
    QFont font = buildFont(family, style, pointSize, underline);
    if (recentFonts.size() == RECENT_FONTS)
        recentFonts.pop_back();
    recentFonts.push_front({family, style, pointSize, underline, currentGeneration, font});
    return font;
}

namespace
{

TextPath layOut(const QString& text, const QFont& font, int lineMode, double boxWidth, double leading, double s,
                int alignment);

struct RecentLayout
{
    QString text;
    QFont font;
    int lineMode;
    double boxWidth;
    double leading;
    double s;
    int alignment;
    int generation;
    TextPath path;
};

// A text is measured and then drawn with the same font and box, and rows of a batch repeat texts: each thread keeps
// its last few layouts.
constexpr int RECENT_LAYOUTS = 8;
thread_local std::deque<RecentLayout> recentLayouts;

} // namespace

TextPath layoutTextPath(const QString& text, const QFont& font, int lineMode, double boxWidth, double leading, double s,
                        int alignment)
{
    const int currentGeneration = generation;
    for (const RecentLayout& r : recentLayouts)
        if (r.text == text && r.font == font && r.lineMode == lineMode && r.boxWidth == boxWidth &&
            r.leading == leading && r.s == s && r.alignment == alignment && r.generation == currentGeneration)
            return r.path;
    TextPath path = layOut(text, font, lineMode, boxWidth, leading, s, alignment);
    if (recentLayouts.size() == RECENT_LAYOUTS)
        recentLayouts.pop_back();
    recentLayouts.push_front({text, font, lineMode, boxWidth, leading, s, alignment, currentGeneration, path});
    return path;
}

namespace
{

/// The lines of a text block with the left ends of their baselines, in the font's units, each shaped once.
struct PlacedLine
{
    QString text;
    QPointF origin;
    LaidOutLine laidOut;
};

QVector<PlacedLine> placeLines(const QString& text, const QFont& font, int lineMode, double boxWidth, double leading,
                               double s, int alignment)
{
    const QFontMetricsF metrics(font);
    const QStringList lines = layoutLines(text, metrics, lineMode, boxWidth, s);
    QVector<PlacedLine> placed;
    for (int k = 0; k < lines.size(); ++k)
    {
        const QString& line = lines[k];
        if (line.isEmpty())
            continue;
        LaidOutLine laidOut = shapeLine(font, line);
        // Left-aligned lines start at zero whatever their width.
        double x = 0;
        if (alignment == 1 || alignment == 2)
        {
            const double w = inkWidth(font, metrics, line, laidOut);
            x = alignment == 1 ? (boxWidth - w) / 2 : boxWidth - w;
        }
        const QPointF origin(x, k * leading / s);
        placeAt(laidOut, origin);
        placed.append({line, origin, std::move(laidOut)});
    }
    return placed;
}

/// The outlines of lines that all go through glyph runs, appended straight from the kept glyph outlines; false
/// when a line must go through addText.
bool layOutFromGlyphs(const QVector<PlacedLine>& lines, TextPath& result)
{
    int firstLineEnd = -1;
    OutlineBounds firstLine;
    SketchBuilder sketch;
    for (const PlacedLine& line : lines)
    {
        const LaidOutLine& laidOut = line.laidOut;
        if (laidOut.viaAddText)
            return false;
        // Room for the line's outlines at once: looking the glyphs up twice costs less than growing the elements.
        int added = 0;
        forEachGlyph(laidOut, line.origin,
                     [&](const GlyphOutline& outline, double, double) { added += outline.elements.size(); });
        result.elements.reserve(result.elements.size() + added);
        forEachGlyph(laidOut, line.origin, [&](const GlyphOutline& outline, double dx, double dy) {
            appendMoved(result.elements, outline.elements, dx, dy);
            sketch.add(outline.elements, outline.sketch, result.elements.size() - outline.elements.size(), dx, dy);
        });
        if (firstLineEnd < 0)
        {
            firstLine = sketch.valid() ? boundsOf(sketch.sketch(), result.elements) : outlineBounds(result.elements);
            firstLineEnd = result.elements.size();
        }
    }
    result.firstLineHeight = firstLine.box.normalized().height();
    const OutlineBounds bounds =
        result.elements.size() == firstLineEnd ? std::move(firstLine) : outlineBounds(result.elements);
    const double dx = -bounds.box.left();
    const double dy = -bounds.box.top();
    translateElements(result.elements, dx, dy);
    result.box = movedBounds(bounds, result.elements, dx, dy);
    return true;
}

/// The outlines built as one QPainterPath, for lines that go through addText.
void layOutAsPath(const QVector<PlacedLine>& lines, const QFont& font, TextPath& result)
{
    QPainterPath path;
    for (int k = 0; k < lines.size(); ++k)
    {
        addTextOutline(path, lines[k].origin, font, lines[k].text);
        if (k == 0)
            result.firstLineHeight = path.boundingRect().normalized().height();
    }
    const QRectF box = path.boundingRect();
    path.translate(-box.left(), -box.top());
    result.box = path.boundingRect();
    result.elements.clear();
    result.elements.reserve(path.elementCount());
    for (int i = 0; i < path.elementCount(); ++i)
        result.elements.append(path.elementAt(i));
}

TextPath layOut(const QString& text, const QFont& font, int lineMode, double boxWidth, double leading, double s,
                int alignment)
{
    TextPath result;
    if (!(s > 0) || !std::isfinite(s))
        return result;
    const QVector<PlacedLine> lines = placeLines(text, font, lineMode, boxWidth, leading, s, alignment);
    if (!layOutFromGlyphs(lines, result))
    {
        result = TextPath();
        layOutAsPath(lines, font, result);
    }
    return result;
}

} // namespace

void appendTextCommands(DrawCommandList& list, const QString& text, double x, double y, double boxWidth,
                        double boundsHeight, const BarcodesLib::FontSpec& font, int colorIndex, int alignment)
{
    appendBeginText(list);
    const double s = font.scale;
    const QFont qfont = makeFont(font.family, font.style, font.size, font.underline);
    const TextPath laidOut = layoutTextPath(text, qfont, font.lineMode, boxWidth, font.leading, s, alignment);
    const QVector<QPainterPath::Element>& elements = laidOut.elements;
    const double slack = boxWidth - laidOut.box.width() * s;
    if (alignment == 1)
        x += slack / 2;
    else if (alignment == 2)
        x += slack;
    appendSetColor(list, colorIndex);
    appendNewPath(list);
    // A text is a few hundred commands, at most one for each element: room is made once, doubling as push_back
    // would.
    const std::size_t needed = list.size() + elements.size() + 2;
    if (list.capacity() < needed)
        list.reserve(std::max(needed, 2 * list.capacity()));
    const auto point = [&](const QPainterPath::Element& e) {
        return QPointF(s * e.x + x, boundsHeight - (s * e.y + y));
    };
    const int n = elements.size();
    for (int i = 0; i < n; ++i)
    {
        const QPainterPath::Element& e = elements[i];
        if (e.isMoveTo() || e.isLineTo())
        {
            const QPointF p = point(e);
            DrawCommand& c = list.emplace_back();
            c.type = e.isMoveTo() ? DrawCommand::MoveTo : DrawCommand::LineTo;
            c.x1 = p.x();
            c.y1 = p.y();
        }
        else if (e.isCurveTo() && i + 2 < n)
        {
            const QPointF c1 = point(e);
            const QPointF c2 = point(elements[i + 1]);
            const QPointF end = point(elements[i + 2]);
            DrawCommand& c = list.emplace_back();
            c.type = DrawCommand::CurveTo;
            c.x1 = c1.x();
            c.y1 = c1.y();
            c.x2 = c2.x();
            c.y2 = c2.y();
            c.x3 = end.x();
            c.y3 = end.y();
            i += 2;
        }
    }
    appendClosePath(list);
    appendFill(list);
}

} // namespace Rendering
