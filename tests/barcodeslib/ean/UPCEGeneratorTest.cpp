/*
 * Checks UPC-E from the free functions for zero suppression up to symbols decoded by a reader. The
 * text holds six digits and optionally a check digit, while the number system is a separate
 * setting that also enters the check digit; much of the file is about how those two interact.
 * Drawing is recorded on a canvas and compared module by module with zint's dump. Text that cannot
 * be zero-suppressed is followed through validation, size and drawing.
 */
#include "barcodeslib/ean/UPCEGenerator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/barcodeslib/ean/EanTestSupport.h"
#include "tests/support/RecordingCanvas.h"

#include <cmath>
#include <gtest/gtest.h>
#include <zint.h>

using namespace BarcodesLib;
using Testing::ProbeMeasurement;
using Testing::RecordingCanvas;

namespace
{

constexpr double X = 0.33;
constexpr double H = 22.85;
constexpr double G = H + 1.65;

} // namespace

TEST(UPCEGenerator, RegistryAndDefaults)
{
    GeneratorsFactory factory;
    EXPECT_TRUE(dynamic_cast<UPCEGenerator*>(factory.create("upc-e").get()));
    EXPECT_EQ(factory.name("upc-e"), "UPC-E");
    UPCEGenerator g;
    EXPECT_EQ(g.text(), "0123456");
    EXPECT_EQ(g.numberSystemList(), "0,1");
    EXPECT_EQ(g.numberSystem(), 0);
    // Values outside the list are clamped to its ends: 5 becomes 1 and -1 becomes 0.
    g.setNumberSystem(5);
    EXPECT_EQ(g.numberSystem(), 1);
    g.setNumberSystem(-1);
    EXPECT_EQ(g.numberSystem(), 0);
}

TEST(UPCEGenerator, ZeroSuppressionAndExpansion)
{
    // GS1 General Specifications, UPC-E zero suppression: the last digit tells where the zeros were.
    struct Case
    {
        std::string digits;
        bool valid;
        std::string expansion;
        char checkSystem0;
        char checkSystem1;
    };
    // The expansion has ten digits, without number system and check digit. A last digit of 0 to 2
    // moves to third place before four zeros: 123450 gives 12 0 0000 345. With 3, five zeros
    // follow the third digit; with 4, they follow the fourth; 5 to 9 stay at the end after four
    // zeros. A body is invalid if a shorter rule covers it, as in 123405, whose fifth digit is 0.
    // It is still expanded; only the wrong length gives an empty string.
    const Case cases[] = {
        {"123450", true, "1200000345", '5', '2'},  {"123451", true, "1210000345", '4', '1'},
        {"123452", true, "1220000345", '3', '0'},  {"123453", true, "1230000045", '1', '8'},
        {"120003", false, "1200000000", '3', '0'}, {"123404", true, "1234000000", '8', '5'},
        {"123004", false, "1230000000", '0', '7'}, {"123405", false, "1234000005", '3', '0'},
        {"123456", true, "1234500006", '5', '2'},  {"012345", true, "0123400005", '7', '4'},
        {"123403", true, "1230000040", '6', '3'},  {"12345", false, "", '0', '7'},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.digits);
        EXPECT_EQ(isValidUpcE(c.digits), c.valid);
        EXPECT_EQ(expandUpcE(c.digits), c.expansion);
        EXPECT_EQ(upceCheckDigit(0, c.digits), c.checkSystem0);
        // The number system digit has weight 3, so system 1 lowers the check digit by 3 modulo 10:
        // 5 becomes 2, and 1 becomes 8.
        EXPECT_EQ(upceCheckDigit(1, c.digits), c.checkSystem1);
    }
}

TEST(UPCEGenerator, ValidationAndFix)
{
    struct Case
    {
        const char* name;
        std::string text;
        int numberSystem;
        int status;
        std::string fixedText;
        std::string textAfterFix;
        int numberSystemAfterFix;
    };
    // fixedText() keeps the current number system: 01234565 under system 1 is cut to 012345 and
    // gets check digit 4. fix() first tries to read eight digits as number system, body and check
    // digit. If that is consistent and the system is 0 or 1, it takes over the system and keeps
    // the other seven digits. Input with six digits or fewer ends as six digits without a check
    // digit, so 12345 becomes 123450. A body without zero suppression is left alone and remains
    // invalid.
    const Case cases[] = {
        {"default carries a wrong check digit", "0123456", 0, InvalidCheckDigit, "0123457", "0123457", 0},
        {"number system 0", "1234565", 0, NoError, "1234565", "1234565", 0},
        {"number system 1", "1234565", 1, InvalidCheckDigit, "1234562", "1234562", 1},
        {"number system 1 valid", "1234562", 1, NoError, "1234562", "1234562", 1},
        {"six digits", "123456", 0, NoError, "1234565", "123456", 0},
        {"adopts number system 0", "01234565", 1, TooMuchData, "0123454", "1234565", 0},
        {"adopts number system 1", "11234562", 0, TooMuchData, "1123456", "1234562", 1},
        {"number system 2 is not adopted", "21234565", 0, TooMuchData, "2123455", "2123455", 0},
        {"wrong check digit is not adopted", "01234566", 1, TooMuchData, "0123454", "0123454", 1},
        {"five digits", "12345", 0, NotEnoughData, "1234505", "123450", 0},
        {"letter", "12345A", 0, IncorrectSymbols, "1234505", "123450", 0},
        {"no zero suppression", "120003", 0, InvalidEncoding, "1200033", "120003", 0},
        {"no zero suppression, 123004", "123004", 0, InvalidEncoding, "1230040", "123004", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UPCEGenerator g;
        g.setText(c.text);
        g.setNumberSystem(c.numberSystem);
        EXPECT_EQ(g.validate(), c.status);
        EXPECT_EQ(g.fixedText(), c.fixedText);
        g.fix();
        EXPECT_EQ(g.text(), c.textAfterFix);
        EXPECT_EQ(g.numberSystem(), c.numberSystemAfterFix);
    }
}

TEST(UPCEGenerator, SizeDoesNotDependOnTheData)
{
    struct Case
    {
        const char* name;
        bool visible;
        std::string text;
        double width;
        double height;
    };
    // 22.77 mm is 69 modules, 51 for the symbol and 9 on each side. Hidden text drops the side
    // areas, leaving 51 x 0.33 = 16.83. The size is the same for 120003, although draw() emits
    // nothing for it.
    const Case cases[] = {
        {"text shown", true, "1234565", 22.77, H + 2.83},
        {"text hidden", false, "1234565", 16.83, G},
        {"no zero suppression", true, "120003", 22.77, H + 2.83},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UPCEGenerator g;
        g.setTextVisible(c.visible);
        g.setText(c.text);
        ProbeMeasurement m;
        const Size s = g.size(&m);
        EXPECT_NEAR(s.width, c.width, 1e-9);
        EXPECT_NEAR(s.height, c.height, 1e-9);
    }
}

TEST(UPCEGenerator, BarsAndDigits)
{
    UPCEGenerator g;
    g.setText("1234562");
    g.setNumberSystem(1);
    RecordingCanvas canvas;
    ProbeMeasurement m;
    g.draw(&canvas, &m, {0, 0});

    const QStringList zint = Testing::zintDump(BARCODE_UPCE, "1123456");
    ASSERT_EQ(zint.size(), 1);
    QString drawn(51, '0');
    for (const auto& r : canvas.rects)
    {
        const int first = int(std::lround(r.x / X)) - 9;
        // Three modules of left guard and six of right guard enclose 42 modules of digits, so bars
        // starting at 3 to 44 have the shorter height.
        const bool guard = first < 3 || first >= 45;
        EXPECT_NEAR(r.height, guard ? G : H, 1e-9) << first;
        for (int i = 0; i < int(std::lround(r.width / X)); ++i)
            drawn[first + i] = '1';
    }
    EXPECT_EQ(drawn.toStdString(), Testing::dumpModules(zint[0], 51).toStdString());

    // Drawing order is the six digits, the check digit, then the number system. The check digit
    // starts at module 60, which is the margin of 9 plus the 51 modules of the symbol.
    ASSERT_EQ(canvas.texts.size(), 3u);
    EXPECT_EQ(canvas.texts[0].text, "123456");
    EXPECT_NEAR(canvas.texts[0].position.x, 13 * X, 1e-9);
    EXPECT_NEAR(canvas.texts[0].font.width, 41 * X, 1e-9);
    EXPECT_EQ(canvas.texts[1].text, "2");
    EXPECT_NEAR(canvas.texts[1].position.x, 60 * X, 1e-9);
    EXPECT_EQ(canvas.texts[1].alignment, 2);
    EXPECT_EQ(canvas.texts[2].text, "1");
    EXPECT_NEAR(canvas.texts[2].position.x, 0, 1e-9);
    EXPECT_EQ(canvas.texts[2].alignment, 0);
    for (const auto& t : canvas.texts)
        EXPECT_NEAR(t.position.y, H + 0.33, 1e-9);
    // The font is fitted to a fixed sample string instead of the digits drawn, so the digit size
    // does not change with the data.
    EXPECT_EQ(m.fits.front().text, "356789");
    EXPECT_NEAR(m.fits.front().width, 28 * X, 1e-9);
}

TEST(UPCEGenerator, RefusedBodyDrawsNothing)
{
    // zint refuses 120003: a last digit 3 needs a third digit of 3 or more.
    UPCEGenerator g;
    g.setText("120003");
    RecordingCanvas canvas;
    ProbeMeasurement m;
    g.draw(&canvas, &m, {0, 0});
    EXPECT_TRUE(canvas.rects.empty());
    EXPECT_TRUE(canvas.texts.empty());
}

TEST(UPCEGenerator, Decodes)
{
    // Readers print UPC-E as the number system, six digits and the check digit. zbarimg 0.23 reads number system 0
    // only (it reads zint's own number-system-1 symbols neither), so those rows go to ZXingReader.
    struct Case
    {
        const char* name;
        std::string text;
        int numberSystem;
        bool visible;
        QString expected;
    };
    // The first row shows that draw() encodes the corrected text: 0123456 carries check digit 6
    // but reads back with 7. Six-digit rows read back with the computed digit, 1 for 123453 under
    // system 0.
    const Case cases[] = {
        {"default, check digit corrected", "0123456", 0, true, "00123457"},
        {"number system 0", "1234565", 0, true, "01234565"},
        {"number system 1", "1234562", 1, true, "11234562"},
        {"last digit 3", "123453", 0, false, "01234531"},
        {"last digit 4", "123404", 1, true, "11234045"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = std::make_shared<UPCEGenerator>();
        g->setText(c.text);
        g->setNumberSystem(c.numberSystem);
        g->setTextVisible(c.visible);
        if (c.numberSystem == 0)
            EXPECT_TRUE(Testing::readsAs(g, c.expected, "", {"upce"}));
        else
            EXPECT_EQ(Testing::zxingDecode(Testing::renderWithMargins(g, 12, 5), "UPCE"), QStringList{c.expected});
    }
}
