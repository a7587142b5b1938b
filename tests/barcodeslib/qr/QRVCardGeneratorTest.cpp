/*
 * Turns contact records into vCard 3.0 text and follows that text into a QR symbol and back.
 * Expected text is put together as HEAD, a body and TAIL, then compared both with the result of
 * buildVCardPayload and with the text a generator holds after setVCard. The last test takes a
 * generator from the factory, renders it and has ZXing read the image. The generator keeps the
 * record and the text side by side, so the tests look at both.
 */
#include "barcodeslib/qr/QRVCardGenerator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/support/PainterCanvas.h"
#include "tests/support/Readers.h"

#include <gtest/gtest.h>

using namespace BarcodesLib;

namespace
{

// These lines, like those of each body, end in a bare line feed, so header, body and tail join
// with no separator.
const std::string HEAD = "BEGIN:VCARD\nVERSION:3.0\nPRODID:-//Veltrane Ltd//Tessara Generator//EN\n";
// There is no line break after the end marker; an empty record gives HEAD followed directly by
// this.
const std::string TAIL = "END:VCARD";

// Other fields keep their defaults, and cases that expect just N and FN lines depend on those
// being empty.
VCardData names(const std::string& first, const std::string& last)
{
    VCardData d;
    d.firstName = first;
    d.lastName = last;
    return d;
}

VCardData everything()
{
    VCardData d;
    d.prefix = "Dr.";
    d.firstName = "Ann";
    d.lastName = "Lee";
    d.suffix = "PhD";
    d.email = "ann.lee@example.com";
    d.url = "https://example.com/ann";
    d.org = "Lee & Partners";
    d.title = "Director";
    d.workPhone = "+44 20 7946 0000";
    // The components are in ADR order. The empty fifth one, the region, must still leave its
    // separator in the text: "London;;EC1A 1AA".
    d.workAddress = {"", "", "1 High Street", "London", "", "EC1A 1AA", "United Kingdom"};
    d.homePhone = "+44 20 7946 0001";
    d.homeAddress = {"", "", "2 Low Road", "Bath", "Somerset", "BA1 1AA", "United Kingdom"};
    // Set here although the expected card has no line for it.
    d.revision = "1700000000";
    return d;
}

} // namespace

TEST(QRVCardGenerator, NewGenerator)
{
    QRVCardGenerator g;
    EXPECT_EQ(g.text(), "");
    EXPECT_EQ(g.validate(), NotEnoughData);
    EXPECT_EQ(g.vCard(), VCardData{});
    EXPECT_EQ(QRVCardGenerator::id(), std::string("qr-vcard-code"));
    EXPECT_EQ(QRVCardGenerator::name(), std::string("QR Code with vCard"));
    // An empty record still counts as data: the text is then HEAD + TAIL, which is not empty, so
    // the status changes from NotEnoughData to NoError.
    g.setVCard(VCardData{});
    EXPECT_EQ(g.validate(), NoError);
}

// Expected lines follow RFC 2426: N is family;given;additional;prefixes;suffixes, ADR is
// box;extended;street;locality;region;code;country, and text values escape \ , ; and line breaks (4, ESCAPED-CHAR).
TEST(QRVCardGenerator, CardLines)
{
    // A work phone with a home address shows that the two groups are written independently, and
    // that one filled component is enough for a whole ADR line.
    VCardData phoneAndCity;
    phoneAndCity.workPhone = "+1 555 0100";
    phoneAndCity.homeAddress.city = "Springfield";
    VCardData withRevision = names("Ann", "Lee");
    withRevision.revision = "1700000000";
    // FN is made from first and last name alone, so a prefix fills its place in N but yields no FN
    // line.
    VCardData prefixOnly;
    prefixOnly.prefix = "Mr";
    VCardData addressParts;
    addressParts.workAddress.street = "Main St";
    addressParts.workAddress.city = "Leeds";

    struct Case
    {
        const char* name;
        VCardData data;
        std::string body;
    };
    const Case cases[] = {
        {"empty record", VCardData{}, ""},
        {"first and last name", names("Ann", "Lee"), "N:Lee;Ann;;;\nFN:Ann Lee\n"},
        {"last name only", names("", "Lee"), "N:Lee;;;;\nFN:Lee\n"},
        {"first name only", names("Ann", ""), "N:;Ann;;;\nFN:Ann\n"},
        {"prefix only: N but no FN", prefixOnly, "N:;;;Mr;\n"},
        {"work phone and home city", phoneAndCity,
         "TEL;TYPE=WORK,VOICE:+1 555 0100\nADR;TYPE=HOME:;;;Springfield;;;\n"},
        {"street and city", addressParts, "ADR;TYPE=WORK:;;Main St;Leeds;;;\n"},
        {"revision is not written", withRevision, "N:Lee;Ann;;;\nFN:Ann Lee\n"},
        {"every field", everything(),
         "N:Lee;Ann;;Dr.;PhD\nFN:Ann Lee\nORG:Lee & Partners\nTITLE:Director\nEMAIL:ann.lee@example.com\n"
         "URL:https://example.com/ann\nTEL;TYPE=WORK,VOICE:+44 20 7946 0000\n"
         "ADR;TYPE=WORK:;;1 High Street;London;;EC1A 1AA;United Kingdom\nTEL;TYPE=HOME,VOICE:+44 20 7946 0001\n"
         "ADR;TYPE=HOME:;;2 Low Road;Bath;Somerset;BA1 1AA;United Kingdom\n"},
        {"utf-8 copied", names("J\xC3\xBCrgen", "M\xC3\xBCller"),
         "N:M\xC3\xBCller;J\xC3\xBCrgen;;;\nFN:J\xC3\xBCrgen M\xC3\xBCller\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(buildVCardPayload(c.data), HEAD + c.body + TAIL);
        QRVCardGenerator g;
        g.setVCard(c.data);
        EXPECT_EQ(g.text(), HEAD + c.body + TAIL);
        // The record comes back whole, including a revision that the text lacks, so it cannot have
        // been recovered from the text.
        EXPECT_EQ(g.vCard(), c.data);
    }
}

// A value may never add a property (line break), shift a component (semicolon), split a list (comma) or end in
// an escape that swallows the next separator (backslash).
TEST(QRVCardGenerator, ValuesAreEscaped)
{
    // Unescaped, the line feed in the last name would start a real EMAIL property in the card.
    VCardData injected = names("Ann;X", "Lee\nEMAIL:evil@example.com");
    injected.org = "A, B; C\\D";
    // A CR LF pair counts as one break and a lone CR as another, so this value gets two escapes,
    // not three.
    injected.title = "one\r\ntwo\rthree";
    // The final backslash is doubled; left single, it would escape the semicolon that separates
    // street from city.
    injected.workAddress.street = "Flat 2; 3 Main St\\";
    injected.workAddress.city = "Leeds";

    // In these literals "\\n" is the two characters of an escape, while "\n" is the real end of a
    // property line.
    const std::string expected = HEAD +
                                 "N:Lee\\nEMAIL:evil@example.com;Ann\\;X;;;\n"
                                 "FN:Ann\\;X Lee\\nEMAIL:evil@example.com\n"
                                 "ORG:A\\, B\\; C\\\\D\n"
                                 "TITLE:one\\ntwo\\nthree\n"
                                 "ADR;TYPE=WORK:;;Flat 2\\; 3 Main St\\\\;Leeds;;;\n" +
                                 TAIL;
    EXPECT_EQ(buildVCardPayload(injected), expected);
}

TEST(QRVCardGenerator, SetTextReplacesCardUntilNextSetVCard)
{
    QRVCardGenerator g;
    g.setVCard(names("Ann", "Lee"));
    g.setText("plain");
    EXPECT_EQ(g.text(), "plain");
    // setText replaces the text but leaves the stored record, so the two disagree until setVCard
    // builds the text again.
    EXPECT_EQ(g.vCard(), names("Ann", "Lee"));
    g.setVCard(names("Bo", ""));
    EXPECT_EQ(g.text(), HEAD + "N:;Bo;;;\nFN:Bo\n" + TAIL);
}

TEST(QRVCardGenerator, DecodesToCardText)
{
    // The semicolon, comma and line break make the payload differ from the raw fields, and the
    // symbol has to carry the escaped form.
    VCardData escaped = names("Ann", "Lee; Jr.");
    escaped.org = "Lee, Lee\nand Lee";
    struct Case
    {
        const char* name;
        VCardData data;
    };
    const Case cases[] = {
        {"every field", everything()},
        {"escaped values", escaped},
    };
    GeneratorsFactory factory;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto generator = factory.create(QRVCardGenerator::id());
        // The factory's result has no setVCard of its own here; the cast reaches it through the
        // vCard interface.
        dynamic_cast<IGeneratorVCard*>(generator.get())->setVCard(c.data);
        ASSERT_EQ(generator->validate(), NoError);
        const QImage image = Testing::renderWithMargins(generator, 8);
        const QString expected = QString::fromStdString(buildVCardPayload(c.data));
        EXPECT_EQ(Testing::zxingDecode(image, "QRCode"), QStringList{expected});
    }
}
