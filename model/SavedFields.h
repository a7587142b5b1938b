// Tables of the saved fields of an element: one row per key, how the value is read and how it is written back.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace Model
{

/// QVariant::toInt, except that a floating-point value outside the int range saturates instead of overflowing
/// (JSON numbers arrive as doubles, and a hand-edited file may hold any of them).
inline int variantToInt(const QVariant& value)
{
    if (value.type() != QVariant::Double && value.userType() != QMetaType::Float)
    {
        return value.toInt();
    }
    const double number = value.toDouble();
    if (std::isnan(number))
    {
        return 0;
    }
    if (number >= static_cast<double>(INT_MAX))
    {
        return INT_MAX;
    }
    if (number <= static_cast<double>(INT_MIN))
    {
        return INT_MIN;
    }
    return static_cast<int>(std::lround(number));
}

/// One key of an element's saved map. `save` gives the value to write; `load` takes the value found under the
/// key and applies it through the element's setter without an undo step. `load` is called only for a key that
/// is present, so an absent key keeps the current value.
template <typename E> struct SavedField
{
    // A QStringLiteral: finding and writing the key builds no string.
    QString key;
    QVariant (*save)(const E&);
    void (*load)(E&, const QVariant&);
};

template <typename E, bool (E::*Get)() const, void (E::*Set)(bool, bool)> SavedField<E> boolField(const QString& key)
{
    return {key, [](const E& e) { return QVariant((e.*Get)()); },
            [](E& e, const QVariant& v) { (e.*Set)(v.toBool(), true); }};
}

template <typename E, double (E::*Get)() const, void (E::*Set)(double, bool)>
SavedField<E> doubleField(const QString& key)
{
    return {key, [](const E& e) { return QVariant((e.*Get)()); },
            [](E& e, const QVariant& v) { (e.*Set)(v.toDouble(), true); }};
}

template <typename E, int (E::*Get)() const, void (E::*Set)(int, bool)> SavedField<E> intField(const QString& key)
{
    return {key, [](const E& e) { return QVariant((e.*Get)()); },
            [](E& e, const QVariant& v) { (e.*Set)(variantToInt(v), true); }};
}

template <typename E, const QString& (E::*Get)() const, void (E::*Set)(const QString&, bool)>
SavedField<E> stringField(const QString& key)
{
    return {key, [](const E& e) { return QVariant((e.*Get)()); },
            [](E& e, const QVariant& v) { (e.*Set)(v.toString(), true); }};
}

/// A selection among named options, saved as the text of the selected entry. On load the first entry equal to
/// the text (case-sensitive) is selected; a text that is no entry keeps the selection.
template <typename E, const QStringList& (E::*List)() const, int (E::*Index)() const, void (E::*Set)(int, bool)>
SavedField<E> selectionField(const QString& key)
{
    return {key, [](const E& e) { return QVariant((e.*List)().value((e.*Index)())); },
            [](E& e, const QVariant& v) {
                const int found = (e.*List)().indexOf(v.toString());
                if (found >= 0)
                {
                    (e.*Set)(found, true);
                }
            }};
}

template <typename E, std::size_t N>
QVariantMap saveFields(const E& element, const std::array<SavedField<E>, N>& fields)
{
    QVariantMap map;
    for (const auto& field : fields)
    {
        map.insert(field.key, field.save(element));
    }
    return map;
}

/// The keys of one saved map that an element's field table names, each with its value, in table order: found once,
/// then loaded into any number of elements exactly as loadFields() loads the map. Read-only after construction, so
/// one instance may load elements on several threads at once.
template <typename E> class FoundFields
{
public:
    template <std::size_t N> FoundFields(const QVariantMap& map, const std::array<SavedField<E>, N>& fields)
    {
        for (const auto& field : fields)
        {
            const auto found = map.constFind(field.key);
            if (found != map.constEnd())
            {
                m_values.emplace_back(&field, found.value());
            }
        }
    }

    /// Applies each found value through its field's load, which converts it and calls the element's setter.
    void loadInto(E& element) const
    {
        for (const auto& [field, value] : m_values)
        {
            field->load(element, value);
        }
    }

private:
    // The fields point into the element's static table.
    std::vector<std::pair<const SavedField<E>*, QVariant>> m_values;
};

template <typename E, std::size_t N>
void loadFields(E& element, const QVariantMap& map, const std::array<SavedField<E>, N>& fields)
{
    FoundFields<E>(map, fields).loadInto(element);
}

} // namespace Model
