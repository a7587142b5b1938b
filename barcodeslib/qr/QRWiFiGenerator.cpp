/*
 * Turns wireless network settings into "WIFI:" text and keeps the generator's stored record and
 * its data text in step. The encryption index ties the parts together: it selects a table row,
 * whose display name goes to the choice list and whose type goes into the payload. The setter
 * refuses an unknown index, whereas the payload builder, which can be called on its own, falls
 * back to a default.
 */
#include "barcodeslib/qr/QRWiFiGenerator.h"

#include "barcodeslib/ZintBridge.h"

#include <array>

namespace BarcodesLib
{

namespace
{

// The characters the Wi-Fi network text form (as phone cameras and the ZXing reader parse it) reserves.
constexpr const char* RESERVED = "\\;,\":";

struct Encryption
{
    const char* display;
    const char* type;
};

// Display names of the editor's choice box and the T field value each index writes.
constexpr std::array<Encryption, 4> ENCRYPTIONS{{
    {"None", "nopass"},
    {"WEP", "WEP"},
    {"WPA", "WPA"},
    {"WPA2", "WPA2"},
}};

// Both constants are indexes into ENCRYPTIONS and must follow any reordering of its rows.
constexpr int NO_ENCRYPTION = 0;
constexpr int DEFAULT_ENCRYPTION = 2;

} // namespace

std::string escapeWiFiText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        if (containsChar(RESERVED, c))
            out += '\\';
        out += c;
    }
    return out;
}

std::string buildWiFiPayload(const WiFiData& data)
{
    // Guards the table lookup: index 7 or -1 is written as T:WPA, and its password is kept, since
    // only index 0 drops it.
    const bool known = data.encryption >= 0 && data.encryption < static_cast<int>(ENCRYPTIONS.size());
    const char* type = ENCRYPTIONS[known ? data.encryption : DEFAULT_ENCRYPTION].type;
    const std::string password = data.encryption == NO_ENCRYPTION ? std::string() : escapeWiFiText(data.password);
    return "WIFI:S:" + escapeWiFiText(data.ssid) + ";T:" + type + ";P:" + password +
           ";H:" + (data.hidden ? "true" : "false") + ";;";
}

QRWiFiGenerator::QRWiFiGenerator()
{
    WiFiData sample;
    sample.ssid = "Network Name";
    sample.password = "guestnet";
    sample.encryption = DEFAULT_ENCRYPTION;
    sample.hidden = false;
    setWiFi(sample);
}

void QRWiFiGenerator::setWiFi(const WiFiData& data)
{
    // The cast makes a negative index a huge unsigned value, so one comparison rejects both -1 and
    // 4.
    if (static_cast<unsigned>(data.encryption) >= ENCRYPTIONS.size())
        return;
    m_wiFiData = data;
    setText(buildWiFiPayload(m_wiFiData));
}

std::string QRWiFiGenerator::encryptionList()
{
    std::string list;
    for (const auto& e : ENCRYPTIONS)
        list += (list.empty() ? "" : ",") + std::string(e.display);
    return list;
}

} // namespace BarcodesLib
