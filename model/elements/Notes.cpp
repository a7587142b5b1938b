/*
 * Holds two free texts, customer and comments, that are edited through undoable setters and saved
 * with the barcode. Both load() paths go through those setters with direct set, so loading leaves
 * no undo step.
 */
#include "model/elements/Notes.h"

#include "model/SavedFields.h"
#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

Notes::Notes(QUndoStack* undo) : m_undo(undo)
{
}

void Notes::set_customer(const QString& value, bool direct)
{
    // The text is passed on unchanged, and an empty string is as valid as any other.
    applyValue<QString>(m_undo, m_customer, value, direct, QStringLiteral("Change customer"),
                        [this] { emit customer_changed(); });
}

void Notes::set_comments(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_comments, value, direct, QStringLiteral("Change comments"),
                        [this] { emit comments_changed(); });
}

namespace
{

// The keys of this element in saved barcode files; the setters apply the limits.
const std::array<SavedField<Notes>, 2> SAVED_FIELDS{{
    stringField<Notes, &Notes::customer, &Notes::set_customer>(QStringLiteral("customer")),
    stringField<Notes, &Notes::comments, &Notes::set_comments>(QStringLiteral("comments")),
}};

} // namespace

QVariantMap Notes::save() const
{
    return saveFields(*this, SAVED_FIELDS);
}

void Notes::load(const QVariantMap& map)
{
    // A map without one of the two keys leaves that text as it was instead of clearing it.
    loadFields(*this, map, SAVED_FIELDS);
}

FoundFields<Notes> Notes::find(const QVariantMap& map)
{
    return FoundFields<Notes>(map, SAVED_FIELDS);
}

void Notes::load(const FoundFields<Notes>& found)
{
    found.loadInto(*this);
}

} // namespace Model::Elements
