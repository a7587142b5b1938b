#include "model/elements/WiFi.h"

#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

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
    replaceOptionList(
        m_encryptions, m_encryption, encryptions, [this] { emit encryption_changed(); },
        [this] { emit encryptions_changed(); });
}

void WiFi::set_encryption(int value, bool direct)
{
    applyValue<int>(m_undo, m_encryption, clampUpperFirst(value, indexLimits(m_encryptions)), direct,
                    QStringLiteral("Change encryption"), [this] { emit encryption_changed(); });
}

} // namespace Model::Elements
