#include "barcodeslib/qr/QREPCGenerator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/support/PainterCanvas.h"
#include "tests/support/Readers.h"

#include <gtest/gtest.h>
#include <limits>

using namespace BarcodesLib;

namespace
{

// EPC069-12: service tag, version, character set, identification.
const std::string HEADER = "BCD\n001\n1\nSCT\n";

EpcData payment(const std::string& receiver, const std::string& iban, double amount)
{
    EpcData d;
    d.receiver = receiver;
    d.iban = iban;
    d.amount = amount;
    return d;
}

} // namespace

TEST(QREPCGenerator, NewGeneratorHoldsDefaultPayment)
{
    QREPCGenerator g;
    EXPECT_EQ(g.text(), HEADER + "\n\n\nEUR1.00\n\n\n\n");
    EXPECT_EQ(g.epc(), EpcData{});
    EXPECT_EQ(g.epc().amount, 1.0);
    EXPECT_EQ(g.validate(), NoError);
    EXPECT_EQ(QREPCGenerator::id(), std::string("qr-epc-code"));
    EXPECT_EQ(QREPCGenerator::name(), std::string("EPC QR Code"));
}

// Amounts in euros with two decimals, rounded to the nearest cent with halves upward (EPC069-12: "EUR" followed by
// the amount, a dot as decimal separator).
TEST(QREPCGenerator, AmountText)
{
    struct Case
    {
        const char* name;
        double amount;
        std::string expected;
    };
    const Case cases[] = {
        {"one euro", 1.0, "EUR1.00"},
        {"cents", 1.05, "EUR1.05"},
        {"one decimal", 12.5, "EUR12.50"},
        {"below one euro", 0.07, "EUR0.07"},
        {"below half a cent", 0.004, "EUR0.00"},
        {"half a cent rounds up", 0.005, "EUR0.01"},
        {"largest the editor offers", 999999999.99, "EUR999999999.99"},
        {"negative: no amount", -1.0, ""},
        {"not a number: no amount", std::numeric_limits<double>::quiet_NaN(), ""},
        {"infinite: no amount", std::numeric_limits<double>::infinity(), ""},
        {"beyond 64-bit cents: no amount", 1e300, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(epcAmountText(c.amount), c.expected);
    }
}

TEST(QREPCGenerator, PaymentText)
{
    EpcData full = payment("Red Cross", "BE72000000001616", 12.5);
    full.bic = "GEBABEBB";
    full.purpose = "CHAR";
    full.paymentReference = "RF18539007547034";
    full.remittanceInformation = "Donation";
    full.notes = "Thank you";
    EpcData broken = payment("Evil\nBE00 0000", "DE89370400440532013000\r\n", 5);
    broken.notes = "a\rb";

    struct Case
    {
        const char* name;
        EpcData data;
        std::string expected;
    };
    const Case cases[] = {
        {"receiver and IBAN only", payment("Red Cross", "BE72000000001616", 1.0),
         HEADER + "\nRed Cross\nBE72000000001616\nEUR1.00\n\n\n\n"},
        {"every field, both remittance lines", full,
         HEADER + "GEBABEBB\nRed Cross\nBE72000000001616\nEUR12.50\nCHAR\nRF18539007547034\nDonation\nThank you"},
        {"line breaks in values keep every field on its line", broken,
         HEADER + "\nEvil BE00 0000\nDE89370400440532013000 \nEUR5.00\n\n\n\na b"},
        {"texts copied unchanged", payment("  J\xC3\xBCrgen  ", "be72 0000", 1.0),
         HEADER + "\n  J\xC3\xBCrgen  \nbe72 0000\nEUR1.00\n\n\n\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(buildEpcPayload(c.data), c.expected);
        QREPCGenerator g;
        g.setEpc(c.data);
        EXPECT_EQ(g.text(), c.expected);
        EXPECT_EQ(g.epc(), c.data);
    }
}

TEST(QREPCGenerator, DecodesToPaymentText)
{
    EpcData full = payment("Red Cross", "BE72000000001616", 12.5);
    full.bic = "GEBABEBB";
    full.remittanceInformation = "Spende f\xC3\xBCr K\xC3\xB6ln";
    struct Case
    {
        const char* name;
        EpcData data;
    };
    const Case cases[] = {
        {"default", EpcData{}},
        {"filled", full},
    };
    GeneratorsFactory factory;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto generator = factory.create(QREPCGenerator::id());
        dynamic_cast<IGeneratorEPC*>(generator.get())->setEpc(c.data);
        ASSERT_EQ(generator->validate(), NoError);
        const QImage image = Testing::renderWithMargins(generator, 8);
        const QString expected = QString::fromStdString(buildEpcPayload(c.data));
        EXPECT_EQ(Testing::zxingDecode(image, "QRCode"), QStringList{expected});
    }
}
