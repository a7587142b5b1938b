#include "model/elements/Notes.h"

#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

Notes::Notes(QUndoStack* undo) : m_undo(undo)
{
}

void Notes::set_customer(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_customer, value, direct, QStringLiteral("Change customer"),
                        [this] { emit customer_changed(); });
}

void Notes::set_comments(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_comments, value, direct, QStringLiteral("Change comments"),
                        [this] { emit comments_changed(); });
}

} // namespace Model::Elements
