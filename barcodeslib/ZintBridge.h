// The process-wide zint lock, the encoding call that copies zint's module matrix, status mapping and small helpers.
#pragma once

#include "barcodeslib/Types.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>

struct zint_symbol;

namespace BarcodesLib
{

/// Called after a failed first attempt with the symbol and zint's code; may change options; true encodes once more.
using ZintRetry = std::function<bool(zint_symbol*, int)>;

/// The zint symbol fields a generator sets. An empty option keeps zint's own default (option_1 is -1 there).
struct ZintOptions
{
    int symbology = 0;
    int inputMode = 0; // zint's DATA_MODE: the bytes as they are
    int outputOptions = 0;
    int whitespaceWidth = 0;
    int borderWidth = 0;
    std::optional<int> option1 = 0;
    std::optional<int> option2 = 0;
    std::optional<int> option3 = 0;
};

/// A mutex whose lock() keeps trying for a few microseconds before the thread sleeps: encodings follow each other
/// closely, and waking a sleeping thread takes longer than most of the waits, leaving zint idle meanwhile.
class ZintLock
{
public:
    void lock();
    bool try_lock() { return m_mutex.try_lock(); }
    void unlock() { m_mutex.unlock(); }

private:
    std::mutex m_mutex;
};

/// The one lock around every zint call of the process. Non-recursive: never take it twice on one thread.
ZintLock& zintLock();

/// Encodes `data` as one segment. The caller holds zintLock() from before ZBarcode_Create until this returns.
/// The symbol is deleted in every case. A null symbol (creation failed) gives a failed encoding.
BarcodeData encodeWithZint(zint_symbol* symbol, const std::string& data, const ZintRetry& retry = {});

/// Takes the lock, creates a symbol with `options` (no human-readable text) and encodes `data` with encodeWithZint.
BarcodeData encodeSymbol(const ZintOptions& options, const std::string& data, const ZintRetry& retry = {});

/// The module row of an EAN-2 or EAN-5 add-on; takes the lock itself. Empty text: status 6, no rows.
BarcodeData encodeEanAddon(const std::string& addonText);

/// Maps zint's return code to an ErrorCode. Warnings count as success; every error code, known or not, is a failure.
int zintStatusToStatus(int zintCode);

/// GS1 modulo-10 check digit of `digits` (without their check digit); weight 3 on the rightmost digit.
char gs1CheckDigit(const std::string& digits);
/// (10 - digit sum mod 10) mod 10.
char digitSumCheckDigit(const std::string& digits);
bool containsChar(const char* set, char c);
/// Position of the first `c` in `set`, or 0 when absent.
int indexOfChar(const char* set, char c);
/// '0'..'9' give 0..9, any other character its code minus 55 ('A' is 10).
int hexValue(char c);
/// 0..9 give '0'..'9', larger values the character value + 55.
char hexDigit(int value);
/// Replaces every occurrence of `from` (not empty) by `to` (which must not contain `from`).
void replaceAll(std::string& text, const std::string& from, const std::string& to);

} // namespace BarcodesLib
