#include "model/UndoMacro.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace Model
{

UndoMacro::UndoMacro(QUndoStack& stack, const QString& text) : m_stack(stack), m_text(text)
{
    m_stack.beginMacro(m_text);
}

UndoMacro::~UndoMacro()
{
    m_stack.endMacro();
    const QUndoCommand* top = m_stack.command(m_stack.index() - 1);
    if (top != nullptr && top->childCount() == 0 && top->text() == m_text)
    {
        // QUndoStack deletes a command that is obsolete when it is undone, and undoing an empty macro changes
        // nothing.
        const_cast<QUndoCommand*>(top)->setObsolete(true);
        m_stack.undo();
    }
}

} // namespace Model
