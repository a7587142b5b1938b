// One undo macro whose end is guaranteed, also when an exception leaves the scope that opened it.
#pragma once

#include <QString>

class QUndoStack;

namespace Model
{

/// Opens a macro on construction and closes it on destruction, so the stack stays usable whatever happens in
/// between. A macro that received no command is taken off the stack again: a change that changed nothing is no
/// undo step.
class UndoMacro
{
public:
    /// `stack` must outlive this object.
    UndoMacro(QUndoStack& stack, const QString& text);
    ~UndoMacro();

    UndoMacro(const UndoMacro&) = delete;
    UndoMacro& operator=(const UndoMacro&) = delete;

private:
    QUndoStack& m_stack;
    QString m_text;
};

} // namespace Model
