#include "model/elements/BorderWidth.h"

#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

namespace
{

// The ranges the editor offers; lengths in millimetres, font sizes in points.
constexpr Limits<double> WIDTH{0.01, 10.0};

} // namespace

BorderWidth::BorderWidth(QUndoStack* undo) : m_undo(undo)
{
}

void BorderWidth::set_width(double value, bool direct)
{
    applyValue<double>(m_undo, m_width, clampUpperFirst(value, WIDTH), direct, QStringLiteral("Change width"),
                       [this] { emit width_changed(); });
}

} // namespace Model::Elements
