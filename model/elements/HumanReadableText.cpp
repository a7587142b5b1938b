#include "model/elements/HumanReadableText.h"

#include "model/Setters.h"
#include "model/elements/FontStyleCommand.h"

#include <QUndoStack>

namespace Model::Elements
{

namespace
{

// The ranges the editor offers; lengths in millimetres, font sizes in points.
constexpr Limits<double> SIZE{1.0, 100.0};

} // namespace

HumanReadableText::HumanReadableText(QUndoStack* undo) : m_undo(undo)
{
}

void HumanReadableText::set_visible(bool value, bool direct)
{
    applyValue<bool>(m_undo, m_visible, value, direct, QStringLiteral("Change visible"),
                     [this] { emit visible_changed(); });
}

void HumanReadableText::set_autoSize(bool value, bool direct)
{
    applyValue<bool>(m_undo, m_autoSize, value, direct, QStringLiteral("Change auto size"),
                     [this] { emit autoSize_changed(); });
}

void HumanReadableText::set_fontFamily(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_fontFamily, value, direct, QStringLiteral("Change font family"),
                        [this] { emit fontFamily_changed(); });
}

void HumanReadableText::set_fontStyle(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_fontStyle, value, direct, QStringLiteral("Change font style"),
                        [this] { emit fontStyle_changed(); });
}

void HumanReadableText::set_size(double value, bool direct)
{
    applyValue<double>(m_undo, m_size, clampUpperFirst(value, SIZE), direct, QStringLiteral("Change size"),
                       [this] { emit size_changed(); });
}

void HumanReadableText::setFont(QString family, QString style)
{
    m_undo->push(new FontStyleCommand<HumanReadableText>(this, m_fontFamily, m_fontStyle, family, style));
}

} // namespace Model::Elements
