#include "model/elements/BoolProperty.h"

#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

BoolProperty::BoolProperty(QUndoStack* undo) : m_undo(undo)
{
}

void BoolProperty::set_enabled(bool value, bool direct)
{
    applyValue<bool>(m_undo, m_enabled, value, direct, QStringLiteral("Change enabled"),
                     [this] { emit enabled_changed(); });
}

} // namespace Model::Elements
