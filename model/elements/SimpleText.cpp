#include "model/elements/SimpleText.h"

#include "model/SavedFields.h"
#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

namespace
{

// The ranges the editor offers; lengths in millimetres, font sizes in points.
constexpr Limits<double> DISTANCE{0.0, 100.0};

} // namespace

SimpleText::SimpleText(QUndoStack* undo) : m_undo(undo)
{
}

void SimpleText::set_below(bool value, bool direct)
{
    applyValue<bool>(m_undo, m_below, value, direct, QStringLiteral("Change below"), [this] { emit below_changed(); });
}

void SimpleText::set_distance(double value, bool direct)
{
    applyValue<double>(m_undo, m_distance, clampUpperFirst(value, DISTANCE), direct, QStringLiteral("Change distance"),
                       [this] { emit distance_changed(); });
}

namespace
{

// The keys of this element in saved barcode files; the setters apply the limits.
const std::array<SavedField<SimpleText>, 2> SAVED_FIELDS{{
    boolField<SimpleText, &SimpleText::below, &SimpleText::set_below>(QStringLiteral("below")),
    doubleField<SimpleText, &SimpleText::distance, &SimpleText::set_distance>(QStringLiteral("distance")),
}};

} // namespace

QVariantMap SimpleText::save() const
{
    return saveFields(*this, SAVED_FIELDS);
}

void SimpleText::load(const QVariantMap& map)
{
    loadFields(*this, map, SAVED_FIELDS);
}

FoundFields<SimpleText> SimpleText::find(const QVariantMap& map)
{
    return FoundFields<SimpleText>(map, SAVED_FIELDS);
}

void SimpleText::load(const FoundFields<SimpleText>& found)
{
    found.loadInto(*this);
}

} // namespace Model::Elements
