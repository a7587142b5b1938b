/*
 * Tests the layer between the generators and the zint library: translation of result codes, a
 * single retry after a failed encode, small check-digit and string helpers, and use from several
 * threads. Raw encodes take the shared lock, fill in a zint symbol and pass it to
 * encodeWithZint(), which returns the rows along with the status and zint's own code. The last two
 * tests compare repeated encodes with reference results, so that neither concurrency nor kept
 * encodings can change an answer.
 */
#include "barcodeslib/ZintBridge.h"

#include "barcodeslib/qr/BaseQRGenerator.h"

#include <zint.h>

#include <gtest/gtest.h>

#include <thread>

using namespace BarcodesLib;

TEST(ZintBridge, StatusMapping)
{
    struct Case
    {
        int zint;
        int status;
    };
    // Warnings are success; every error, including file, memory and ECI errors and codes unknown to 2.11, fails.
    const Case cases[] = {
        {0, NoError},          {1, NoError},          {3, NoError},          {2, InvalidOptions},
        {8, InvalidOptions},   {4, InvalidDataFormat}, {14, InvalidDataFormat}, {5, TooMuchData},
        {6, IncorrectSymbols}, {7, InvalidCheck},     {9, InvalidEncoding},  {10, InvalidEncoding},
        {11, InvalidEncoding}, {12, InvalidEncoding}, {13, InvalidEncoding}, {15, InvalidEncoding},
        {-1, NoError},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.zint);
        // A negative code counts as success too, as the last case shows.
        EXPECT_EQ(zintStatusToStatus(c.zint), c.status);
    }
}

TEST(ZintBridge, EanAddonRows)
{
    const BarcodeData two = encodeEanAddon("12");
    EXPECT_EQ(two.rows, 1);
    // The start pattern takes 4 modules, each digit 7 and each separator between digits 2: 4 + 2 *
    // 7 + 2 = 20, and for five digits 4 + 5 * 7 + 4 * 2 = 47.
    EXPECT_EQ(two.width, 20);
    const BarcodeData five = encodeEanAddon("12345");
    EXPECT_EQ(five.rows, 1);
    EXPECT_EQ(five.width, 47);
    ASSERT_EQ(five.bits.size(), 1u);
    EXPECT_EQ(five.bits[0].size(), 47u);
    // the add-on start pattern 1011 (ISO/IEC 15420)
    EXPECT_TRUE(five.bits[0][0]);
    EXPECT_FALSE(five.bits[0][1]);
    EXPECT_TRUE(five.bits[0][2]);
    EXPECT_TRUE(five.bits[0][3]);
    // Empty input gives a failed result with no rows, not an exception.
    const BarcodeData empty = encodeEanAddon("");
    EXPECT_EQ(empty.status, 6);
    EXPECT_EQ(empty.rows, 0);
    EXPECT_TRUE(empty.bits.empty());
}

namespace
{

// Encodes with the symbol fields set directly, below the generators. The lock is held until the
// result has been built. The callback counts how often a retry is offered, even when the retry
// passed in is empty, in which case it answers false and the first result stands.
BarcodeData encodeRaw(int symbology, const std::string& data, int option1, const ZintRetry& retry, int* calls)
{
    std::lock_guard<ZintLock> guard(zintLock());
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = symbology;
    symbol->input_mode = DATA_MODE;
    symbol->option_1 = option1;
    return encodeWithZint(symbol, data, [&](zint_symbol* s, int code) {
        ++*calls;
        return retry ? retry(s, code) : false;
    });
}

} // namespace

TEST(ZintBridge, RetryRunsAtMostOnce)
{
    int calls = 0;
    // PDF417 with an impossible error-correction level fails with an option error; the retry fixes it.
    BarcodeData ok = encodeRaw(BARCODE_PDF417, "hello", 9, [](zint_symbol* s, int) {
        s->option_1 = -1;
        return true;
    }, &calls);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ok.status, 0);
    EXPECT_GT(ok.rows, 0);

    calls = 0;
    // This retry asks for another attempt without changing anything, so the second attempt fails
    // as well. The count of 1 shows that it is not offered again, which would otherwise loop
    // forever.
    BarcodeData failed = encodeRaw(BARCODE_EANX, "12345678901234567890", 0, [](zint_symbol*, int) { return true; },
                                   &calls);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(failed.status, ZINT_ERROR_TOO_LONG);
    EXPECT_EQ(failed.zintCode, ZINT_ERROR_TOO_LONG);
    EXPECT_EQ(failed.rows, 0);
    EXPECT_TRUE(failed.bits.empty());
}

TEST(ZintBridge, NonCompliantWarningIsSuccessWithRawCodeKept)
{
    int calls = 0;
    // An impossible month in a GS1 date: zint 2.11 warns (4) and still makes the symbol.
    BarcodeData data = encodeRaw(BARCODE_GS1_128, "[11]991332", 0, {}, &calls);
    // A warning does not trigger the retry; only a failure does.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(data.status, 0);
    EXPECT_EQ(data.zintCode, ZINT_WARN_NONCOMPLIANT);
    EXPECT_GT(data.width, 0);
}

TEST(ZintBridge, Helpers)
{
    // Weights alternate 3 and 1 from the right: 15 + 4 + 9 + 2 + 3 = 33, and 7 more reach 40. The
    // digit sum below is unweighted: 15 needs 5 to reach 20.
    EXPECT_EQ(gs1CheckDigit("12345"), '7');
    EXPECT_EQ(gs1CheckDigit(""), '0');
    EXPECT_EQ(gs1CheckDigit("400638133393"), '1');
    EXPECT_EQ(digitSumCheckDigit("12345"), '5');
    EXPECT_EQ(digitSumCheckDigit(""), '0');
    EXPECT_TRUE(containsChar("ABCD", 'C'));
    EXPECT_FALSE(containsChar("ABCD", 'E'));
    EXPECT_EQ(indexOfChar("0123456789ABC", 'B'), 11);
    // A missing character gives 0, the same as a match at the start, so callers that must tell
    // them apart need containsChar() first.
    EXPECT_EQ(indexOfChar("0123456789ABC", '!'), 0);
    EXPECT_EQ(hexValue('7'), 7);
    EXPECT_EQ(hexValue('A'), 10);
    // Letters continue past F, so Z is 10 + 25.
    EXPECT_EQ(hexValue('Z'), 35);
    EXPECT_EQ(hexDigit(9), '9');
    EXPECT_EQ(hexDigit(10), 'A');
    std::string text = "(01)12345";
    replaceAll(text, "(", "[");
    replaceAll(text, ")", "]");
    EXPECT_EQ(text, "[01]12345");
    std::string grows = "aa";
    // The replacement contains the text searched for, so the search has to resume after the
    // inserted part or it would never end.
    replaceAll(grows, "a", "ba");
    EXPECT_EQ(grows, "baba");
}

TEST(ZintBridge, ParallelEncodingMatchesSerial)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 16; ++i)
        texts.push_back("Parallel text number " + std::to_string(i) + std::string(i * 7, 'x'));
    std::vector<BarcodeData> serial;
    for (const auto& t : texts)
    {
        QRGenerator g;
        g.setText(t);
        serial.push_back(g.make());
    }
    // Sized in advance so that threads assign to existing elements and the vector never
    // reallocates under them.
    std::vector<BarcodeData> parallel(texts.size());
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            // Thread t handles indices t and t + 8, for example 3 and 11, so no two threads write
            // the same element. Later rounds encode the same texts again while the other threads
            // are busy.
            for (int round = 0; round < 4; ++round)
                for (std::size_t i = t; i < texts.size(); i += 8)
                {
                    QRGenerator g;
                    g.setText(texts[i]);
                    parallel[i] = g.make();
                }
        });
    // Every thread has to finish before the results are read below.
    for (auto& th : threads)
        th.join();
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(parallel[i], serial[i]) << i;
}

TEST(ZintBridge, KeptEncodingsAnswerOnlyTheSameOptionsAndData)
{
    ZintOptions base;
    base.symbology = BARCODE_QRCODE;
    base.option1 = 1;
    base.option2 = 0;
    base.option3 = 0;
    struct Case
    {
        const char* name;
        ZintOptions options;
        std::string data;
    };
    // The literal is split because a hex escape takes in as many hex digits as follow, and the 'e'
    // would become part of \x9f.
    std::vector<Case> cases{{"base", base, "Gr\xc3\xbc\xc3\x9f" "e 42"}};
    const auto variant = [&](const char* name, auto change) {
        // Starts from the base case, not the previous variant, so changes do not accumulate.
        Case c = cases.front();
        c.name = name;
        change(c);
        cases.push_back(c);
    };
    variant("data", [](Case& c) { c.data += "!"; });
    variant("symbology", [](Case& c) { c.options.symbology = BARCODE_DATAMATRIX; });
    variant("input mode", [](Case& c) { c.options.inputMode = UNICODE_MODE; });
    variant("option 1", [](Case& c) { c.options.option1 = 4; });
    variant("option 2", [](Case& c) { c.options.option2 = 5; });
    variant("option 3", [](Case& c) { c.options.option3 = 3 << 8; });
    // Differs from the "option 1" case only in option 2 being unset instead of 0.
    variant("option 2 left to zint", [](Case& c) { c.options.option2.reset(); c.options.option1 = 4; });

    // Each case encoded alone on a fresh thread, where nothing is kept yet.
    std::vector<BarcodeData> fresh;
    // Joining at once makes the threads run one after another, so push_back needs no lock and
    // fresh[i] belongs to cases[i].
    for (const Case& c : cases)
        std::thread([&] { fresh.push_back(encodeSymbol(c.options, c.data)); }).join();
    // If a variant gave the same bits as the base, a wrongly reused encoding could pass unnoticed
    // in the rounds below.
    for (size_t i = 1; i < cases.size(); ++i)
        EXPECT_NE(fresh[i].bits, fresh[0].bits) << cases[i].name << " does not change the symbol";

    // Interleaved on one thread, more cases than are kept: every answer is its own case's.
    for (int round = 0; round < 3; ++round)
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(encodeSymbol(cases[i].options, cases[i].data), fresh[i]) << cases[i].name;
}
