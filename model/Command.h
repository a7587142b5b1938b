// The undo command that changes one field of the document or of an element.
#pragma once

#include "model/CommandId.h"

#include <QUndoCommand>
#include <functional>
#include <utility>

namespace Model
{

/// Changes the field `target` to a new value; redo and undo assign and then call `notify`, which emits the field's
/// change signal. Consecutive commands on the same field merge into one undo step, and a merge that brings the field
/// back to where it started removes the step. Used for T = int, double, bool, QString and QVariantMap.
template <typename T> class Command : public QUndoCommand
{
public:
    /// `target` must outlive the command (it is a member of the document or of one of its elements).
    Command(T* target, const T& newValue, std::function<void()> notify, const QString& text)
        : m_target(target), m_oldValue(*target), m_newValue(newValue), m_notify(std::move(notify))
    {
        setText(text);
    }

    void undo() override
    {
        *m_target = m_oldValue;
        m_notify();
    }

    void redo() override
    {
        *m_target = m_newValue;
        m_notify();
    }

    int id() const override { return static_cast<int>(CommandId::ValueChange); }

    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = dynamic_cast<const Command<T>*>(other);
        if (next == nullptr || next->m_target != m_target)
        {
            return false;
        }
        m_newValue = next->m_newValue;
        if (m_newValue == m_oldValue)
        {
            setObsolete(true);
        }
        return true;
    }

private:
    T* m_target;
    T m_oldValue;
    T m_newValue;
    std::function<void()> m_notify;
};

} // namespace Model
