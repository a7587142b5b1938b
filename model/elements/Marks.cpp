/*
 * Stores the switches and measures for the border, margins, crop marks and canvas around a symbol.
 * A numeric setter first clamps to its range from the table below, then hands the result to
 * applyValue, which records an undo step unless direct is true. Loading uses the same setters, so
 * a saved file cannot bring in a number beyond these ranges. No setter reads another field, which
 * makes the switches and measures independent and the order of loading unimportant.
 */
#include "model/elements/Marks.h"

#include "model/SavedFields.h"
#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

namespace
{

// The ranges the editor offers; lengths in millimetres, font sizes in points.
constexpr Limits<double> BORDER_WIDTH{0.001, 10.0};
// Zero is allowed here, unlike for the border width, so the padding can be absent while the border
// is still drawn with a positive width.
constexpr Limits<double> BORDER_CANVAS_PADDING{0.0, 100.0};
// The four margins have separate limits with equal values, so the range of one side can change
// without touching the others.
constexpr Limits<double> LEFT_MARGIN{0.0, 100.0};
constexpr Limits<double> RIGHT_MARGIN{0.0, 100.0};
constexpr Limits<double> TOP_MARGIN{0.0, 100.0};
constexpr Limits<double> BOTTOM_MARGIN{0.0, 100.0};
constexpr Limits<double> CROP_MARK_OFFSET{0.0, 100.0};
// The lower limit keeps the line width above zero: a request for 0 is stored as 0.001.
constexpr Limits<double> CROP_MARK_WIDTH{0.001, 10.0};
// The length shares the lower limit of the width but may reach 100; the default of 20 lies inside
// the range.
constexpr Limits<double> CROP_MARK_LENGTH{0.001, 100.0};
// A canvas side is never set below 10, so 0 or a negative number becomes 10 rather than an empty
// canvas.
constexpr Limits<double> CANVAS_WIDTH{10.0, 1000.0};
constexpr Limits<double> CANVAS_HEIGHT{10.0, 1000.0};
// The offsets are the only ranges that reach below zero, which allows a shift in either direction
// along an axis.
constexpr Limits<double> CANVAS_OFFSET_H{-1000.0, 1000.0};
constexpr Limits<double> CANVAS_OFFSET_V{-1000.0, 1000.0};

} // namespace

Marks::Marks(QUndoStack* undo) : m_undo(undo)
{
}

void Marks::set_border(bool value, bool direct)
{
    // Only the switch changes; the width and padding keep their values, so turning the border back
    // on finds them as they were.
    applyValue<bool>(m_undo, m_border, value, direct, QStringLiteral("Change border"),
                     [this] { emit border_changed(); });
}

void Marks::set_borderWidth(double value, bool direct)
{
    // The clamp comes before applyValue, so the value handed over for the undo step is already in
    // range: 25 is passed on as 10.
    applyValue<double>(m_undo, m_borderWidth, clampUpperFirst(value, BORDER_WIDTH), direct,
                       QStringLiteral("Change border width"), [this] { emit borderWidth_changed(); });
}

void Marks::set_borderFollowsCanvas(bool value, bool direct)
{
    // This is stored whether or not the canvas is switched on; the two flags are not checked
    // against each other here.
    applyValue<bool>(m_undo, m_borderFollowsCanvas, value, direct, QStringLiteral("Change border follows canvas"),
                     [this] { emit borderFollowsCanvas_changed(); });
}

void Marks::set_borderCanvasPadding(double value, bool direct)
{
    applyValue<double>(m_undo, m_borderCanvasPadding, clampUpperFirst(value, BORDER_CANVAS_PADDING), direct,
                       QStringLiteral("Change border canvas padding"), [this] { emit borderCanvasPadding_changed(); });
}

void Marks::set_margins(bool value, bool direct)
{
    // Switching margins off does not zero the four sides, which remain stored and are still saved.
    applyValue<bool>(m_undo, m_margins, value, direct, QStringLiteral("Change margins"),
                     [this] { emit margins_changed(); });
}

void Marks::set_leftMargin(double value, bool direct)
{
    // A negative margin is raised to 0 and 150 is lowered to 100; the other three sides are not
    // adjusted to match.
    applyValue<double>(m_undo, m_leftMargin, clampUpperFirst(value, LEFT_MARGIN), direct,
                       QStringLiteral("Change left margin"), [this] { emit leftMargin_changed(); });
}

void Marks::set_rightMargin(double value, bool direct)
{
    applyValue<double>(m_undo, m_rightMargin, clampUpperFirst(value, RIGHT_MARGIN), direct,
                       QStringLiteral("Change right margin"), [this] { emit rightMargin_changed(); });
}

void Marks::set_topMargin(double value, bool direct)
{
    applyValue<double>(m_undo, m_topMargin, clampUpperFirst(value, TOP_MARGIN), direct,
                       QStringLiteral("Change top margin"), [this] { emit topMargin_changed(); });
}

void Marks::set_bottomMargin(double value, bool direct)
{
    applyValue<double>(m_undo, m_bottomMargin, clampUpperFirst(value, BOTTOM_MARGIN), direct,
                       QStringLiteral("Change bottom margin"), [this] { emit bottomMargin_changed(); });
}

void Marks::set_cropMarks(bool value, bool direct)
{
    // The offset, width and length of the marks are left alone, so they survive switching the
    // marks off and on.
    applyValue<bool>(m_undo, m_cropMarks, value, direct, QStringLiteral("Change crop marks"),
                     [this] { emit cropMarks_changed(); });
}

void Marks::set_cropMarkOffset(double value, bool direct)
{
    // An offset of 0 is accepted as it is, while -1 becomes 0.
    applyValue<double>(m_undo, m_cropMarkOffset, clampUpperFirst(value, CROP_MARK_OFFSET), direct,
                       QStringLiteral("Change crop mark offset"), [this] { emit cropMarkOffset_changed(); });
}

void Marks::set_cropMarkWidth(double value, bool direct)
{
    applyValue<double>(m_undo, m_cropMarkWidth, clampUpperFirst(value, CROP_MARK_WIDTH), direct,
                       QStringLiteral("Change crop mark width"), [this] { emit cropMarkWidth_changed(); });
}

void Marks::set_cropMarkLength(double value, bool direct)
{
    applyValue<double>(m_undo, m_cropMarkLength, clampUpperFirst(value, CROP_MARK_LENGTH), direct,
                       QStringLiteral("Change crop mark length"), [this] { emit cropMarkLength_changed(); });
}

void Marks::set_canvas(bool value, bool direct)
{
    // Turning the canvas off keeps its size and offsets for later use.
    applyValue<bool>(m_undo, m_canvas, value, direct, QStringLiteral("Change canvas"),
                     [this] { emit canvas_changed(); });
}

void Marks::set_canvasWidth(double value, bool direct)
{
    // The height is not scaled along with the width, so a change of both takes two calls and,
    // without direct, two separate applyValue changes.
    applyValue<double>(m_undo, m_canvasWidth, clampUpperFirst(value, CANVAS_WIDTH), direct,
                       QStringLiteral("Change canvas width"), [this] { emit canvasWidth_changed(); });
}

void Marks::set_canvasHeight(double value, bool direct)
{
    applyValue<double>(m_undo, m_canvasHeight, clampUpperFirst(value, CANVAS_HEIGHT), direct,
                       QStringLiteral("Change canvas height"), [this] { emit canvasHeight_changed(); });
}

void Marks::set_canvasOffsetH(double value, bool direct)
{
    // Limited by fixed bounds and not by the canvas width, so an offset may be larger than the
    // canvas itself: 300 is kept with a width of 100.
    applyValue<double>(m_undo, m_canvasOffsetH, clampUpperFirst(value, CANVAS_OFFSET_H), direct,
                       QStringLiteral("Change canvas offset h"), [this] { emit canvasOffsetH_changed(); });
}

void Marks::set_canvasOffsetV(double value, bool direct)
{
    applyValue<double>(m_undo, m_canvasOffsetV, clampUpperFirst(value, CANVAS_OFFSET_V), direct,
                       QStringLiteral("Change canvas offset v"), [this] { emit canvasOffsetV_changed(); });
}

namespace
{

// The keys of this element in saved barcode files; the setters apply the limits.
const std::array<SavedField<Marks>, 18> SAVED_FIELDS{{
    boolField<Marks, &Marks::border, &Marks::set_border>(QStringLiteral("border")),
    doubleField<Marks, &Marks::borderWidth, &Marks::set_borderWidth>(QStringLiteral("border-width")),
    boolField<Marks, &Marks::borderFollowsCanvas, &Marks::set_borderFollowsCanvas>(
        QStringLiteral("border-follows-canvas")),
    doubleField<Marks, &Marks::borderCanvasPadding, &Marks::set_borderCanvasPadding>(
        QStringLiteral("border-canvas-padding")),
    boolField<Marks, &Marks::margins, &Marks::set_margins>(QStringLiteral("margins")),
    doubleField<Marks, &Marks::leftMargin, &Marks::set_leftMargin>(QStringLiteral("left-margin")),
    doubleField<Marks, &Marks::topMargin, &Marks::set_topMargin>(QStringLiteral("top-margin")),
    doubleField<Marks, &Marks::rightMargin, &Marks::set_rightMargin>(QStringLiteral("right-margin")),
    doubleField<Marks, &Marks::bottomMargin, &Marks::set_bottomMargin>(QStringLiteral("bottom-margin")),
    boolField<Marks, &Marks::cropMarks, &Marks::set_cropMarks>(QStringLiteral("crop-marks")),
    doubleField<Marks, &Marks::cropMarkOffset, &Marks::set_cropMarkOffset>(QStringLiteral("crop-mark-offset")),
    doubleField<Marks, &Marks::cropMarkWidth, &Marks::set_cropMarkWidth>(QStringLiteral("crop-mark-width")),
    doubleField<Marks, &Marks::cropMarkLength, &Marks::set_cropMarkLength>(QStringLiteral("crop-mark-length")),
    boolField<Marks, &Marks::canvas, &Marks::set_canvas>(QStringLiteral("canvas")),
    doubleField<Marks, &Marks::canvasWidth, &Marks::set_canvasWidth>(QStringLiteral("canvas-width")),
    doubleField<Marks, &Marks::canvasHeight, &Marks::set_canvasHeight>(QStringLiteral("canvas-height")),
    doubleField<Marks, &Marks::canvasOffsetH, &Marks::set_canvasOffsetH>(QStringLiteral("canvas-offset-h")),
    doubleField<Marks, &Marks::canvasOffsetV, &Marks::set_canvasOffsetV>(QStringLiteral("canvas-offset-v")),
}};

} // namespace

QVariantMap Marks::save() const
{
    // Measures are written even when their switch is off, since the table lists both kinds of
    // field without a condition.
    return saveFields(*this, SAVED_FIELDS);
}

void Marks::load(const QVariantMap& map)
{
    // A key missing from the map leaves its field as it was and not at its default, so loading
    // into an element already in use can mix old and new values.
    loadFields(*this, map, SAVED_FIELDS);
}

FoundFields<Marks> Marks::find(const QVariantMap& map)
{
    return FoundFields<Marks>(map, SAVED_FIELDS);
}

void Marks::load(const FoundFields<Marks>& found)
{
    // Ends in the same direct setters as the map version, so the limits hold for this path too.
    found.loadInto(*this);
}

} // namespace Model::Elements
