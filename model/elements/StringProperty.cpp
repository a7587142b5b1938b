/*
 * Keeps one undoable text and saves it under a single key. The load paths go through the one-row
 * field table to the same setter that an edit uses, so a loaded text and a typed one are treated
 * alike.
 */
#include "model/elements/StringProperty.h"

#include "model/SavedFields.h"
#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

StringProperty::StringProperty(QUndoStack* undo) : m_undo(undo)
{
}

void StringProperty::set_text(const QString& value, bool direct)
{
    // The text is passed on as given, empty or multi-line, without a check here. The lambda
    // captures this, so it must not run after the element is gone.
    applyValue<QString>(m_undo, m_text, value, direct, QStringLiteral("Change text"), [this] { emit text_changed(); });
}

namespace
{

// The keys of this element in saved barcode files; the setters apply the limits.
const std::array<SavedField<StringProperty>, 1> SAVED_FIELDS{{
    stringField<StringProperty, &StringProperty::text, &StringProperty::set_text>(QStringLiteral("text")),
}};

} // namespace

QVariantMap StringProperty::save() const
{
    return saveFields(*this, SAVED_FIELDS);
}

void StringProperty::load(const QVariantMap& map)
{
    loadFields(*this, map, SAVED_FIELDS);
}

FoundFields<StringProperty> StringProperty::find(const QVariantMap& map)
{
    return FoundFields<StringProperty>(map, SAVED_FIELDS);
}

void StringProperty::load(const FoundFields<StringProperty>& found)
{
    found.loadInto(*this);
}

} // namespace Model::Elements
