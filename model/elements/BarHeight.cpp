#include "model/elements/BarHeight.h"

#include "model/SavedFields.h"
#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

namespace
{

// The ranges the editor offers; lengths in millimetres, font sizes in points.
constexpr Limits<double> BAR_HEIGHT{1.0, 100.0};

} // namespace

BarHeight::BarHeight(QUndoStack* undo) : m_undo(undo)
{
}

void BarHeight::set_automaticBarHeight(bool value, bool direct)
{
    applyValue<bool>(m_undo, m_automaticBarHeight, value, direct, QStringLiteral("Change automatic bar height"),
                     [this] { emit automaticBarHeight_changed(); });
}

void BarHeight::set_barHeight(double value, bool direct)
{
    applyValue<double>(m_undo, m_barHeight, clampUpperFirst(value, BAR_HEIGHT), direct,
                       QStringLiteral("Change bar height"), [this] { emit barHeight_changed(); });
}

namespace
{

// The keys of this element in saved barcode files; the setters apply the limits.
const std::array<SavedField<BarHeight>, 2> SAVED_FIELDS{{
    boolField<BarHeight, &BarHeight::automaticBarHeight, &BarHeight::set_automaticBarHeight>(QStringLiteral("auto")),
    doubleField<BarHeight, &BarHeight::barHeight, &BarHeight::set_barHeight>(QStringLiteral("height")),
}};

} // namespace

QVariantMap BarHeight::save() const
{
    return saveFields(*this, SAVED_FIELDS);
}

void BarHeight::load(const QVariantMap& map)
{
    loadFields(*this, map, SAVED_FIELDS);
}

FoundFields<BarHeight> BarHeight::find(const QVariantMap& map)
{
    return FoundFields<BarHeight>(map, SAVED_FIELDS);
}

void BarHeight::load(const FoundFields<BarHeight>& found)
{
    found.loadInto(*this);
}

} // namespace Model::Elements
