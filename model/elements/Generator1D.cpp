#include "model/elements/Generator1D.h"

#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

namespace
{

// The ranges the editor offers; lengths in millimetres, font sizes in points.
constexpr Limits<double> WIDTH_ADJUSTMENT{-1.0, 1.0};

} // namespace

Generator1D::Generator1D(QUndoStack* undo) : m_undo(undo)
{
}

void Generator1D::set_widthAdjustment(double value, bool direct)
{
    applyValue<double>(m_undo, m_widthAdjustment, clampUpperFirst(value, WIDTH_ADJUSTMENT), direct,
                       QStringLiteral("Change width adjustment"), [this] { emit widthAdjustment_changed(); });
}

} // namespace Model::Elements
