/*
 * Stores one colour in the model it was given in and converts a copy when a reader asks for the
 * other model. Edits from setCmyk and setRgb meet in setColorUndo, which pushes a command holding
 * the old and new colour. Loading goes through find and assigns the colour directly, past the undo
 * stack.
 */
#include "model/elements/Color.h"

#include "common/ColorConverter.h"
#include "model/CommandId.h"
#include "model/SavedBarcode.h"
#include "model/Setters.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace Model::Elements
{

Color::Color(QUndoStack* undo) : m_undo(undo)
{
}

bool Color::isRgb() const
{
    return m_color.spec() == QColor::Rgb;
}

QColor Color::cmykColor() const
{
    if (m_color.spec() == QColor::Cmyk)
    {
        return m_color;
    }
    // The converted colour is returned and not kept, so m_color retains its model and each such
    // call converts again.
    return ColorConverter::instance()->toCmyk(m_color);
}

QColor Color::rgbColor() const
{
    if (m_color.spec() == QColor::Rgb)
    {
        return m_color;
    }
    return ColorConverter::instance()->toRgb(m_color);
}

void Color::setAsCmyk(const QColor& color)
{
    m_color = color.spec() == QColor::Cmyk ? color : ColorConverter::instance()->toCmyk(color);
}

void Color::set_spot(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_spot, value, direct, QStringLiteral("Change spot colour"),
                        [this] { emit spot_changed(); });
}

void Color::set_supportsTransparency(bool value, bool direct)
{
    applyValue<bool>(m_undo, m_supportsTransparency, value, direct, QStringLiteral("Change transparency"),
                     [this] { emit supportsTransparency_changed(); });
}

QList<double> Color::cmyk() const
{
    return {m_color.cyanF(), m_color.magentaF(), m_color.yellowF(), m_color.blackF(), m_color.alphaF()};
}

void Color::setCmyk(double c, double m, double y, double k, double a)
{
    setColorUndo(QColor::fromCmykF(c, m, y, k, a));
}

QList<double> Color::rgb() const
{
    return {m_color.redF(), m_color.greenF(), m_color.blueF(), m_color.alphaF()};
}

void Color::setRgb(double r, double g, double b, double a)
{
    setColorUndo(QColor::fromRgbF(r, g, b, a));
}

void Color::setColorUndo(const QColor& color)
{
    // QColor equality includes the colour model, so the RGB twin of a CMYK colour counts as a change.
    if (color == m_color)
    {
        return;
    }

    // Whole QColor values are kept, so undo brings back the colour model as well as the
    // components.
    class Command : public QUndoCommand
    {
    public:
        Command(Color* element, const QColor& oldColor, const QColor& newColor)
            : m_element(element), m_oldColor(oldColor), m_newColor(newColor)
        {
            setText(QStringLiteral("Change colour"));
        }
        void undo() override { apply(m_oldColor); }
        void redo() override { apply(m_newColor); }
        int id() const override { return static_cast<int>(CommandId::NoMerge); }

    private:
        void apply(const QColor& color)
        {
            m_element->m_color = color;
            emit m_element->colorChanged();
        }

        // Not owned: the element must outlive this command on the undo stack.
        Color* m_element;
        QColor m_oldColor;
        QColor m_newColor;
    };

    // QUndoStack::push calls redo at once, and that call is what stores the colour and emits
    // colorChanged.
    m_undo->push(new Command(this, m_color, color));
}

namespace
{

const QString COLOR_KEY = QStringLiteral("color");
const QString SPOT_KEY = QStringLiteral("spot");

} // namespace

QVariantMap Color::save() const
{
    // The spot name is written even when empty, so loading this map into another element clears a
    // name set there.
    return {{COLOR_KEY, colorToString(m_color)}, {SPOT_KEY, m_spot}};
}

void Color::load(const QVariantMap& map)
{
    load(find(map));
}

Color::Found Color::find(const QVariantMap& map)
{
    Found found;
    // An invalid fallback marks a text that gives no colour: every colour parsed is valid.
    const QColor parsed = colorFromString(map.value(COLOR_KEY).toString(), QColor());
    // "0;0;0;1;1" gives CMYK black and "0;0;0;1" opaque RGB black, while "0;0;1" has too few
    // numbers and leaves found.color unset. An absent key reads as an empty text and ends the same
    // way.
    if (parsed.isValid())
    {
        found.color = parsed;
    }
    const auto spot = map.constFind(SPOT_KEY);
    // Looking up the key itself tells an absent name, which keeps the current one, from an empty
    // name, which replaces it.
    if (spot != map.constEnd())
    {
        found.spot = spot.value().toString();
    }
    return found;
}

void Color::load(const Found& found)
{
    // The colour keeps the model its text names (five numbers CMYK, four RGB); no undo step and no signal, as the
    // document is being built.
    if (found.color)
    {
        m_color = *found.color;
    }
    if (found.spot)
    {
        set_spot(*found.spot, true);
    }
}

} // namespace Model::Elements
