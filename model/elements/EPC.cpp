/*
 * Keeps the fields of a credit transfer order as undoable properties and turns them into a saved
 * map and back. Every setter takes one path: it hands the member, the new value, the direct flag,
 * the undo text and a lambda that emits the change signal to applyValue. Saving and loading, from
 * a map or from keys found beforehand, go through the one table SAVED_FIELDS, which pairs each key
 * with a getter and a setter. A new field therefore needs a row in that table, or it is neither
 * saved nor loaded.
 */
#include "model/elements/EPC.h"

#include "model/SavedFields.h"
#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

namespace
{

// The ranges the editor offers; lengths in millimetres, font sizes in points.
constexpr Limits<double> AMOUNT{0.01, 999999999.99};

} // namespace

EPC::EPC(QUndoStack* undo) : m_undo(undo)
{
}

void EPC::set_receiver(const QString& value, bool direct)
{
    // The lambda captures this, so it may run only while the element exists.
    applyValue<QString>(m_undo, m_receiver, value, direct, QStringLiteral("Change receiver"),
                        [this] { emit receiver_changed(); });
}

void EPC::set_iban(const QString& value, bool direct)
{
    // The text is passed on as given; no spaces are removed and no check digits are tested here.
    applyValue<QString>(m_undo, m_iban, value, direct, QStringLiteral("Change iban"), [this] { emit iban_changed(); });
}

void EPC::set_bic(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_bic, value, direct, QStringLiteral("Change bic"), [this] { emit bic_changed(); });
}

// The limits are applied before applyValue, which therefore receives only a number in range. An
// amount of 0 becomes 0.01, so the order cannot be set to zero.
void EPC::set_amount(double value, bool direct)
{
    applyValue<double>(m_undo, m_amount, clampUpperFirst(value, AMOUNT), direct, QStringLiteral("Change amount"),
                       [this] { emit amount_changed(); });
}

void EPC::set_purpose(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_purpose, value, direct, QStringLiteral("Change purpose"),
                        [this] { emit purpose_changed(); });
}

void EPC::set_paymentReference(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_paymentReference, value, direct, QStringLiteral("Change payment reference"),
                        [this] { emit paymentReference_changed(); });
}

void EPC::set_remittanceInformation(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_remittanceInformation, value, direct, QStringLiteral("Change remittance information"),
                        [this] { emit remittanceInformation_changed(); });
}

void EPC::set_notes(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_notes, value, direct, QStringLiteral("Change notes"),
                        [this] { emit notes_changed(); });
}

namespace
{

// The keys of this element in saved barcode files; the setters apply the limits.
const std::array<SavedField<EPC>, 8> SAVED_FIELDS{{
    stringField<EPC, &EPC::receiver, &EPC::set_receiver>(QStringLiteral("receiver")),
    stringField<EPC, &EPC::iban, &EPC::set_iban>(QStringLiteral("iban")),
    stringField<EPC, &EPC::bic, &EPC::set_bic>(QStringLiteral("bic")),
    doubleField<EPC, &EPC::amount, &EPC::set_amount>(QStringLiteral("amount")),
    stringField<EPC, &EPC::purpose, &EPC::set_purpose>(QStringLiteral("purpose")),
    stringField<EPC, &EPC::paymentReference, &EPC::set_paymentReference>(QStringLiteral("payment-reference")),
    stringField<EPC, &EPC::remittanceInformation, &EPC::set_remittanceInformation>(
        QStringLiteral("remittance-information")),
    stringField<EPC, &EPC::notes, &EPC::set_notes>(QStringLiteral("notes")),
}};

} // namespace

QVariantMap EPC::save() const
{
    return saveFields(*this, SAVED_FIELDS);
}

void EPC::load(const QVariantMap& map)
{
    loadFields(*this, map, SAVED_FIELDS);
}

FoundFields<EPC> EPC::find(const QVariantMap& map)
{
    return FoundFields<EPC>(map, SAVED_FIELDS);
}

void EPC::load(const FoundFields<EPC>& found)
{
    found.loadInto(*this);
}

} // namespace Model::Elements
