#include "model/elements/StringProperty.h"

#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

StringProperty::StringProperty(QUndoStack* undo) : m_undo(undo)
{
}

void StringProperty::set_text(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_text, value, direct, QStringLiteral("Change text"), [this] { emit text_changed(); });
}

} // namespace Model::Elements
