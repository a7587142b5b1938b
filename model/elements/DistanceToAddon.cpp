#include "model/elements/DistanceToAddon.h"

#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

namespace
{

// The ranges the editor offers; lengths in millimetres, font sizes in points.
constexpr Limits<int> DISTANCE{5, 50};

} // namespace

DistanceToAddon::DistanceToAddon(QUndoStack* undo) : m_undo(undo)
{
}

void DistanceToAddon::set_distance(int value, bool direct)
{
    applyValue<int>(m_undo, m_distance, clampUpperFirst(value, DISTANCE), direct, QStringLiteral("Change distance"),
                    [this] { emit distance_changed(); });
}

} // namespace Model::Elements
