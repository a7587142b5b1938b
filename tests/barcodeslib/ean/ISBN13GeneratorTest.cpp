/*
 * Checks the ISBN-13 generator from its registry entry down to a decoded image: defaults, index
 * clamping, validation and repair, price add-on, caption and drawn symbol. Most tests walk a table
 * and build a fresh generator for each row, so whatever a row does not set rests on the
 * constructor defaults pinned by the first test. Geometry is computed with ProbeMeasurement, whose
 * fixed text sizes allow exact expectations, and captured with RecordingCanvas. The last test
 * renders the symbol and has zbarimg read it, which ties the digit strings checked before to real
 * bars.
 */
#include "barcodeslib/ean/ISBN13Generator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "barcodeslib/ean/EAN13Generator.h"
#include "tests/barcodeslib/ean/EanTestSupport.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

using namespace BarcodesLib;
using Testing::ProbeMeasurement;
using Testing::RecordingCanvas;

namespace
{

// Width of one module in millimetres; distances along the bars are module counts times this.
constexpr double X = 0.33;
// Height of the guard bars: 22.85 mm of data bar plus five modules (1.65 mm), together 24.5 mm.
constexpr double G = 22.85 + 1.65;

} // namespace

TEST(ISBN13Generator, RegistryDefaultsAndLists)
{
    GeneratorsFactory factory;
    auto generator = factory.create("isbn-13");
    ASSERT_TRUE(dynamic_cast<ISBN13Generator*>(generator.get()));
    EXPECT_EQ(factory.name("isbn-13"), "ISBN-13");
    // Neither interface may be reachable by a cast, although the generator has a mainText() and a
    // priceAddonText() of its own.
    EXPECT_FALSE(dynamic_cast<IMainText*>(generator.get()));
    EXPECT_FALSE(dynamic_cast<IAddonText*>(generator.get()));

    ISBN13Generator g;
    EXPECT_EQ(g.validate(), NoError);
    EXPECT_EQ(g.mainText(), "123456789");
    EXPECT_EQ(g.price(), "10");
    // 978 123456789 and the GS1 check digit 7.
    EXPECT_EQ(g.isbnDigits(), "9781234567897");
    EXPECT_EQ(g.fixedMainText(), "9781234567897");
    // Price 10 with type 1 becomes currency digit 5 and 1000 cents.
    EXPECT_EQ(g.priceAddonText(), "51000");
    EXPECT_EQ(g.fixedAddonText(), "51000");
    // Format 0 takes the mask from the range table: registrant 234 in group 1 has three digits,
    // which leaves five for the title.
    EXPECT_EQ(g.formattedIsbn(), "978-1-234-56789-7");
    EXPECT_EQ(g.textAbove(), "ISBN-13: 978-1-234-56789-7");
    EXPECT_EQ(g.prefix(), 0);
    EXPECT_EQ(g.textType(), 2);
    EXPECT_EQ(g.formatType(), 0);
    EXPECT_EQ(g.priceType(), 1);

    // The position of an entry in these comma-separated lists is the index its setter takes, so
    // reordering a list changes the meaning of stored indices.
    EXPECT_EQ(g.prefixList(), "978,979");
    EXPECT_EQ(g.textTypeList(), "None,ISBN 13: [ISBN],ISBN-13: [ISBN],ISBN: [ISBN],ISBN [ISBN]");
    EXPECT_EQ(g.priceTypeList(), "None,USA,UK (0),UK (1),Australia,New Zealand,Canada,Custom");
    EXPECT_EQ(g.formatTypeList(), "Auto,###-##########,###-#-####-####-#,###-#-##-######-#,###-#-###-#####-#,"
                                  "###-#-#######-#-#,###-#-######-##-#,###-#-#####-###-#,###-##-#####-##-#,"
                                  "###-###-###-###-#,###-###-#####-#-#");
}

// An index outside its list moves to the nearest end instead of being refused: prefix 5 becomes 1,
// the last of two entries, and format 11 becomes 10.
TEST(ISBN13Generator, IndexSettersClamp)
{
    struct Case
    {
        const char* name;
        void (ISBN13Generator::*set)(int);
        // A getter declared const would not convert to this pointer type, so such a change in the
        // generator stops the table from compiling.
        int (ISBN13Generator::*get)();
        int value;
        int expected;
    };
    const Case cases[] = {
        {"prefix above", &ISBN13Generator::setPrefix, &ISBN13Generator::prefix, 5, 1},
        {"prefix below", &ISBN13Generator::setPrefix, &ISBN13Generator::prefix, -1, 0},
        {"format below", &ISBN13Generator::setFormatType, &ISBN13Generator::formatType, -3, 0},
        {"format above", &ISBN13Generator::setFormatType, &ISBN13Generator::formatType, 11, 10},
        {"price type above", &ISBN13Generator::setPriceType, &ISBN13Generator::priceType, 9, 7},
        {"text type above", &ISBN13Generator::setTextType, &ISBN13Generator::textType, 7, 4},
        {"text type in range", &ISBN13Generator::setTextType, &ISBN13Generator::textType, 3, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ISBN13Generator g;
        (g.*c.set)(c.value);
        EXPECT_EQ((g.*c.get)(), c.expected);
    }
}

// isbnDigits() is read before fix() because it has to give thirteen digits even for text that
// validate() refuses. It takes the text as it stands: "9781234567890" under prefix 978 gives 978,
// the first nine digits 978123456 and check digit 9. fix() instead recognises the leading 978 or
// 979, removes it and sets the prefix index to match.
TEST(ISBN13Generator, ValidationAndFix)
{
    // Check digits by the GS1 modulo-10 rule over prefix and digits.
    struct Case
    {
        const char* name;
        int prefix;
        std::string mainText;
        std::string price;
        int priceType;
        int status;
        std::string isbnDigits;
        int prefixAfterFix;
        std::string mainAfterFix;
        std::string priceAfterFix;
    };
    // Characters other than digits are dropped before counting, so "10-123456-7" is repaired to
    // 101234567, and eight digits are padded with a zero. Ten digits keep a tenth place with the
    // right check digit, while nine stay nine. Among the prices only the Custom one is rewritten,
    // 123 to 12300; with type None the price is not judged, so "ten" passes.
    const Case cases[] = {
        {"defaults", 0, "123456789", "10", 1, NoError, "9781234567897", 0, "123456789", "10"},
        {"ten digits", 0, "1234567897", "10", 1, NoError, "9781234567897", 0, "1234567897", "10"},
        {"wrong check digit", 0, "1234567890", "10", 1, InvalidCheckDigit, "9781234567897", 0, "1234567897", "10"},
        {"with prefix 978", 0, "9781234567890", "10", 1, TooMuchData, "9789781234569", 0, "1234567897", "10"},
        {"with prefix 979", 0, "9791234567890", "10", 1, TooMuchData, "9789791234566", 1, "1234567896", "10"},
        {"old check character", 0, "123456789X", "10", 1, IncorrectSymbols, "9781234567897", 0, "123456789", "10"},
        {"hyphens", 1, "10-123456-7", "10", 1, IncorrectSymbols, "9791012345678", 1, "101234567", "10"},
        {"eight digits", 0, "12345678", "10", 1, NotEnoughData, "9781234567804", 0, "123456780", "10"},
        {"price no number", 0, "123456789", "ten", 1, PriceIsInvalid, "9781234567897", 0, "123456789", "ten"},
        {"price too high", 0, "123456789", "120", 2, PriceIsTooHigh, "9781234567897", 0, "123456789", "120"},
        {"no price", 0, "123456789", "ten", 0, NoError, "9781234567897", 0, "123456789", "ten"},
        {"custom price", 0, "123456789", "123", 7, PriceIsInvalid, "9781234567897", 0, "123456789", "12300"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ISBN13Generator g;
        g.setPrefix(c.prefix);
        g.setMainText(c.mainText);
        g.setPrice(c.price);
        g.setPriceType(c.priceType);
        EXPECT_EQ(g.validate(), c.status);
        EXPECT_EQ(g.isbnDigits(), c.isbnDigits);
        g.fix();
        EXPECT_EQ(g.prefix(), c.prefixAfterFix);
        EXPECT_EQ(g.mainText(), c.mainAfterFix);
        EXPECT_EQ(g.price(), c.priceAfterFix);
    }
}

TEST(ISBN13Generator, PriceAddon)
{
    struct Case
    {
        const char* name;
        std::string price;
        int type;
        std::string addon;
    };
    // 24.95 is written as 5 and 2495. A US price of 150 does not fit four digits of cents and gets
    // the ceiling 59999, text without a number gives 90000, and type None gives no add-on.
    const Case cases[] = {
        {"USA", "24.95", 1, "52495"},   {"USA above 99.99", "150", 1, "59999"},
        {"UK (0)", "9.99", 2, "00999"}, {"no number", "ten", 1, "90000"},
        {"None", "24.95", 0, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ISBN13Generator g;
        g.setPrice(c.price);
        g.setPriceType(c.type);
        EXPECT_EQ(g.priceAddonText(), c.addon);
    }
}

// The generator starts with price 10 and type 1, so the refused rows also show that a refused
// add-on leaves both values untouched.
TEST(ISBN13Generator, PriceFromAddon)
{
    struct Case
    {
        const char* name;
        std::string addon;
        bool accepted;
        std::string price;
        int type;
    };
    // Five digits set price and type together: 61999 splits into currency digit 6, Canada, and
    // 1999 cents. 90000 names no currency and is kept whole as a Custom price. Text with a decimal
    // point is taken as a price and leaves the type alone, and empty text switches to type None.
    const Case cases[] = {
        {"USA", "52495", true, "24.95", 1},
        {"USA above 99.99", "59999", true, "99.99", 1},
        {"Canada", "61999", true, "19.99", 6},
        {"no price", "90000", true, "90000", 7},
        {"decimal keeps the type", "12.5", true, "12.5", 1},
        {"empty", "", true, "", 0},
        {"four digits", "1234", false, "10", 1},
        {"zero", "0.00", false, "10", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ISBN13Generator g;
        EXPECT_EQ(g.setPriceFromAddon(c.addon), c.accepted);
        EXPECT_EQ(g.price(), c.price);
        EXPECT_EQ(g.priceType(), c.type);
    }
}

TEST(ISBN13Generator, Caption)
{
    struct Case
    {
        const char* name;
        int textType;
        int formatType;
        int prefix;
        std::string caption;
    };
    // Under prefix 979 the same nine digits get check digit 6 instead of 7 and lie in no range of
    // the table, so the automatic mask sets just the hyphen after the prefix.
    const Case cases[] = {
        {"none", 0, 0, 0, ""},
        {"ISBN 13", 1, 0, 0, "ISBN 13: 978-1-234-56789-7"},
        {"ISBN", 3, 0, 0, "ISBN: 978-1-234-56789-7"},
        {"fixed mask", 4, 1, 0, "ISBN 978-1234567897"},
        {"979 outside the ranges", 2, 0, 1, "ISBN-13: 979-1234567896"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ISBN13Generator g;
        g.setTextType(c.textType);
        g.setFormatType(c.formatType);
        g.setPrefix(c.prefix);
        EXPECT_EQ(g.textAbove(), c.caption);
    }
}

TEST(ISBN13Generator, CaptionSizing)
{
    // The caption is pinned 60 mm wide and 3 mm high; the symbol with its EAN-5 add-on leaves
    // (95 + 7 + 47) modules = 49.17 mm for it. Fitted texts are 2.5 mm high.
    const std::string caption = "ISBN-13: 978-1-234-56789-7";
    // 95 modules of EAN-13, a gap of 7 and 47 of EAN-5. The 9 modules left of the first bar are
    // not part of it, since the caption starts level with that bar.
    const double room = (95 + 7 + 47) * X;
    // The digits start 0.33 mm below the data bars, which end 1.65 mm above the guard bars: 24.5 +
    // 2.5 + 0.33 - 1.65 = 25.68 mm.
    const double symbolHeight = G + 2.5 + 0.33 - 1.65;
    struct Case
    {
        const char* name;
        bool autoSize;
        double width;
        double height;
        double symbolTop;
    };
    // The 60 mm caption is wider than the 49.17 mm available. Automatic sizing refits it to that
    // width and 2.5 mm height; manual sizing keeps 60 by 3 mm and widens the symbol's box. With 1
    // mm between caption and bars, the bars start at 3.5 or 4 mm.
    const Case cases[] = {
        {"automatic: refitted to the symbol", true, 9 * X + room, symbolHeight + 1 + 2.5, 3.5},
        {"manual: the width grows", false, 9 * X + 60, symbolHeight + 1 + 3, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ISBN13Generator g;
        g.setTextAutoSize(c.autoSize);
        ProbeMeasurement m;
        // A pin answers measure() and not fitToWidth(), so the automatic case still gets 2.5 mm
        // for its refitted caption.
        m.pin(caption, {60, 3, 8, 1, 3});
        // Manual digits at 2.5 mm high, like the fitted ones.
        m.pin("56789", {10, 2.5, 8, 1, 2.5});
        const Size s = g.size(&m);
        EXPECT_NEAR(s.width, c.width, 1e-9);
        EXPECT_NEAR(s.height, c.height, 1e-9);

        RecordingCanvas canvas;
        g.draw(&canvas, &m, {0, 0});
        // The caption has to be the first text drawn. ASSERT leaves the test here, before an empty
        // list is indexed.
        ASSERT_FALSE(canvas.texts.empty());
        EXPECT_EQ(canvas.texts[0].text, caption);
        EXPECT_NEAR(canvas.texts[0].position.x, 9 * X, 1e-9);
        EXPECT_NEAR(canvas.texts[0].position.y, 0, 1e-9);
        EXPECT_EQ(canvas.texts[0].alignment, 0);
        ASSERT_FALSE(canvas.rects.empty());
        EXPECT_NEAR(canvas.rects[0].y, c.symbolTop, 1e-9);
        EXPECT_NEAR(canvas.rects[0].x, 9 * X, 1e-9);
    }
}

// With the caption off, size and bars must equal those of a plain EAN-13 given the same thirteen
// digits and the add-on 51000 of the default price.
TEST(ISBN13Generator, WithoutCaptionDrawsLikeEan13)
{
    ISBN13Generator isbn;
    isbn.setTextType(0);
    EAN13Generator ean;
    ean.setText("9781234567897");
    ean.setAddonText("51000");
    ProbeMeasurement m;
    EXPECT_EQ(isbn.size(&m), ean.size(&m));
    RecordingCanvas a;
    RecordingCanvas b;
    // An origin other than zero also shows whether both generators shift their bars by it.
    isbn.draw(&a, &m, {1, 2});
    ean.draw(&b, &m, {1, 2});
    ASSERT_EQ(a.rects.size(), b.rects.size());
    for (std::size_t i = 0; i < a.rects.size(); ++i)
        EXPECT_TRUE(Testing::nearlyEqual(a.rects[i], b.rects[i])) << i;
    ASSERT_EQ(a.texts.size(), b.texts.size());
}

TEST(ISBN13Generator, DecodesWithPriceAddon)
{
    struct Case
    {
        const char* name;
        int prefix;
        std::string mainText;
        std::string price;
        int type;
        QString number; // as zbarimg reads it
        QString addon;
    };
    // The generator adds the check digit itself: 978 030640615 has the weighted sum 93, so zbarimg
    // must read a final 7. The price "42" of type Custom is drawn as a two-digit add-on.
    const Case cases[] = {
        {"defaults", 0, "123456789", "10", 1, "9781234567897", "51000"},
        {"978-0-306-40615-7, USA 24.95", 0, "030640615", "24.95", 1, "9780306406157", "52495"},
        {"979, UK (0) 9.99", 1, "101234567", "9.99", 2, "9791012345678", "00999"},
        {"USA above 99.99", 0, "030640615", "150", 1, "9780306406157", "59999"},
        {"no price", 0, "030640615", "", 0, "9780306406157", ""},
        {"custom two-digit add-on", 0, "030640615", "42", 7, "9780306406157", "42"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // readsAs takes a shared pointer to IDrawable, so the generator lives on the heap here.
        auto g = std::make_shared<ISBN13Generator>();
        g->setPrefix(c.prefix);
        g->setMainText(c.mainText);
        g->setPrice(c.price);
        g->setPriceType(c.type);
        EXPECT_TRUE(Testing::readsAs(g, c.number, c.addon, {"isbn13"}));
    }
}
