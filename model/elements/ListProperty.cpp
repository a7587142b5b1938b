#include "model/elements/ListProperty.h"

#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

ListProperty::ListProperty(QUndoStack* undo) : m_undo(undo)
{
}

void ListProperty::set_list(const QStringList& list)
{
    replaceOptionList(
        m_list, m_index, list, [this] { emit index_changed(); }, [this] { emit list_changed(); });
}

void ListProperty::set_index(int value, bool direct)
{
    applyValue<int>(m_undo, m_index, clampUpperFirst(value, indexLimits(m_list)), direct,
                    QStringLiteral("Change index"), [this] { emit index_changed(); });
}

} // namespace Model::Elements
