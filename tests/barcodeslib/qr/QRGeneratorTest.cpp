#include "barcodeslib/qr/BaseQRGenerator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/support/PainterCanvas.h"
#include "tests/support/Readers.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

using namespace BarcodesLib;

TEST(QRGenerator, Defaults)
{
    QRGenerator g;
    EXPECT_EQ(g.text(), "Sample Text");
    EXPECT_TRUE(g.automaticSetup());
    EXPECT_EQ(g.size(nullptr), (Size{42, 42}));
    EXPECT_EQ(g.validate(), NoError);
    EXPECT_EQ(g.errorCorrection(), 0);
    EXPECT_EQ(g.sizeIndex(), 0);
    EXPECT_EQ(g.bitMask(), 0);
    EXPECT_EQ(g.reduceEmptySpace(), 4);
    EXPECT_FALSE(g.reserveEmptySpace());
    EXPECT_TRUE(g.centerEmptySpace());
    EXPECT_EQ(QRGenerator::id(), std::string("qr-code"));
    EXPECT_EQ(QRGenerator::name(), std::string("QR Code"));
}

TEST(QRGenerator, OptionLists)
{
    QRGenerator g;
    EXPECT_EQ(g.errorCorrectionList(), "~20% (Level L),~37% (Level M),~55% (Level Q),~65% (Level H)");
    EXPECT_EQ(g.bitMaskList(), "Auto,1,2,3,4,5,6,7,8");
    const std::string sizes = g.sizeList();
    EXPECT_EQ(sizes.rfind("21x21,25x25,29x29,", 0), 0u);
    EXPECT_EQ(sizes.substr(sizes.size() - 15), "173x173,177x177");
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), ','), 39);
}

TEST(QRGenerator, SettersClamp)
{
    QRGenerator g;
    g.setBitMask(9);
    EXPECT_EQ(g.bitMask(), 8);
    g.setBitMask(-1);
    EXPECT_EQ(g.bitMask(), 0);
    g.setBitMask(12);
    EXPECT_EQ(g.bitMask(), 8);
    g.setReduceEmptySpace(-3);
    EXPECT_EQ(g.reduceEmptySpace(), 0);
    g.setReduceEmptySpace(500);
    EXPECT_EQ(g.reduceEmptySpace(), 500);
    g.setSymbolWidth(-5);
    EXPECT_EQ(g.symbolWidth(), -5);
}

TEST(QRGenerator, ValidationStatuses)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool automatic;
        int size;
        int level;
        int expected;
    };
    const Case cases[] = {
        {"empty", "", true, 0, 0, NotEnoughData},
        {"fits version 1", "HELLO", false, 0, 0, NoError},
        {"too long for version 1 at H", std::string(40, 'x'), false, 0, 3, TooMuchData},
        {"too long for any version", std::string(3000, 'x'), true, 0, 0, TooMuchData},
        {"utf-8", "Gr\xC3\xBC\xC3\x9F" "e", true, 0, 0, NoError},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        QRGenerator g;
        g.setText(c.text);
        g.setAutomaticSetup(c.automatic);
        g.setSizeIndex(c.size);
        g.setErrorCorrection(c.level);
        EXPECT_EQ(g.validate(), c.expected);
    }
}

TEST(QRGenerator, ManualVersionAndMask)
{
    QRGenerator g;
    g.setAutomaticSetup(false);
    g.setSizeIndex(9); // version 10: 57 modules
    g.setErrorCorrection(3);
    EXPECT_EQ(g.make().width, 57);
    g.setBitMask(3);
    const BarcodeData masked = g.make();
    g.setBitMask(4);
    EXPECT_NE(g.make().bits, masked.bits);
}

namespace
{

BarcodeData solid(int w)
{
    BarcodeData d;
    d.width = d.rows = w;
    d.bits.assign(w, std::vector<bool>(w, true));
    return d;
}

struct Square
{
    int first = -1;
    int size = 0;
};

// The cleared square, found from the light modules of an all-dark matrix.
Square clearedSquare(const BarcodeData& d)
{
    Square s;
    for (int r = 0; r < d.rows; ++r)
        for (int c = 0; c < d.width; ++c)
            if (!d.bits[r][c])
            {
                if (s.first < 0)
                    s.first = r;
                if (r == s.first)
                    ++s.size;
            }
    return s;
}

} // namespace

TEST(QRGenerator, ClearedCentreGeometry)
{
    struct Case
    {
        const char* name;
        int width;
        int level;
        bool centre;
        int reduction;
        int first;
        int size;
    };
    // Side from a quarter of the level's recovery capacity (L 7, M 15, Q 25, H 30 % of the data modules), made
    // even, plus one when centred, less twice the reduction.
    const Case cases[] = {
        {"21, no reduction", 21, 1, true, 0, 10, 1},
        {"21, default reduction clears nothing", 21, 1, true, 4, -1, 0},
        {"57 at H centred", 57, 4, true, 4, 25, 7},
        {"57 at H not centred", 57, 4, false, 4, 26, 6},
        {"57 at L, no reduction", 57, 1, true, 0, 25, 7},
        {"57 at M, no reduction", 57, 2, true, 0, 23, 11},
        {"57 at L, default reduction clears nothing", 57, 1, true, 4, -1, 0},
        {"level outside 1..4 counts as L", 57, 9, true, 0, 25, 7},
        {"177 at H", 177, 4, true, 0, 64, 49},
        {"177 at H not centred", 177, 4, false, 4, 69, 40},
        {"negative reduction", 21, 1, true, -1, -1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Square s = clearedSquare(clearQrCentre(solid(c.width), c.level, c.centre, c.reduction));
        EXPECT_EQ(s.first, c.first);
        EXPECT_EQ(s.size, c.size);
    }
    BarcodeData notSquare = solid(21);
    notSquare.rows = 20;
    notSquare.bits.pop_back();
    EXPECT_EQ(clearQrCentre(notSquare, 1, true, 0), notSquare);
}

TEST(QRGenerator, ModuleSizeFromSymbolWidth)
{
    QRGenerator g;
    g.setAutomaticSetup(false);
    g.setSizeIndex(1); // 25 x 25
    g.setSymbolWidth(30);
    Testing::RecordingCanvas canvas;
    g.draw(&canvas, nullptr, {0, 0});
    ASSERT_FALSE(canvas.rects.empty());
    double minX = 1e9;
    for (const auto& r : canvas.rects)
    {
        EXPECT_NEAR(r.height, 1.2, 1e-12);
        minX = std::min(minX, r.x);
    }
    EXPECT_EQ(minX, 0);
    // the finder pattern's top row is one run of 7 modules
    EXPECT_NEAR(canvas.rects[0].width, 8.4, 1e-12);
}

TEST(QRGenerator, FailedEncodingDrawsNothing)
{
    QRGenerator g;
    g.setText("");
    Testing::RecordingCanvas canvas;
    g.draw(&canvas, nullptr, {0, 0});
    EXPECT_TRUE(canvas.rects.empty());
    EXPECT_EQ(g.size(nullptr), (Size{42, 42}));
}

TEST(QRGenerator, DecodesWithIndependentReader)
{
    std::string longText;
    while (longText.size() < 200)
        longText += "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln, ";
    longText.resize(200);
    struct Case
    {
        const char* name;
        std::string text;
        bool emptyCentre;
        int level;
    };
    const Case cases[] = {
        {"defaults", "Sample Text", false, -1},
        {"200 bytes of UTF-8", longText, false, -1},
        {"empty centre, automatic", "Sample Text", true, -1},
        {"empty centre at L", "https://example.com/label/0042", true, 0},
        {"empty centre at M", "https://example.com/label/0042", true, 1},
        {"empty centre at Q", "https://example.com/label/0042", true, 2},
        {"empty centre at H", "https://example.com/label/0042", true, 3},
    };
    GeneratorsFactory factory;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto generator = factory.create("qr-code");
        auto* qr = dynamic_cast<BaseQRGenerator*>(generator.get());
        qr->setText(c.text);
        qr->setReserveEmptySpace(c.emptyCentre);
        if (c.level >= 0)
        {
            qr->setAutomaticSetup(false);
            qr->setErrorCorrection(c.level);
            qr->setSizeIndex(5);
        }
        ASSERT_EQ(generator->validate(), NoError);
        const QImage image = Testing::renderWithMargins(generator, 8);
        EXPECT_EQ(Testing::zbarDecode(image), QStringList{QString::fromStdString(c.text)});
    }
}

namespace
{

// Lower-case letters from a fixed linear congruential sequence, so every run encodes the same symbols.
std::string letters(std::size_t length, unsigned seed)
{
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        text += static_cast<char>('a' + (seed >> 16) % 26);
    }
    return text;
}

} // namespace

// A cleared centre must leave every symbol readable: with no reduction (the largest square a user can choose) and
// with the default reduction, at each level, from small versions to version 40. Both readers must agree.
TEST(QRGenerator, ClearedCentreStaysReadable)
{
    struct Case
    {
        const char* name;
        int version;
        int level;
        bool centre;
        int reduction;
    };
    std::vector<Case> cases;
    for (int version : {2, 7, 13, 25, 34, 40})
        for (int level = 0; level < 4; ++level)
        {
            cases.push_back({"no reduction, centred", version, level, true, 0});
            cases.push_back({"no reduction, not centred", version, level, false, 0});
            cases.push_back({"default reduction", version, level, true, 4});
        }
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + ", version " + std::to_string(c.version) + ", level " +
                     std::to_string(c.level));
        auto g = std::make_shared<QRGenerator>();
        g->setAutomaticSetup(false);
        g->setSizeIndex(c.version - 1);
        g->setErrorCorrection(c.level);
        // Nearly full symbols: the longest text of the sequence that fits, in steps of 5 %.
        std::size_t length = 3000;
        do
        {
            length = length * 95 / 100;
            g->setText(letters(length, static_cast<unsigned>(c.version * 4 + c.level)));
        } while (g->validate() != NoError);
        g->setReserveEmptySpace(true);
        g->setCenterEmptySpace(c.centre);
        g->setReduceEmptySpace(c.reduction);
        const int modules = 17 + 4 * c.version;
        g->setSymbolWidth(0.5 * modules);
        const QImage image = Testing::renderWithMargins(g, 8);
        const QStringList expected{QString::fromStdString(g->text())};
        EXPECT_EQ(Testing::zxingDecode(image, "QRCode"), expected);
        EXPECT_EQ(Testing::zbarDecode(image), expected);
    }
}
