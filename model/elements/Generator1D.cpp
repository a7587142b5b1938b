#include "model/elements/Generator1D.h"

#include "model/SavedFields.h"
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

namespace
{

// The keys of this element in saved barcode files; the setters apply the limits.
const std::array<SavedField<Generator1D>, 1> SAVED_FIELDS{{
    doubleField<Generator1D, &Generator1D::widthAdjustment, &Generator1D::set_widthAdjustment>(
        QStringLiteral("width-adjustment")),
}};

} // namespace

QVariantMap Generator1D::save() const
{
    return saveFields(*this, SAVED_FIELDS);
}

void Generator1D::load(const QVariantMap& map)
{
    loadFields(*this, map, SAVED_FIELDS);
}

FoundFields<Generator1D> Generator1D::find(const QVariantMap& map)
{
    return FoundFields<Generator1D>(map, SAVED_FIELDS);
}

void Generator1D::load(const FoundFields<Generator1D>& found)
{
    found.loadInto(*this);
}

} // namespace Model::Elements
