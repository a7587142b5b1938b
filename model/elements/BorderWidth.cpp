#include "model/elements/BorderWidth.h"

#include "model/SavedFields.h"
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

namespace
{

// The keys of this element in saved barcode files; the setters apply the limits.
const std::array<SavedField<BorderWidth>, 1> SAVED_FIELDS{{
    doubleField<BorderWidth, &BorderWidth::width, &BorderWidth::set_width>(QStringLiteral("width")),
}};

} // namespace

QVariantMap BorderWidth::save() const
{
    return saveFields(*this, SAVED_FIELDS);
}

void BorderWidth::load(const QVariantMap& map)
{
    loadFields(*this, map, SAVED_FIELDS);
}

FoundFields<BorderWidth> BorderWidth::find(const QVariantMap& map)
{
    return FoundFields<BorderWidth>(map, SAVED_FIELDS);
}

void BorderWidth::load(const FoundFields<BorderWidth>& found)
{
    found.loadInto(*this);
}

} // namespace Model::Elements
