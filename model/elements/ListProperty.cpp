/*
 * Keeps a list of option names and the index of the selected one. Replacing the list leaves no
 * undo step, whereas selecting does unless direct is true. The list itself is not saved, so it
 * must be set before load() can find the saved option in it.
 */
#include "model/elements/ListProperty.h"

#include "model/SavedFields.h"
#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

ListProperty::ListProperty(QUndoStack* undo) : m_undo(undo)
{
}

void ListProperty::set_list(const QStringList& list)
{
    replaceOptionList(
        m_list, m_index, list, [this] { emit index_changed(); }, [this] { emit list_changed(); });
}

void ListProperty::set_index(int value, bool direct)
{
    // For four options the limits are 0 to 3, so 7 is stored as 3. An empty list gives an upper
    // limit of -1, which the lower limit then raises to 0.
    applyValue<int>(m_undo, m_index, clampUpperFirst(value, indexLimits(m_list)), direct,
                    QStringLiteral("Change index"), [this] { emit index_changed(); });
}

namespace
{

// The keys of this element in saved barcode files; the setters apply the limits.
const std::array<SavedField<ListProperty>, 1> SAVED_FIELDS{{
    selectionField<ListProperty, &ListProperty::list, &ListProperty::index, &ListProperty::set_index>(
        QStringLiteral("item")),
}};

} // namespace

QVariantMap ListProperty::save() const
{
    return saveFields(*this, SAVED_FIELDS);
}

void ListProperty::load(const QVariantMap& map)
{
    loadFields(*this, map, SAVED_FIELDS);
}

FoundFields<ListProperty> ListProperty::find(const QVariantMap& map)
{
    return FoundFields<ListProperty>(map, SAVED_FIELDS);
}

void ListProperty::load(const FoundFields<ListProperty>& found)
{
    found.loadInto(*this);
}

} // namespace Model::Elements
