/*
 * Changes to the fields of a wireless network go through shared helpers, which get the field, the
 * new value and a callback that emits its signal. Saving and both ways of loading use one table of
 * keys, getters and setters, so they cover the same fields. The encryption list is not in that
 * table and must be set before loading, or a saved encryption text finds no match.
 */
#include "model/elements/WiFi.h"

#include "model/SavedFields.h"
#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

// The selection starts at 0 while the list is still empty, so it is not yet a valid index.
WiFi::WiFi(QUndoStack* undo) : m_undo(undo)
{
}

void WiFi::set_ssid(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_ssid, value, direct, QStringLiteral("Change ssid"), [this] { emit ssid_changed(); });
}

void WiFi::set_password(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_password, value, direct, QStringLiteral("Change password"),
                        [this] { emit password_changed(); });
}

void WiFi::set_hidden(bool value, bool direct)
{
    applyValue<bool>(m_undo, m_hidden, value, direct, QStringLiteral("Change hidden"),
                     [this] { emit hidden_changed(); });
}

void WiFi::set_encryptions(const QStringList& encryptions)
{
    // The selection is passed along because its index refers to the list being replaced.
    replaceOptionList(
        m_encryptions, m_encryption, encryptions, [this] { emit encryption_changed(); },
        [this] { emit encryptions_changed(); });
}

void WiFi::set_encryption(int value, bool direct)
{
    // With three encryptions, 7 is stored as 2 and -1 as 0.
    applyValue<int>(m_undo, m_encryption, clampUpperFirst(value, indexLimits(m_encryptions)), direct,
                    QStringLiteral("Change encryption"), [this] { emit encryption_changed(); });
}

namespace
{

// The keys of this element in saved barcode files; the setters apply the limits.
const std::array<SavedField<WiFi>, 4> SAVED_FIELDS{{
    stringField<WiFi, &WiFi::ssid, &WiFi::set_ssid>(QStringLiteral("ssid")),
    stringField<WiFi, &WiFi::password, &WiFi::set_password>(QStringLiteral("password")),
    boolField<WiFi, &WiFi::hidden, &WiFi::set_hidden>(QStringLiteral("hidden")),
    selectionField<WiFi, &WiFi::encryptions, &WiFi::encryption, &WiFi::set_encryption>(QStringLiteral("encryption")),
}};

} // namespace

QVariantMap WiFi::save() const
{
    return saveFields(*this, SAVED_FIELDS);
}

void WiFi::load(const QVariantMap& map)
{
    loadFields(*this, map, SAVED_FIELDS);
}

FoundFields<WiFi> WiFi::find(const QVariantMap& map)
{
    return FoundFields<WiFi>(map, SAVED_FIELDS);
}

void WiFi::load(const FoundFields<WiFi>& found)
{
    found.loadInto(*this);
}

} // namespace Model::Elements
