// The undo command that sets the font family and style of a text element together.
#pragma once

#include "model/CommandId.h"

#include <QString>
#include <QUndoCommand>

namespace Model::Elements
{

/// Sets family and style of T (Addon or HumanReadableText) as one step. Applying a pair writes the family first and
/// then the style, each only when it differs, so only the changed part announces itself. Never merges.
template <typename T> class FontStyleCommand : public QUndoCommand
{
public:
    /// `element` must outlive the command.
    FontStyleCommand(T* element, const QString& oldFamily, const QString& oldStyle, const QString& newFamily,
                     const QString& newStyle)
        : m_element(element), m_oldFamily(oldFamily), m_oldStyle(oldStyle), m_newFamily(newFamily), m_newStyle(newStyle)
    {
        setText(QStringLiteral("Change font"));
    }

    void undo() override { apply(m_oldFamily, m_oldStyle); }
    void redo() override { apply(m_newFamily, m_newStyle); }
    int id() const override { return static_cast<int>(Model::CommandId::NoMerge); }

private:
    void apply(const QString& family, const QString& style)
    {
        m_element->set_fontFamily(family, true);
        m_element->set_fontStyle(style, true);
    }

    T* m_element;
    QString m_oldFamily;
    QString m_oldStyle;
    QString m_newFamily;
    QString m_newStyle;
};

} // namespace Model::Elements
