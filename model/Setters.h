// The setter convention shared by the document and every element: clamp, compare, then assign or push a command.
#pragma once

#include "model/Command.h"

#include <QStringList>
#include <QUndoStack>
#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

namespace Model
{

/// Inclusive limits of a number property.
template <typename T> struct Limits
{
    T lower;
    T upper;
};

/// Clamps into [lower, upper], testing the upper limit first: with upper < lower (an empty option list gives
/// upper = -1) a value of lower or more ends as upper.
template <typename T> T clampUpperFirst(T value, T lower, T upper)
{
    if (value > upper)
    {
        return upper;
    }
    if (value < lower)
    {
        return lower;
    }
    return value;
}

template <typename T> T clampUpperFirst(T value, Limits<T> limits)
{
    return clampUpperFirst(value, limits.lower, limits.upper);
}

/// Stores `value` in `field` unless it is equal already. With `direct` the field is assigned and `notify` called;
/// otherwise a Command<T> named `text` is pushed onto `stack`, whose redo assigns and notifies. A NaN is not a value
/// any property can hold and is ignored. `notify` is any callable; it becomes a std::function only for a command, as
/// most calls (loading, equal values) never call it.
template <typename T, typename Notify>
void applyValue(QUndoStack* stack, T& field, const T& value, bool direct, const QString& text, Notify&& notify)
{
    if constexpr (std::is_floating_point_v<T>)
    {
        if (std::isnan(value))
        {
            return;
        }
    }
    if (field == value)
    {
        return;
    }
    if (direct)
    {
        field = value;
        notify();
        return;
    }
    stack->push(new Command<T>(&field, value, std::function<void()>(std::forward<Notify>(notify)), text));
}

/// Replaces an option list without an undo step. An index that falls outside the new list is clamped into it
/// (upper limit first) and announced before the list itself.
inline void replaceOptionList(QStringList& list, int& index, const QStringList& newList,
                              const std::function<void()>& indexChanged, const std::function<void()>& listChanged)
{
    if (list == newList)
    {
        return;
    }
    list = newList;
    const int clamped = clampUpperFirst(index, 0, static_cast<int>(list.size()) - 1);
    if (clamped != index)
    {
        index = clamped;
        indexChanged();
    }
    listChanged();
}

/// The limits of an index into `list`: 0 .. count - 1.
inline Limits<int> indexLimits(const QStringList& list)
{
    return {0, static_cast<int>(list.size()) - 1};
}

} // namespace Model
