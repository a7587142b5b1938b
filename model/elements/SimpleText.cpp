#include "model/elements/SimpleText.h"

#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

namespace
{

// The ranges the editor offers; lengths in millimetres, font sizes in points.
constexpr Limits<double> DISTANCE{0.0, 100.0};

} // namespace

SimpleText::SimpleText(QUndoStack* undo) : m_undo(undo)
{
}

void SimpleText::set_below(bool value, bool direct)
{
    applyValue<bool>(m_undo, m_below, value, direct, QStringLiteral("Change below"), [this] { emit below_changed(); });
}

void SimpleText::set_distance(double value, bool direct)
{
    applyValue<double>(m_undo, m_distance, clampUpperFirst(value, DISTANCE), direct, QStringLiteral("Change distance"),
                       [this] { emit distance_changed(); });
}

} // namespace Model::Elements
