/*
 * Builds the Wi-Fi network text from a record and checks that a QR generator carries exactly that
 * text. One table is run through both buildWiFiPayload and setWiFi, so the free function and the
 * generator must agree. A record with an unknown encryption index must leave the generator as it
 * was. The last test renders generators from the factory and compares what ZXing reads with the
 * payload.
 */
#include "barcodeslib/qr/QRWiFiGenerator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/support/PainterCanvas.h"
#include "tests/support/Readers.h"

#include <gtest/gtest.h>

using namespace BarcodesLib;

namespace
{

// The encryption argument is an index into the order of encryptionList: 0 None, 1 WEP, 2 WPA, 3
// WPA2.
WiFiData network(const std::string& ssid, const std::string& password, int encryption, bool hidden = false)
{
    WiFiData d;
    d.ssid = ssid;
    d.password = password;
    d.encryption = encryption;
    d.hidden = hidden;
    return d;
}

} // namespace

TEST(QRWiFiGenerator, NewGeneratorHoldsSampleNetwork)
{
    QRWiFiGenerator g;
    // Record and text already agree before any setter is called, so a new generator validates at
    // once.
    EXPECT_EQ(g.wiFi(), network("Network Name", "guestnet", 2));
    EXPECT_EQ(g.text(), "WIFI:S:Network Name;T:WPA;P:guestnet;H:false;;");
    EXPECT_EQ(g.validate(), NoError);
    EXPECT_EQ(g.encryptionList(), "None,WEP,WPA,WPA2");
    EXPECT_EQ(QRWiFiGenerator::id(), std::string("qr-wifi-code"));
    EXPECT_EQ(QRWiFiGenerator::name(), std::string("Wi-Fi QR Code"));
}

// The field layout and the reserved characters \ ; , " : are those of the Wi-Fi network text that the ZXing
// reader and phone cameras parse.
TEST(QRWiFiGenerator, NetworkText)
{
    struct Case
    {
        const char* name;
        WiFiData data;
        std::string expected;
    };
    const Case cases[] = {
        {"open network drops the password", network("Office", "secret", 0), "WIFI:S:Office;T:nopass;P:;H:false;;"},
        {"WEP", network("Office", "secret", 1), "WIFI:S:Office;T:WEP;P:secret;H:false;;"},
        {"WPA", network("Office", "secret", 2), "WIFI:S:Office;T:WPA;P:secret;H:false;;"},
        {"WPA2", network("Office", "secret", 3), "WIFI:S:Office;T:WPA2;P:secret;H:false;;"},
        {"hidden", network("Office", "secret", 3, true), "WIFI:S:Office;T:WPA2;P:secret;H:true;;"},
        {"empty name", network("", "secret", 2), "WIFI:S:;T:WPA;P:secret;H:false;;"},
        {"semicolon and comma", network("a;b,c", "", 2), "WIFI:S:a\\;b\\,c;T:WPA;P:;H:false;;"},
        {"colon, quote, backslash", network("x:\"y\\", "p;w:\"\\", 2),
         "WIFI:S:x\\:\\\"y\\\\;T:WPA;P:p\\;w\\:\\\"\\\\;H:false;;"},
        {"accented letters unchanged", network("Caf\xC3\xA9 M\xC3\xBCnchen", "", 2),
         "WIFI:S:Caf\xC3\xA9 M\xC3\xBCnchen;T:WPA;P:;H:false;;"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(buildWiFiPayload(c.data), c.expected);
        QRWiFiGenerator g;
        g.setWiFi(c.data);
        EXPECT_EQ(g.text(), c.expected);
        // The record is kept as given: for the open network it still holds "secret", though the
        // text has an empty P field.
        EXPECT_EQ(g.wiFi(), c.data);
    }
}

TEST(QRWiFiGenerator, OutOfRangeEncryptionIsIgnored)
{
    struct Case
    {
        const char* name;
        int encryption;
    };
    // 4 is the first index past WPA2 and -1 the first below None, so both edges of the range are
    // covered.
    const Case cases[] = {{"4", 4}, {"-1", -1}, {"large", 1 << 30}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        QRWiFiGenerator g;
        // A valid network goes in first so that a rejected call can be told from an accepted one.
        // The second call is dropped whole: the new name and password are ignored along with the
        // encryption.
        g.setWiFi(network("Office", "secret", 3));
        g.setWiFi(network("Other", "x", c.encryption));
        EXPECT_EQ(g.wiFi(), network("Office", "secret", 3));
        EXPECT_EQ(g.text(), "WIFI:S:Office;T:WPA2;P:secret;H:false;;");
    }
}

TEST(QRWiFiGenerator, DecodesToNetworkText)
{
    struct Case
    {
        const char* name;
        WiFiData data;
    };
    // The escaped case has all five reserved characters in its name, and also covers a hidden
    // network.
    const Case cases[] = {
        {"sample", network("Network Name", "guestnet", 2)},
        {"escaped", network("a;b,c:\"d\\", "p;w", 3, true)},
    };
    GeneratorsFactory factory;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto generator = factory.create(QRWiFiGenerator::id());
        dynamic_cast<IGeneratorWiFi*>(generator.get())->setWiFi(c.data);
        ASSERT_EQ(generator->validate(), NoError);
        const QImage image = Testing::renderWithMargins(generator, 8);
        // The reader is expected to return the text with its backslashes still in place, so the
        // payload is compared and not the raw name.
        const QString expected = QString::fromStdString(buildWiFiPayload(c.data));
        EXPECT_EQ(Testing::zxingDecode(image, "QRCode"), QStringList{expected});
    }
}
