/*
 * Keeps the width and the automatic setup flag of a two-dimensional symbol as undoable properties
 * with a saved form. Both setters go through applyValue, and save, load and find share the table
 * SAVED_FIELDS, so a key is defined in one place only.
 */
#include "model/elements/Generator2D.h"

#include "model/SavedFields.h"
#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

namespace
{

// The ranges the editor offers; lengths in millimetres, font sizes in points.
constexpr Limits<double> SYMBOL_WIDTH{1.0, 1000.0};

} // namespace

Generator2D::Generator2D(QUndoStack* undo) : m_undo(undo)
{
}

// The value is limited before it reaches applyValue: 0.5 becomes 1 and 2000 becomes 1000.
void Generator2D::set_symbolWidth(double value, bool direct)
{
    applyValue<double>(m_undo, m_symbolWidth, clampUpperFirst(value, SYMBOL_WIDTH), direct,
                       QStringLiteral("Change symbol width"), [this] { emit symbolWidth_changed(); });
}

// Stores the flag alone; the symbol width keeps its value when the flag changes.
void Generator2D::set_automaticSetup(bool value, bool direct)
{
    applyValue<bool>(m_undo, m_automaticSetup, value, direct, QStringLiteral("Change automatic setup"),
                     [this] { emit automaticSetup_changed(); });
}

namespace
{

// The keys of this element in saved barcode files; the setters apply the limits.
const std::array<SavedField<Generator2D>, 2> SAVED_FIELDS{{
    doubleField<Generator2D, &Generator2D::symbolWidth, &Generator2D::set_symbolWidth>(QStringLiteral("symbol-width")),
    boolField<Generator2D, &Generator2D::automaticSetup, &Generator2D::set_automaticSetup>(
        QStringLiteral("automatic-setup")),
}};

} // namespace

QVariantMap Generator2D::save() const
{
    return saveFields(*this, SAVED_FIELDS);
}

void Generator2D::load(const QVariantMap& map)
{
    loadFields(*this, map, SAVED_FIELDS);
}

// Static, because looking up the keys needs the table but no element.
FoundFields<Generator2D> Generator2D::find(const QVariantMap& map)
{
    return FoundFields<Generator2D>(map, SAVED_FIELDS);
}

void Generator2D::load(const FoundFields<Generator2D>& found)
{
    found.loadInto(*this);
}

} // namespace Model::Elements
