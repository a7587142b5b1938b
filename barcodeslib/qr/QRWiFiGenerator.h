// QR Code carrying the settings of a wireless network in the "WIFI:" text form that phone cameras read.
#pragma once

#include "barcodeslib/Records.h"
#include "barcodeslib/qr/BaseQRGenerator.h"

#include <string>

namespace BarcodesLib
{

/// `text` with a backslash before every backslash, semicolon, comma, double quote and colon.
std::string escapeWiFiText(const std::string& text);

/// "WIFI:S:<ssid>;T:<type>;P:<password>;H:<true|false>;;" with the texts escaped; the password is left out
/// (an empty P field) for an open network. Never fails.
std::string buildWiFiPayload(const WiFiData& data);

class QRWiFiGenerator : public BaseQRGenerator, public IGeneratorWiFi
{
public:
    /// Holds a sample network ("Network Name", WPA) and its text.
    QRWiFiGenerator();

    static const char* id() { return "qr-wifi-code"; }
    static const char* name() { return "Wi-Fi QR Code"; }

    WiFiData wiFi() override { return m_wiFiData; }
    /// Ignored entirely when the encryption index is outside 0..3; otherwise stores the record and replaces the
    /// data text by its network text.
    void setWiFi(const WiFiData& data) override;
    std::string encryptionList() override;

private:
    WiFiData m_wiFiData;
};

} // namespace BarcodesLib
