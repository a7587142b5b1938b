/*
 * Pins the catalogue of generators as callers see it: lookup by id, the display names and their
 * order, and the independence of created objects. The tests read the list from generators(), then
 * feed its ids back into create() and name(), so the list and both lookups have to agree. Adding,
 * renaming or removing a generator means changing the expected table here as well.
 */
#include "barcodeslib/GeneratorsFactory.h"

#include "barcodeslib/Capabilities.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace BarcodesLib;

// Ids match case-sensitively and a display name is not accepted as an id. An unknown id is not an
// error: create() gives an empty pointer and name() an empty string.
TEST(GeneratorsFactory, CreatesByExactId)
{
    GeneratorsFactory factory;
    EXPECT_TRUE(factory.create("qr-code"));
    EXPECT_FALSE(factory.create("QR-Code"));
    EXPECT_FALSE(factory.create("QR Code"));
    EXPECT_FALSE(factory.create(""));
    EXPECT_EQ(factory.name("qr-code"), "QR Code");
    EXPECT_EQ(factory.name("no-such-code"), "");
}

TEST(GeneratorsFactory, EachCreateIsIndependent)
{
    GeneratorsFactory factory;
    auto a = factory.create("qr-code");
    auto b = factory.create("qr-code");
    // Fatal, because the lines below would prove nothing if both pointers led to one object.
    ASSERT_NE(a, b);
    dynamic_cast<IMainText*>(a.get())->setText("changed");
    EXPECT_EQ(dynamic_cast<IMainText*>(b.get())->text(), "Sample Text");
}

TEST(GeneratorsFactory, DisplayOrderOfAll36)
{
    // Byte-wise order of the display names: capitals before small letters, a space before a hyphen or a letter.
    const char* expected[][2] = {
        {"australian-post", "Australian Post"},
        {"aztec-code", "Aztec code"},
        {"bc412", "BC412"},
        {"codabar", "Codabar"},
        {"code-128", "Code-128"},
        {"code-39", "Code-39"},
        {"code-93", "Code-93"},
        {"datamatrix", "Data Matrix"},
        {"databar-expanded", "DataBar Expanded"},
        {"databar-expanded-stacked", "DataBar Expanded Stacked"},
        {"databar-limited", "DataBar Limited"},
        {"databar-omnidirectional", "DataBar Omnidirectional"},
        {"databar-stacked", "DataBar Stacked"},
        {"databar-stacked-omnidirectional", "DataBar Stacked Omnidirectional"},
        {"databar-truncated", "DataBar Truncated"},
        {"ean-13", "EAN-13"},
        {"ean-8", "EAN-8"},
        {"qr-epc-code", "EPC QR Code"},
        {"gs1-datamatrix", "GS1 DataMatrix"},
        {"gs1-128", "GS1-128"},
        {"isbn-13", "ISBN-13"},
        {"itf-14", "ITF-14"},
        {"i25", "Interleaved 2 of 5"},
        {"kix", "KIX Code"},
        {"ndc", "National Drug Code"},
        {"pdf-417", "PDF-417"},
        {"pharmacode", "Pharmacode"},
        {"qr-code", "QR Code"},
        {"qr-vcard-code", "QR Code with vCard"},
        {"royalmail", "Royal Mail (RM4SCC)"},
        {"upc-a", "UPC-A"},
        {"upc-e", "UPC-E"},
        {"onecode", "USPS OneCode"},
        {"planet", "USPS Planet"},
        {"postnet", "USPS Postnet"},
        {"qr-wifi-code", "Wi-Fi QR Code"},
    };
    GeneratorsFactory factory;
    const auto& entries = factory.generators();
    // The loop below runs over the entries but indexes the expected table, so a longer list would
    // read past its end. The fatal check stops the test first.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        SCOPED_TRACE(i);
        // A new generator goes where its name's bytes put it: "Data Matrix" precedes "DataBar
        // Expanded" because a space (0x20) sorts below 'B' (0x42), and "PDF-417" precedes
        // "Pharmacode" because 'D' sorts below 'h'.
        EXPECT_EQ(entries[i].id, expected[i][0]);
        EXPECT_EQ(entries[i].name, expected[i][1]);
        EXPECT_EQ(factory.name(expected[i][0]), expected[i][1]);
    }
    EXPECT_EQ(factory.name("kix"), "KIX Code");
}

TEST(GeneratorsFactory, SortedByteWiseByName)
{
    GeneratorsFactory factory;
    const auto& entries = factory.generators();
    // Uses the entry type's own operator<, so it holds for a list of whatever length, while the
    // table above fixes the exact names.
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
    for (const auto& e : entries)
    {
        auto g = factory.create(e.id);
        ASSERT_TRUE(g) << e.id;
    }
}
