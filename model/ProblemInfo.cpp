#include "model/ProblemInfo.h"

#include <array>

namespace
{

// The user texts of BarcodesLib::ErrorCode, indexed by the code (barcodeslib/Types.h lists the codes).
constexpr std::array<const char*, 15> MESSAGES{{
    "",                    // NoError
    "Not enough data",     // NotEnoughData
    "Invalid check digit", // InvalidCheckDigit
    "Too much data",       // TooMuchData
    "Incorrect symbols",   // IncorrectSymbols
    "Price is invalid",    // 5 PriceIsInvalid
    "Price is too high",   // PriceIsTooHigh
    "Invalid check",       // InvalidCheck
    "Invalid options",     // InvalidOptions
    "Invalid encoding",    // InvalidEncoding
    "Invalid data format", // 10 InvalidDataFormat
    "Unsupported App ID",  // UnsupportedAppId
    "Invalid App ID",      // InvalidAppId
    "Unbalanced brackets", // UnbalancedBrackets
    "Invalid pattern",     // InvalidPattern
}};

} // namespace

QString errorMessage(int code)
{
    if (code < 0 || code >= static_cast<int>(MESSAGES.size()))
    {
        return QString();
    }
    return QString::fromLatin1(MESSAGES[static_cast<size_t>(code)]);
}

ProblemInfo::ProblemInfo(int code) : hasProblem(code != 0), message(errorMessage(code))
{
}

void PrintTo(const ProblemInfo& info, std::ostream* os)
{
    *os << "ProblemInfo{" << (info.hasProblem ? "problem" : "fine") << ", \"" << info.message.toStdString() << "\"}";
}
