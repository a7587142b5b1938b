// Fonts and text outlines at a fixed resolution, shared by the text measurement and the recording canvas.
#pragma once

#include "barcodeslib/Types.h"
#include "rendering/DrawCommand.h"

#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QVector>
#include <string>

namespace Rendering
{

/// Resolution at which every text is measured and outlined. Metrics read at this resolution are taken as points,
/// and the layout's size factors (the 0.75 of free text blocks) assume it. Using a fixed value instead of the
/// screen's keeps the output identical on every display and on headless servers.
constexpr int FONT_DPI = 96;

/// Counts the changes of the installed fonts; answers kept about fonts (bold and italic styles, fitted sizes) are
/// forgotten when it moves on.
int fontGeneration();
/// To be called after fonts were added to the process.
void fontsChanged();

/// A font for `family` and `style` (UTF-8): outlines preferred, no hinting, fractional point size kept; bold and
/// italic as the font database says the style stands for. Its resolution is FONT_DPI.
QFont makeFont(const std::string& family, const std::string& style, double pointSize, bool underline);

/// The outlines of a laid-out text block, as the elements of a QPainterPath, with their QPainterPath::boundingRect
/// and the height of the first line's ink (unscaled units). Copies share the elements.
struct TextPath
{
    QVector<QPainterPath::Element> elements;
    QRectF box;
    double firstLineHeight = 0;
};

/// Adds the outlines of one line of text whose baseline starts at `origin`, the same path as QPainterPath::addText
/// gives, built from glyph outlines kept for the process (decorated fonts, such as underlined ones, go through
/// addText itself).
void addTextOutline(QPainterPath& path, const QPointF& origin, const QFont& font, const QString& line);

/// The width of a line's ink as QFontMetricsF::boundingRect gives it. Where the line shapes into one run of the
/// font's own glyphs for printable ASCII characters, one glyph each, the width is added up from what each glyph
/// adds, so that a line is shaped only once; `composed` (when given) tells whether it was.
double lineInkWidth(const QFont& font, const QString& line, bool* composed = nullptr);

/// One line as shaped for its outlines: the glyph indexes of its runs one after another, their positions from the
/// line's origin, the line's ascent, and whether it was laid out from the steps of its characters (a line of printable
/// ASCII whose glyphs no shaping rule of the font names) rather than shaped by Qt.
struct LineGlyphs
{
    QVector<quint32> glyphs;
    QVector<QPointF> positions;
    double ascent = 0;
    bool fromSteps = false;
};
LineGlyphs lineGlyphs(const QFont& font, const QString& line);

/// Lays `text` out in lines (line mode 0: one line with line returns as spaces; 1: the text's own lines; 2: its
/// own lines wrapped to `boxWidth` points at scale `s`), `leading` points apart in final size, aligned against
/// each other (0 left, 1 centre, 2 right), and moves the result so that its outline box starts at (0, 0).
/// A non-positive or non-finite `s` gives an empty path. `font` comes from makeFont: each thread keeps its last few
/// layouts by font, and fonts compare equal whatever their resolution, which makeFont fixes.
TextPath layoutTextPath(const QString& text, const QFont& font, int lineMode, double boxWidth, double leading, double s,
                        int alignment);

/// Appends a text as one filled outline path: BeginText, SetColor, NewPath, the outline, ClosePath, Fill.
/// (x, y) is the top-left of the text box in points measured downwards from the top of a picture
/// `boundsHeight` points high; `boxWidth` in points; `font.scale` is the final glyph scale.
void appendTextCommands(DrawCommandList& list, const QString& text, double x, double y, double boxWidth,
                        double boundsHeight, const BarcodesLib::FontSpec& font, int colorIndex, int alignment);

} // namespace Rendering
