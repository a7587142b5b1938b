/*
 * Checks what the GS1 generators share: the item list with an error per item, validation, repair
 * and the call into zint. A stub with a preset encoder result isolates the order in which
 * validate() works: item errors first, the encoder only if there are none. The later tests use
 * real generators from the factory to show how zint's warnings are reported and that drawing from
 * several threads gives the same output.
 */
#include "barcodeslib/gs1/BaseGS1Data.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/support/FixedTextMeasurement.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>
#include <thread>
#include <zint.h>

using namespace BarcodesLib;

namespace
{

// Records how often the encoder was asked and answers with a chosen zint code.
class StubGS1 : public BaseGS1Data
{
public:
    Size size(ITextMeasurement*) override { return {}; }
    void draw(ICanvas*, ITextMeasurement*, const Point&) override {}
    // validate() reaches the encoder through this override, and size() and draw() do not touch the
    // counter, so it counts the encodings that validation asked for.
    int encodeStatus() override
    {
        ++encodings;
        return zintCode;
    }
    int zintCode = 0;
    int encodings = 0;
};

} // namespace

TEST(BaseGS1Data, SetItemsComputesErrors)
{
    StubGS1 g;
    EXPECT_TRUE(g.items().empty());
    // The error passed in is ignored and computed again: the 7 on the first item comes back as
    // NoError.
    g.setItems({{7, "01", "98898765432106"}, {0, "01", "98898765432107"}, {0, "99999", "1"}, {0, "10", ""}});
    const std::vector<GS1Item> expected{
        {NoError, "01", "98898765432106"},
        {InvalidCheckDigit, "01", "98898765432107"},
        {UnsupportedAppId, "99999", "1"},
        {NotEnoughData, "10", ""},
    };
    EXPECT_EQ(g.items(), expected);
}

TEST(BaseGS1Data, ValidateReturnsFirstItemErrorElseEncoderStatus)
{
    struct Case
    {
        const char* name;
        std::vector<GS1Item> items;
        int zintCode;
        int expected;
        int encodings;
    };
    // An item error ends validation before the encoder is asked, hence 0 encodings in the second
    // case. A row with both fields empty is no item error, unlike data without an identifier, so
    // it does reach the encoder.
    const Case cases[] = {
        {"valid", {{0, "01", "98898765432106"}}, 0, NoError, 1},
        {"first error in list order",
         {{0, "01", "98898765432106"}, {0, "99999", "1"}, {0, "10", ""}},
         0,
         UnsupportedAppId,
         0},
        {"zint warning 4 is invalid data format", {{0, "17", "141301"}}, ZINT_WARN_NONCOMPLIANT, InvalidDataFormat, 1},
        {"zint error 5 is too much data", {{0, "10", "A"}}, ZINT_ERROR_TOO_LONG, TooMuchData, 1},
        {"no items reach the encoder", {}, ZINT_ERROR_INVALID_DATA, IncorrectSymbols, 1},
        {"empty rows reach the encoder", {{0, "", ""}}, ZINT_ERROR_INVALID_DATA, IncorrectSymbols, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StubGS1 g;
        g.setItems(c.items);
        g.zintCode = c.zintCode;
        EXPECT_EQ(g.validate(), c.expected);
        EXPECT_EQ(g.encodings, c.encodings);
    }
}

TEST(BaseGS1Data, FixNormalisesAndKeepsErrorsUntilValidate)
{
    StubGS1 g;
    // Thirteen digits for 01 get their check digit 6 appended and the space in AB 12 is dropped.
    // Data of an unknown identifier stays as it is, since there is no format to repair it by.
    g.setItems({{0, "01", "9889876543210"}, {0, "10", "AB 12"}, {0, "99999", "x y"}, {0, "", "z"}});
    g.fix();
    const std::vector<GS1Item> fixed{
        {NotEnoughData, "01", "98898765432106"},
        {IncorrectSymbols, "10", "AB12"},
        {UnsupportedAppId, "99999", "x y"},
        {UnsupportedAppId, "", "z"},
    };
    EXPECT_EQ(g.items(), fixed);
    // validate() computes the item errors again, so the two repaired items become NoError and the
    // first error left is that of 99999.
    EXPECT_EQ(g.validate(), UnsupportedAppId);
    EXPECT_EQ(g.items()[0].error, NoError);
    EXPECT_EQ(g.items()[1].error, NoError);
}

// What zint 2.11's own GS1 checks find beyond the item check comes back as warning 4 with a symbol; every GS1
// generator reports it as invalid data format and still draws the symbol.
TEST(BaseGS1Data, ZintGS1ChecksReportInvalidDataFormat)
{
    struct Case
    {
        const char* name;
        std::vector<GS1Item> items;
    };
    // Each value has the right length and character set, so the item check passes it. In 141301
    // the month is 13; 8006 splits into 14 + 2 + 2 digits, so the third case ends in piece 02 of
    // 01.
    const Case cases[] = {
        {"month 13", {{0, "01", "98898765432106"}, {0, "17", "141301"}}},
        {"wrong GTIN check digit inside 8006", {{0, "8006", "123456789012320102"}}},
        {"piece 2 of 1", {{0, "8006", "123456789012310201"}}},
        {"unknown country", {{0, "422", "999"}}},
    };
    GeneratorsFactory factory;
    for (const char* id : {"gs1-128", "gs1-datamatrix", "databar-expanded", "databar-expanded-stacked"})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(id) + ": " + c.name);
            auto generator = factory.create(id);
            auto* gs1 = dynamic_cast<BaseGS1Data*>(generator.get());
            ASSERT_NE(gs1, nullptr);
            gs1->setItems(c.items);
            EXPECT_EQ(gs1->encodeStatus(), ZINT_WARN_NONCOMPLIANT);
            EXPECT_EQ(generator->validate(), InvalidDataFormat);
            for (const auto& item : gs1->items())
                EXPECT_EQ(item.error, NoError);
            // The symbol is still drawn.
            Testing::FixedTextMeasurement measurement;
            Testing::RecordingCanvas canvas;
            generator->draw(&canvas, &measurement, {0, 0});
            EXPECT_GT(canvas.rects.size(), 10u);
        }
}

namespace
{

// Factory, generator, measurement and canvas are local to the call, so concurrent calls share none
// of these objects.
std::vector<Testing::RecordedRect> drawn(const std::string& id)
{
    GeneratorsFactory factory;
    auto generator = factory.create(id);
    Testing::FixedTextMeasurement measurement;
    Testing::RecordingCanvas canvas;
    generator->draw(&canvas, &measurement, {0, 0});
    return canvas.rects;
}

bool sameRects(const std::vector<Testing::RecordedRect>& a, const std::vector<Testing::RecordedRect>& b)
{
    // Comparing the sizes first keeps b[i] in range; the rectangles must also come in the same
    // order.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!Testing::nearlyEqual(a[i], b[i]))
            return false;
    return true;
}

} // namespace

// Every encoding takes the process-wide zint lock, so eight threads drawing at once get what one thread gets.
TEST(BaseGS1Data, SameOutputFromEightThreads)
{
    for (const char* id : {"gs1-128", "gs1-datamatrix", "databar-expanded", "databar-expanded-stacked"})
    {
        SCOPED_TRACE(id);
        const auto expected = drawn(id);
        // Without this, a generator that draws nothing would pass, because empty results equal
        // each other.
        ASSERT_FALSE(expected.empty());
        // Sized before any thread starts, so the references held by the threads stay valid and
        // each thread writes only its own slot.
        std::vector<std::vector<Testing::RecordedRect>> results(8);
        std::vector<std::thread> threads;
        for (auto& result : results)
            threads.emplace_back([&result, id] {
                // Repeating the drawing makes overlapping encodings more likely; each round
                // overwrites the slot, so the last one is compared.
                for (int i = 0; i < 5; ++i)
                    result = drawn(id);
            });
        for (auto& t : threads)
            t.join();
        for (const auto& result : results)
            EXPECT_TRUE(sameRects(result, expected));
    }
}
