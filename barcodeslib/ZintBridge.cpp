#include "barcodeslib/ZintBridge.h"

#include <deque>
#include <memory>
#include <thread>
#include <zint.h>

namespace BarcodesLib
{

namespace
{

struct ZintDeleter
{
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

using ZintSymbolPtr = std::unique_ptr<zint_symbol, ZintDeleter>;

// zint 2.11 packs each row of the module matrix little-endian within a byte: module c is bit (c mod 8) of
// byte c / 8.
void copyMatrix(const zint_symbol& symbol, BarcodeData& result)
{
    result.width = symbol.width;
    result.rows = symbol.rows;
    result.bits.assign(result.rows, std::vector<bool>(result.width, false));
    for (int r = 0; r < result.rows; ++r)
        for (int c = 0; c < result.width; ++c)
            result.bits[r][c] = (symbol.encoded_data[r][c / 8] >> (c % 8)) & 1;
}

} // namespace

void ZintLock::lock()
{
    // Short tries with a pause between them, then an ordinary wait.
    constexpr int TRIES = 200;
    for (int i = 0; i < TRIES; ++i)
    {
        if (m_mutex.try_lock())
            return;
        std::this_thread::yield();
    }
    m_mutex.lock();
}

ZintLock& zintLock()
{
    // Created on first use and never destroyed, so worker threads still running at exit find it alive.
    static auto* lock = new ZintLock;
    return *lock;
}

BarcodeData encodeWithZint(zint_symbol* rawSymbol, const std::string& data, const ZintRetry& retry)
{
    ZintSymbolPtr symbol(rawSymbol);
    BarcodeData result;
    if (!symbol)
    {
        result.status = ZINT_ERROR_MEMORY;
        result.zintCode = ZINT_ERROR_MEMORY;
        return result;
    }

    std::string source = data;
    zint_seg segment{};
    segment.source = reinterpret_cast<unsigned char*>(source.data());
    segment.length = static_cast<int>(source.size());
    segment.eci = symbol->eci;

    int code = ZBarcode_Encode_Segs(symbol.get(), &segment, 1);
    result.zintCode = code;
    result.status = code;
    if (code == ZINT_WARN_USES_ECI || code == ZINT_WARN_NONCOMPLIANT)
    {
        result.status = 0;
    }
    else if (code != 0 && retry && retry(symbol.get(), code))
    {
        // zint only ever sets modules, so the first attempt's matrix would show through the second one; clearing
        // keeps the options the retry chose.
        ZBarcode_Clear(symbol.get());
        code = ZBarcode_Encode_Segs(symbol.get(), &segment, 1);
        result.zintCode = code;
        result.status = code;
    }

    if (result.status == 0)
        copyMatrix(*symbol, result);
    return result;
}

namespace
{

struct RecentEncoding
{
    ZintOptions options;
    std::string data;
    BarcodeData result;
};

// A barcode is encoded to validate it and again to draw it, with the same options and data, and every encoding
// waits for the one process-wide lock: each thread keeps its last few results. zint's output depends on nothing
// but the options and the data. Encodings with a retry are not kept (the retry decides on its own state).
constexpr size_t RECENT_ENCODINGS = 4;
thread_local std::deque<RecentEncoding> recentEncodings;

bool sameOptions(const ZintOptions& a, const ZintOptions& b)
{
    return a.symbology == b.symbology && a.inputMode == b.inputMode && a.outputOptions == b.outputOptions &&
           a.whitespaceWidth == b.whitespaceWidth && a.borderWidth == b.borderWidth && a.option1 == b.option1 &&
           a.option2 == b.option2 && a.option3 == b.option3;
}

BarcodeData encodeUnderLock(const ZintOptions& options, const std::string& data, const ZintRetry& retry);

} // namespace

BarcodeData encodeSymbol(const ZintOptions& options, const std::string& data, const ZintRetry& retry)
{
    if (retry)
        return encodeUnderLock(options, data, retry);
    for (const RecentEncoding& recent : recentEncodings)
        if (recent.data == data && sameOptions(recent.options, options))
            return recent.result;
    BarcodeData result = encodeUnderLock(options, data, retry);
    if (recentEncodings.size() == RECENT_ENCODINGS)
        recentEncodings.pop_back();
    recentEncodings.push_front({options, data, result});
    return result;
}

namespace
{

BarcodeData encodeUnderLock(const ZintOptions& options, const std::string& data, const ZintRetry& retry)
{
    std::lock_guard<ZintLock> guard(zintLock());
    zint_symbol* symbol = ZBarcode_Create();
    if (symbol)
    {
        symbol->symbology = options.symbology;
        symbol->input_mode = options.inputMode;
        symbol->whitespace_width = options.whitespaceWidth;
        symbol->border_width = options.borderWidth;
        symbol->output_options = options.outputOptions;
        if (options.option1)
            symbol->option_1 = *options.option1;
        if (options.option2)
            symbol->option_2 = *options.option2;
        if (options.option3)
            symbol->option_3 = *options.option3;
        symbol->show_hrt = 0;
    }
    return encodeWithZint(symbol, data, retry);
}

} // namespace

BarcodeData encodeEanAddon(const std::string& addonText)
{
    if (addonText.empty())
    {
        BarcodeData result;
        result.status = ZINT_ERROR_INVALID_DATA;
        result.zintCode = ZINT_ERROR_INVALID_DATA;
        return result;
    }
    ZintOptions options;
    options.symbology = BARCODE_EANX;
    return encodeSymbol(options, addonText);
}

namespace
{

struct StatusMapping
{
    int zintCode;
    int status;
};

// zint 2.11 return codes (zint.h) against the library's status codes. Warnings 1 and 3 are success; warning 4 is a
// success here and judged by the GS1 generators from the raw code; every error without a row of its own (file,
// memory, ECI errors and codes zint may add later) is an encoding failure.
constexpr StatusMapping ZINT_STATUS_TABLE[] = {
    {ZINT_WARN_INVALID_OPTION, InvalidOptions},
    {ZINT_WARN_NONCOMPLIANT, InvalidDataFormat},
    {ZINT_ERROR_TOO_LONG, TooMuchData},
    {ZINT_ERROR_INVALID_DATA, IncorrectSymbols},
    {ZINT_ERROR_INVALID_CHECK, InvalidCheck},
    {ZINT_ERROR_INVALID_OPTION, InvalidOptions},
    {ZINT_ERROR_ENCODING_PROBLEM, InvalidEncoding},
    {ZINT_ERROR_NONCOMPLIANT, InvalidDataFormat},
};

} // namespace

int zintStatusToStatus(int zintCode)
{
    for (const auto& row : ZINT_STATUS_TABLE)
        if (row.zintCode == zintCode)
            return row.status;
    return zintCode >= ZINT_ERROR ? InvalidEncoding : NoError;
}

char gs1CheckDigit(const std::string& digits)
{
    int sum = 0;
    int weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it)
    {
        sum += (*it - '0') * weight;
        weight = 4 - weight;
    }
    return static_cast<char>('0' + (10 - ((sum % 10) + 10) % 10) % 10);
}

char digitSumCheckDigit(const std::string& digits)
{
    int sum = 0;
    for (char c : digits)
        sum += c - '0';
    return static_cast<char>('0' + (10 - ((sum % 10) + 10) % 10) % 10);
}

bool containsChar(const char* set, char c)
{
    for (const char* p = set; *p; ++p)
        if (*p == c)
            return true;
    return false;
}

int indexOfChar(const char* set, char c)
{
    for (const char* p = set; *p; ++p)
        if (*p == c)
            return static_cast<int>(p - set);
    return 0;
}

int hexValue(char c)
{
    return (c >= '0' && c <= '9') ? c - '0' : c - 55;
}

char hexDigit(int value)
{
    return static_cast<char>(value < 10 ? '0' + value : value + 55);
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    // Searching again from the start is what callers expect; a `to` that contains `from` would never end, so then
    // the search goes on behind the inserted text instead.
    const bool restart = to.find(from) == std::string::npos;
    for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, restart ? 0 : pos + to.size()))
        text.replace(pos, from.size(), to);
}

} // namespace BarcodesLib
