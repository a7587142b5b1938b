#include "model/elements/DistanceToAddon.h"

#include "model/SavedFields.h"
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

namespace
{

// The keys of this element in saved barcode files; the setters apply the limits.
const std::array<SavedField<DistanceToAddon>, 1> SAVED_FIELDS{{
    intField<DistanceToAddon, &DistanceToAddon::distance, &DistanceToAddon::set_distance>(QStringLiteral("distance")),
}};

} // namespace

QVariantMap DistanceToAddon::save() const
{
    return saveFields(*this, SAVED_FIELDS);
}

void DistanceToAddon::load(const QVariantMap& map)
{
    loadFields(*this, map, SAVED_FIELDS);
}

FoundFields<DistanceToAddon> DistanceToAddon::find(const QVariantMap& map)
{
    return FoundFields<DistanceToAddon>(map, SAVED_FIELDS);
}

void DistanceToAddon::load(const FoundFields<DistanceToAddon>& found)
{
    found.loadInto(*this);
}

} // namespace Model::Elements
