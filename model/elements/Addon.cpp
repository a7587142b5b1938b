/*
 * Holds the add-on's font settings and connects each one to undo, change signals and the saved
 * map. The property setters go through applyValue, which drops an equal value, assigns and
 * notifies at once when `direct` is set, and otherwise pushes a command. One table of keys serves
 * saving, finding and loading, so a property without a row there is neither written nor read.
 */
#include "model/elements/Addon.h"

#include "model/SavedFields.h"
#include "model/Setters.h"
#include "model/elements/FontStyleCommand.h"

#include <QUndoStack>

namespace Model::Elements
{

namespace
{

// The ranges the editor offers; lengths in millimetres, font sizes in points.
constexpr Limits<double> FONT_SIZE{1.0, 100.0};

} // namespace

Addon::Addon(QUndoStack* undo) : m_undo(undo)
{
}

void Addon::set_justify(bool value, bool direct)
{
    applyValue<bool>(m_undo, m_justify, value, direct, QStringLiteral("Change justify"),
                     [this] { emit justify_changed(); });
}

void Addon::set_autoSize(bool value, bool direct)
{
    applyValue<bool>(m_undo, m_autoSize, value, direct, QStringLiteral("Change auto size"),
                     [this] { emit autoSize_changed(); });
}

void Addon::set_fontSize(double value, bool direct)
{
    // Clamping comes before the comparison: with 100.0 stored, a request for 250 becomes 100.0,
    // counts as equal and gives neither a signal nor an undo step. A NaN passes through the clamp,
    // since both of its tests are false, and is then dropped by applyValue.
    applyValue<double>(m_undo, m_fontSize, clampUpperFirst(value, FONT_SIZE), direct,
                       QStringLiteral("Change font size"), [this] { emit fontSize_changed(); });
}

void Addon::set_fontFamily(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_fontFamily, value, direct, QStringLiteral("Change font family"),
                        [this] { emit fontFamily_changed(); });
}

void Addon::set_fontStyle(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_fontStyle, value, direct, QStringLiteral("Change font style"),
                        [this] { emit fontStyle_changed(); });
}

void Addon::setFont(QString family, QString style)
{
    // The current family and style go in beside the new ones, so they must be read before anything
    // changes them.
    m_undo->push(new FontStyleCommand<Addon>(this, m_fontFamily, m_fontStyle, family, style));
}

namespace
{

// The keys of this element in saved barcode files; the setters apply the limits.
const std::array<SavedField<Addon>, 5> SAVED_FIELDS{{
    boolField<Addon, &Addon::justify, &Addon::set_justify>(QStringLiteral("justify")),
    boolField<Addon, &Addon::autoSize, &Addon::set_autoSize>(QStringLiteral("auto-size")),
    doubleField<Addon, &Addon::fontSize, &Addon::set_fontSize>(QStringLiteral("font-size")),
    stringField<Addon, &Addon::fontFamily, &Addon::set_fontFamily>(QStringLiteral("font-family")),
    stringField<Addon, &Addon::fontStyle, &Addon::set_fontStyle>(QStringLiteral("font-style")),
}};

} // namespace

QVariantMap Addon::save() const
{
    return saveFields(*this, SAVED_FIELDS);
}

void Addon::load(const QVariantMap& map)
{
    loadFields(*this, map, SAVED_FIELDS);
}

FoundFields<Addon> Addon::find(const QVariantMap& map)
{
    // The result points at rows of SAVED_FIELDS instead of copying them, so the table must have
    // static lifetime.
    return FoundFields<Addon>(map, SAVED_FIELDS);
}

void Addon::load(const FoundFields<Addon>& found)
{
    found.loadInto(*this);
}

} // namespace Model::Elements
