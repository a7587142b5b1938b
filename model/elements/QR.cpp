/*
 * Holds the QR Code options and routes each change through applyValue, which gets the undo stack,
 * the member, the new value, the undo label and a lambda that emits the signal. Saving, loading
 * and finding keys share the SAVED_FIELDS table, which pairs each key with its getter and setter.
 * The mask names must be in place before a mask is selected or loaded, because both depend on that
 * list.
 */
#include "model/elements/QR.h"

#include "model/SavedFields.h"
#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

namespace
{

// The ranges the editor offers; lengths in millimetres, font sizes in points.
constexpr Limits<int> REDUCE_EMPTY_SPACE{0, 177};

} // namespace

QR::QR(QUndoStack* undo) : m_undo(undo)
{
}

void QR::set_bitMasks(const QStringList& bitMasks)
{
    // The helper gets the selected index along with the list, so it is given a signal for each of
    // the two.
    replaceOptionList(
        m_bitMasks, m_bitMask, bitMasks, [this] { emit bitMask_changed(); }, [this] { emit bitMasks_changed(); });
}

void QR::set_bitMask(int value, bool direct)
{
    // The limits come from the list as it is now: with 8 names, 12 becomes 7.
    applyValue<int>(m_undo, m_bitMask, clampUpperFirst(value, indexLimits(m_bitMasks)), direct,
                    QStringLiteral("Change bit mask"), [this] { emit bitMask_changed(); });
}

void QR::set_reserveEmptySpace(bool value, bool direct)
{
    applyValue<bool>(m_undo, m_reserveEmptySpace, value, direct, QStringLiteral("Change reserve empty space"),
                     [this] { emit reserveEmptySpace_changed(); });
}

void QR::set_centerEmptySpace(bool value, bool direct)
{
    applyValue<bool>(m_undo, m_centerEmptySpace, value, direct, QStringLiteral("Change center empty space"),
                     [this] { emit centerEmptySpace_changed(); });
}

void QR::set_reduceEmptySpace(int value, bool direct)
{
    // Clamping comes before applyValue, so an undo step holds the value in range: 200 is stored as
    // 177, -3 as 0.
    applyValue<int>(m_undo, m_reduceEmptySpace, clampUpperFirst(value, REDUCE_EMPTY_SPACE), direct,
                    QStringLiteral("Change reduce empty space"), [this] { emit reduceEmptySpace_changed(); });
}

namespace
{

// The keys of this element in saved barcode files; the setters apply the limits.
const std::array<SavedField<QR>, 4> SAVED_FIELDS{{
    boolField<QR, &QR::reserveEmptySpace, &QR::set_reserveEmptySpace>(QStringLiteral("reserve-empty-space")),
    boolField<QR, &QR::centerEmptySpace, &QR::set_centerEmptySpace>(QStringLiteral("center-empty-space")),
    intField<QR, &QR::reduceEmptySpace, &QR::set_reduceEmptySpace>(QStringLiteral("reduce-empty-space")),
    selectionField<QR, &QR::bitMasks, &QR::bitMask, &QR::set_bitMask>(QStringLiteral("mask")),
}};

} // namespace

QVariantMap QR::save() const
{
    return saveFields(*this, SAVED_FIELDS);
}

void QR::load(const QVariantMap& map)
{
    // The mask goes by its option text, so call set_bitMasks first; otherwise the text is not
    // found and the selection stays as it was.
    loadFields(*this, map, SAVED_FIELDS);
}

FoundFields<QR> QR::find(const QVariantMap& map)
{
    return FoundFields<QR>(map, SAVED_FIELDS);
}

void QR::load(const FoundFields<QR>& found)
{
    found.loadInto(*this);
}

} // namespace Model::Elements
