/*
 * Holds the texts of a contact card as separate undoable strings: the person and company fields,
 * then the same six phone and address fields once for work and once for home. Each setter hands
 * its member, an undo label and a signal to applyValue and does no checking of its own. The
 * SAVED_FIELDS table links every key to a getter and setter, and saving, loading and finding keys
 * are all built on it. A new field therefore needs a member, a getter, a setter with its signal,
 * and a row in the table.
 */
#include "model/elements/VCard.h"

#include "model/SavedFields.h"
#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

VCard::VCard(QUndoStack* undo) : m_undo(undo)
{
}

void VCard::set_prefix(const QString& value, bool direct)
{
    // The pattern all setters here follow: applyValue receives the member itself and a lambda for
    // its signal, so the two must belong together. A wrong pair would compile, since all members
    // are strings and all signals have the same form, but bindings would miss the change.
    applyValue<QString>(m_undo, m_prefix, value, direct, QStringLiteral("Change prefix"),
                        [this] { emit prefix_changed(); });
}

void VCard::set_firstName(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_firstName, value, direct, QStringLiteral("Change first name"),
                        [this] { emit firstName_changed(); });
}

void VCard::set_lastName(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_lastName, value, direct, QStringLiteral("Change last name"),
                        [this] { emit lastName_changed(); });
}

void VCard::set_suffix(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_suffix, value, direct, QStringLiteral("Change suffix"),
                        [this] { emit suffix_changed(); });
}

void VCard::set_org(const QString& value, bool direct)
{
    // The label names the step on the undo stack and plays no part in saving, so its wording can
    // change without affecting saved files.
    applyValue<QString>(m_undo, m_org, value, direct, QStringLiteral("Change org"), [this] { emit org_changed(); });
}

void VCard::set_title(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_title, value, direct, QStringLiteral("Change title"),
                        [this] { emit title_changed(); });
}

void VCard::set_email(const QString& value, bool direct)
{
    // The address is stored as typed; an incomplete one is accepted, so code that needs a valid
    // form has to check it itself.
    applyValue<QString>(m_undo, m_email, value, direct, QStringLiteral("Change email"),
                        [this] { emit email_changed(); });
}

void VCard::set_url(const QString& value, bool direct)
{
    // Like the email, this is kept as typed: no scheme is added and nothing is escaped.
    applyValue<QString>(m_undo, m_url, value, direct, QStringLiteral("Change url"), [this] { emit url_changed(); });
}

void VCard::set_workPhone(const QString& value, bool direct)
{
    // The work fields are independent of the home fields below; setting one group never fills or
    // clears the other.
    applyValue<QString>(m_undo, m_workPhone, value, direct, QStringLiteral("Change work phone"),
                        [this] { emit workPhone_changed(); });
}

void VCard::set_workStreetAddress(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_workStreetAddress, value, direct, QStringLiteral("Change work street address"),
                        [this] { emit workStreetAddress_changed(); });
}

void VCard::set_workCity(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_workCity, value, direct, QStringLiteral("Change work city"),
                        [this] { emit workCity_changed(); });
}

void VCard::set_workRegion(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_workRegion, value, direct, QStringLiteral("Change work region"),
                        [this] { emit workRegion_changed(); });
}

void VCard::set_workPostCode(const QString& value, bool direct)
{
    // Kept as a string, so leading zeros and letters survive: 01067 stays 01067.
    applyValue<QString>(m_undo, m_workPostCode, value, direct, QStringLiteral("Change work post code"),
                        [this] { emit workPostCode_changed(); });
}

void VCard::set_workCountry(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_workCountry, value, direct, QStringLiteral("Change work country"),
                        [this] { emit workCountry_changed(); });
}

void VCard::set_homePhone(const QString& value, bool direct)
{
    // From here on the setters mirror the work group. When copying one, change the member, label
    // and signal together, as the compiler cannot notice a leftover work name.
    applyValue<QString>(m_undo, m_homePhone, value, direct, QStringLiteral("Change home phone"),
                        [this] { emit homePhone_changed(); });
}

void VCard::set_homeStreetAddress(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_homeStreetAddress, value, direct, QStringLiteral("Change home street address"),
                        [this] { emit homeStreetAddress_changed(); });
}

void VCard::set_homeCity(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_homeCity, value, direct, QStringLiteral("Change home city"),
                        [this] { emit homeCity_changed(); });
}

void VCard::set_homeRegion(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_homeRegion, value, direct, QStringLiteral("Change home region"),
                        [this] { emit homeRegion_changed(); });
}

void VCard::set_homePostCode(const QString& value, bool direct)
{
    // A string for the same reason as the work post code.
    applyValue<QString>(m_undo, m_homePostCode, value, direct, QStringLiteral("Change home post code"),
                        [this] { emit homePostCode_changed(); });
}

void VCard::set_homeCountry(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_homeCountry, value, direct, QStringLiteral("Change home country"),
                        [this] { emit homeCountry_changed(); });
}

namespace
{

// The keys of this element in saved barcode files; the setters apply the limits.
const std::array<SavedField<VCard>, 20> SAVED_FIELDS{{
    stringField<VCard, &VCard::prefix, &VCard::set_prefix>(QStringLiteral("prefix")),
    stringField<VCard, &VCard::firstName, &VCard::set_firstName>(QStringLiteral("firstName")),
    stringField<VCard, &VCard::lastName, &VCard::set_lastName>(QStringLiteral("lastName")),
    stringField<VCard, &VCard::suffix, &VCard::set_suffix>(QStringLiteral("suffix")),
    stringField<VCard, &VCard::org, &VCard::set_org>(QStringLiteral("org")),
    stringField<VCard, &VCard::title, &VCard::set_title>(QStringLiteral("title")),
    stringField<VCard, &VCard::email, &VCard::set_email>(QStringLiteral("email")),
    stringField<VCard, &VCard::url, &VCard::set_url>(QStringLiteral("url")),
    stringField<VCard, &VCard::workPhone, &VCard::set_workPhone>(QStringLiteral("work-phone")),
    stringField<VCard, &VCard::workStreetAddress, &VCard::set_workStreetAddress>(QStringLiteral("work-street-address")),
    stringField<VCard, &VCard::workCity, &VCard::set_workCity>(QStringLiteral("work-city")),
    stringField<VCard, &VCard::workRegion, &VCard::set_workRegion>(QStringLiteral("work-region")),
    stringField<VCard, &VCard::workPostCode, &VCard::set_workPostCode>(QStringLiteral("work-post-code")),
    stringField<VCard, &VCard::workCountry, &VCard::set_workCountry>(QStringLiteral("work-country")),
    stringField<VCard, &VCard::homePhone, &VCard::set_homePhone>(QStringLiteral("home-phone")),
    stringField<VCard, &VCard::homeStreetAddress, &VCard::set_homeStreetAddress>(QStringLiteral("home-street-address")),
    stringField<VCard, &VCard::homeCity, &VCard::set_homeCity>(QStringLiteral("home-city")),
    stringField<VCard, &VCard::homeRegion, &VCard::set_homeRegion>(QStringLiteral("home-region")),
    stringField<VCard, &VCard::homePostCode, &VCard::set_homePostCode>(QStringLiteral("home-post-code")),
    stringField<VCard, &VCard::homeCountry, &VCard::set_homeCountry>(QStringLiteral("home-country")),
}};

} // namespace

QVariantMap VCard::save() const
{
    // The keys are part of the file format and not uniform: firstName and lastName are in camel
    // case, while the work and home keys use hyphens, as in work-post-code. Renaming one to match
    // the rest would make load pass over that field in existing files. A new row also needs the
    // array size of 20 raised, or the table does not compile.
    return saveFields(*this, SAVED_FIELDS);
}

void VCard::load(const QVariantMap& map)
{
    // Fields whose key is absent keep their text, so loading into an element already in use mixes
    // old and new values instead of clearing it first.
    loadFields(*this, map, SAVED_FIELDS);
}

FoundFields<VCard> VCard::find(const QVariantMap& map)
{
    // Needs no element, hence static: one result can be passed to load for many cards.
    return FoundFields<VCard>(map, SAVED_FIELDS);
}

void VCard::load(const FoundFields<VCard>& found)
{
    // Takes the keys from the earlier find, so it suits maps laid out like the one searched there.
    found.loadInto(*this);
}

} // namespace Model::Elements
