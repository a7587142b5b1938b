#include "barcodeslib/qr/QREPCGenerator.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace BarcodesLib
{

namespace
{

// EPC069-12 2.2 header: service tag, version 001, character set 1 (UTF-8), identification SCT.
constexpr const char* HEADER = "BCD\n001\n1\nSCT";

// Line breaks cannot be escaped in the payment text, whose fields are told apart by their line alone.
std::string oneLine(const std::string& value)
{
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        const char c = value[i];
        if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
            continue;
        out += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return out;
}

} // namespace

std::string epcAmountText(double amount)
{
    const double cents = amount * 100.0 + 0.5;
    // Casting a value outside the range of the integer type is undefined, so only a finite value in range is cast.
    if (!(cents >= 0.0) || cents >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
        return {};
    const auto whole = static_cast<std::int64_t>(cents);
    const int rest = static_cast<int>(whole % 100);
    return "EUR" + std::to_string(whole / 100) + "." + (rest < 10 ? "0" : "") + std::to_string(rest);
}

std::string buildEpcPayload(const EpcData& d)
{
    std::string text = HEADER;
    for (const std::string& line :
         {oneLine(d.bic), oneLine(d.receiver), oneLine(d.iban), epcAmountText(d.amount), oneLine(d.purpose),
          oneLine(d.paymentReference), oneLine(d.remittanceInformation), oneLine(d.notes)})
        text += "\n" + line;
    return text;
}

QREPCGenerator::QREPCGenerator()
{
    setEpc(EpcData{});
}

void QREPCGenerator::setEpc(const EpcData& data)
{
    m_epcData = data;
    setText(buildEpcPayload(m_epcData));
}

} // namespace BarcodesLib
