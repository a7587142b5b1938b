#include "model/elements/QR.h"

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
    replaceOptionList(
        m_bitMasks, m_bitMask, bitMasks, [this] { emit bitMask_changed(); }, [this] { emit bitMasks_changed(); });
}

void QR::set_bitMask(int value, bool direct)
{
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
    applyValue<int>(m_undo, m_reduceEmptySpace, clampUpperFirst(value, REDUCE_EMPTY_SPACE), direct,
                    QStringLiteral("Change reduce empty space"), [this] { emit reduceEmptySpace_changed(); });
}

} // namespace Model::Elements
