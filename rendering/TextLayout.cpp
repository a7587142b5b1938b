#include "rendering/TextLayout.h"

#include "rendering/FontAnswers.h"
#include "rendering/LineBreaks.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <tuple>
#include <utility>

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

/// A glyph's outline at the origin: texts are drawn from a few glyphs, while loading one from the font file is slow
/// (a batch draws the same digits in every row).
QPainterPath glyphOutline(const QRawFont& font, quint32 glyph)
{
    using Key = std::tuple<QString, QString, double, int, int, quint32>;
    static FontAnswers<Key, QPainterPath> outlines(20000);
    return outlines.get({font.familyName(), font.styleName(), font.pixelSize(), font.weight(), int(font.style()), glyph},
                        [&] { return font.pathForGlyph(glyph); });
}

/// Text positions are kept in 1/64 units, as the font engine places glyphs.
double toFixedUnits(double value)
{
    return static_cast<int>(value * 64) / 64.0;
}

} // namespace

void addTextOutline(QPainterPath& path, const QPointF& origin, const QFont& font, const QString& line)
{
    if (font.underline() || font.overline() || font.strikeOut())
        return path.addText(origin, font, line);
    QTextLayout layout(line, font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    const QTextLine textLine = layout.createLine();
    layout.endLayout();
    if (!textLine.isValid())
        return;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // The engine places each script item at its own start, cut to 1/64 towards zero; from a start left of zero such
    // cuts no longer add up, and right-to-left runs are ordered apart: those lines go through addText.
    const bool rightToLeft =
        std::any_of(runs.begin(), runs.end(), [](const QGlyphRun& run) { return run.isRightToLeft(); });
    if (rightToLeft || origin.x() < 0)
        return path.addText(origin, font, line);
    const double x = toFixedUnits(origin.x());
    const double y = toFixedUnits(origin.y()) - textLine.ascent();
    for (const QGlyphRun& run : runs)
    {
        const QRawFont rawFont = run.rawFont();
        const QVector<quint32> glyphs = run.glyphIndexes();
        const QVector<QPointF> positions = run.positions();
        for (int i = 0; i < glyphs.size(); ++i)
        {
            const QPainterPath outline = glyphOutline(rawFont, glyphs[i]);
            if (!outline.isEmpty())
                path.addPath(outline.translated(x + positions[i].x(), y + positions[i].y()));
        }
    }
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

TextPath layOut(const QString& text, const QFont& font, int lineMode, double boxWidth, double leading, double s,
                int alignment)
{
    TextPath result;
    if (!(s > 0) || !std::isfinite(s))
        return result;
    const QFontMetricsF metrics(font);
    const QStringList lines = layoutLines(text, metrics, lineMode, boxWidth, s);
    bool firstLine = true;
    for (int k = 0; k < lines.size(); ++k)
    {
        const QString& line = lines[k];
        if (line.isEmpty())
            continue;
        const double w = metrics.boundingRect(line).width();
        const double x = alignment == 1 ? (boxWidth - w) / 2 : (alignment == 2 ? boxWidth - w : 0.0);
        addTextOutline(result.path, QPointF(x, k * leading / s), font, line);
        if (firstLine)
        {
            result.firstLineHeight = result.path.boundingRect().normalized().height();
            firstLine = false;
        }
    }
    const QRectF box = result.path.boundingRect();
    result.path.translate(-box.left(), -box.top());
    return result;
}

} // namespace

void appendTextCommands(DrawCommandList& list, const QString& text, double x, double y, double boxWidth,
                        double boundsHeight, const BarcodesLib::FontSpec& font, int colorIndex, int alignment)
{
    appendBeginText(list);
    const double s = font.scale;
    const QFont qfont = makeFont(font.family, font.style, font.size, font.underline);
    const QPainterPath path = layoutTextPath(text, qfont, font.lineMode, boxWidth, font.leading, s, alignment).path;
    const double slack = boxWidth - path.boundingRect().width() * s;
    if (alignment == 1)
        x += slack / 2;
    else if (alignment == 2)
        x += slack;
    appendSetColor(list, colorIndex);
    appendNewPath(list);
    const auto point = [&](const QPainterPath::Element& e) {
        return QPointF(s * e.x + x, boundsHeight - (s * e.y + y));
    };
    for (int i = 0; i < path.elementCount(); ++i)
    {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.isMoveTo())
        {
            const QPointF p = point(e);
            appendMoveTo(list, p.x(), p.y());
        }
        else if (e.isLineTo())
        {
            const QPointF p = point(e);
            appendLineTo(list, p.x(), p.y());
        }
        else if (e.isCurveTo() && i + 2 < path.elementCount())
        {
            const QPointF c1 = point(e);
            const QPointF c2 = point(path.elementAt(i + 1));
            const QPointF end = point(path.elementAt(i + 2));
            appendCurveTo(list, c1.x(), c1.y(), c2.x(), c2.y(), end.x(), end.y());
            i += 2;
        }
    }
    appendClosePath(list);
    appendFill(list);
}

} // namespace Rendering
