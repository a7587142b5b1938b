/*
 * Keeps one on/off value that can be changed with or without an undo step and saved under a single
 * key. Both load paths end in set_enabled with `direct` true, so loading signals a real change but
 * leaves the undo stack alone.
 */
#include "model/elements/BoolProperty.h"

#include "model/SavedFields.h"
#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

BoolProperty::BoolProperty(QUndoStack* undo) : m_undo(undo)
{
}

void BoolProperty::set_enabled(bool value, bool direct)
{
    // A new element holds false, so setting false on it does nothing, while setting true signals
    // or pushes a command.
    applyValue<bool>(m_undo, m_enabled, value, direct, QStringLiteral("Change enabled"),
                     [this] { emit enabled_changed(); });
}

namespace
{

// The keys of this element in saved barcode files; the setters apply the limits.
const std::array<SavedField<BoolProperty>, 1> SAVED_FIELDS{{
    boolField<BoolProperty, &BoolProperty::enabled, &BoolProperty::set_enabled>(QStringLiteral("enabled")),
}};

} // namespace

QVariantMap BoolProperty::save() const
{
    return saveFields(*this, SAVED_FIELDS);
}

void BoolProperty::load(const QVariantMap& map)
{
    loadFields(*this, map, SAVED_FIELDS);
}

FoundFields<BoolProperty> BoolProperty::find(const QVariantMap& map)
{
    return FoundFields<BoolProperty>(map, SAVED_FIELDS);
}

void BoolProperty::load(const FoundFields<BoolProperty>& found)
{
    found.loadInto(*this);
}

} // namespace Model::Elements
