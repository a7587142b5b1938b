/*
 * Turns a cell's number and its format code into the text to display, and converts between serial
 * numbers and calendar fields. formatXlsxNumber is the way in: it takes the parsed sections of the
 * code, lets chooseSection pick one by sign or condition, and hands it to the date or the number
 * renderer, which passes fractions on to a third. Each renderer walks the section's tokens in
 * order and appends one piece of text per token, after rounding the whole value first so that
 * carries reach every field. Values that no section takes, non-finite values and negative dates
 * fall back to formatGeneralNumber. The functions keep no state here; only the parsed sections are
 * borrowed from a cache.
 */
#include "batch/XlsxNumberFormat.h"

#include "batch/XlsxFormatCode.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace Batch
{

namespace
{

// Built-in number formats that every consumer knows, from ECMA-376 Part 1, 18.8.30 (numFmt). The other ids below
// 164 depend on the reader's locale and read as "General".
struct BuiltinFormat
{
    int id;
    const char* code;
};
constexpr BuiltinFormat BUILTIN_FORMATS[] = {
    {0, "General"},
    {1, "0"},
    {2, "0.00"},
    {3, "#,##0"},
    {4, "#,##0.00"},
    {9, "0%"}, // 5
    {10, "0.00%"},
    {11, "0.00E+00"},
    {12, "# ?/?"},
    {13, "# ?\?/??"},
    {14, "mm-dd-yy"}, // 10
    {15, "d-mmm-yy"},
    {16, "d-mmm"},
    {17, "mmm-yy"},
    {18, "h:mm AM/PM"},
    {19, "h:mm:ss AM/PM"}, // 15
    {20, "h:mm"},
    {21, "h:mm:ss"},
    {22, "m/d/yy h:mm"},
    {37, "#,##0 ;(#,##0)"},
    {38, "#,##0 ;[Red](#,##0)"}, // 20
    {39, "#,##0.00;(#,##0.00)"},
    {40, "#,##0.00;[Red](#,##0.00)"},
    {45, "mm:ss"},
    {46, "[h]:mm:ss"},
    {47, "mmss.0"}, // 25
    {48, "##0.0E+0"},
    {49, "@"},
};

// Names that the codes "mmm", "mmmm", "mmmmm", "ddd" and "dddd" print, in English as spreadsheet libraries do.
constexpr const char* MONTH_NAMES[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
constexpr const char* DAY_NAMES[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Locale tags whose date and time sections are rendered with the system's long formats: F400 and F800 as the
// format codes write them, and the "x-systime"/"x-sysdate" names that newer spreadsheet programs write instead.
struct SystemTag
{
    // Must be upper-case, because the section's locale tag is upper-cased and systemTag compares
    // exactly.
    const char* written;
    // The one form the hook receives, whichever spelling the format code used.
    const char* tag;
};
constexpr SystemTag SYSTEM_TAGS[] = {
    {"F400", "F400"},
    {"F800", "F800"},
    {"X-SYSTIME", "F400"},
    {"X-SYSDATE", "F800"},
};

constexpr int SECONDS_PER_DAY = 86400;
// Serial numbers beyond about 270,000 years are not dates; the clamp keeps the arithmetic in range.
constexpr double MAX_SERIAL = 1e8;
// 1904-01-01 as a serial number of the 1900 calendar.
constexpr long long MAC_1904_OFFSET = 1462;
// 1900-02-29, a day that the 1900 calendar of spreadsheets counts although it never was.
constexpr long long FICTITIOUS_LEAP_DAY = 60;

// The width is a minimum: padded(5, 2) gives "05", while padded(123, 2) keeps all three digits.
QString padded(long long number, int width)
{
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

// Rounds to 15 significant digits first, as spreadsheets keep no more.
double toSignificant(double value)
{
    // Removes binary noise by a round trip through text: 0.1 + 0.2 is stored as
    // 0.30000000000000004 and comes back as 0.3.
    return QString::number(value, 'g', 15).toDouble();
}

// The non-negative value with the given number of decimals, rounded half up on its 15 significant decimal digits,
// so 1.005 (stored as 1.00499999999999989...) shows as 1.01 with two decimals, as spreadsheets show it.
QString fixedText(double magnitude, int decimals)
{
    // One digit before the point and 14 after it give exactly 15 significant digits; the rounding
    // below works on this text, not on the binary value.
    const QString scientific = QString::number(magnitude, 'e', 14);
    const int e = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(e).remove(QLatin1Char('.'));
    const int exponent = scientific.mid(e + 1).toInt();
    // digits holds d0.d1d2... times 10^exponent; keep the digits down to 10^-decimals.
    int keep = exponent + 1 + decimals;
    // The first digit lies at least two places below the last decimal shown, so it cannot round
    // up: 0.001 with one decimal gives keep = -1 and "0.0". With keep = 0 it still can: 0.05 with
    // one decimal becomes "0.1".
    if (keep < 0)
        return decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("0");
    // Makes sure that digits[keep] exists; large numbers or many decimals need more than the 15
    // digits at hand and are filled up with zeros.
    while (digits.size() < keep + 1)
        digits += QLatin1Char('0');
    const bool roundUp = digits[keep] >= QLatin1Char('5');
    digits.truncate(keep);
    if (roundUp)
    {
        // Carries through trailing nines. For 9.99 with one decimal, the kept "99" turns into
        // "00", the carry runs off the front, and the prepended 1 gives "100", shown as "10.0".
        int i = keep - 1;
        while (i >= 0 && digits[i] == QLatin1Char('9'))
            digits[i--] = QLatin1Char('0');
        if (i >= 0)
            digits[i] = QChar(digits[i].unicode() + 1);
        else
        {
            digits.prepend(QLatin1Char('1'));
            ++keep;
        }
    }
    // Small values need leading zeros so that one integer digit remains after the decimals are
    // split off: "5" with two decimals becomes "005" and then "0.05".
    while (digits.size() < decimals + 1)
        digits.prepend(QLatin1Char('0'));
    QString integerPart = digits.left(digits.size() - decimals);
    while (integerPart.size() > 1 && integerPart.startsWith(QLatin1Char('0')))
        integerPart.remove(0, 1);
    return decimals > 0 ? integerPart + QLatin1Char('.') + digits.right(decimals) : integerPart;
}

// Returns an empty string for a section without a known system tag, which tells formatXlsxNumber
// to render the section itself.
QString systemTag(const QString& localeTag)
{
    for (const SystemTag& tag : SYSTEM_TAGS)
        if (localeTag == QLatin1String(tag.written))
            return QLatin1String(tag.tag);
    return QString();
}

// Renders a non-negative serial number. The precision of the seconds is found before anything is
// written, because rounding may change every field: 59.96 seconds shown with one decimal must move
// on to the next minute.
QString formatDateSection(const Section& section, double value, XlsxCalendar calendar)
{
    const std::vector<Token>& tokens = section.tokens;
    int secondDecimals = 0;
    for (size_t k = 0; k + 1 < tokens.size(); ++k)
        if (tokens[k].kind == TokenKind::DecimalPoint)
        {
            int zeros = 0;
            for (size_t q = k + 1; q < tokens.size() && tokens[q].kind == TokenKind::Digit; ++q)
                ++zeros;
            // The longest run of digits after a point decides, up to six, since the date and time
            // fields hold no more than microseconds.
            secondDecimals = std::max(secondDecimals, std::min(zeros, 6));
        }
    const XlsxDateTime dt = xlsxDateTimeFromNumber(value, calendar, secondDecimals);
    const double unitsPerSecond = std::pow(10.0, secondDecimals);
    // Elapsed codes count from serial zero and ignore the calendar. They are rounded to the same
    // precision as dt, so that "[h]:mm:ss" cannot pair an old hour with minutes that have already
    // rolled over; 1.5 gives 36:00:00.
    const double totalSeconds = std::round(value * SECONDS_PER_DAY * unitsPerSecond) / unitsPerSecond;
    const bool twelveHours =
        std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == TokenKind::AmPm; });
    const QDate date(dt.year, dt.month, dt.day);

    QString out;
    for (size_t k = 0; k < tokens.size(); ++k)
    {
        const Token& token = tokens[k];
        switch (token.kind)
        {
        case TokenKind::Year:
            out += token.count <= 2 ? padded(dt.year % 100, 2) : padded(dt.year, 4);
            break;
        case TokenKind::Month:
            // One or two letters print the number, three the first three letters of the name, five
            // its initial, and other lengths the full name, as left(-1) returns the whole string.
            if (token.count <= 2)
                out += padded(dt.month, token.count);
            else if (token.count == 5)
                out += QLatin1Char(MONTH_NAMES[dt.month - 1][0]);
            else
                out += QString::fromLatin1(MONTH_NAMES[dt.month - 1]).left(token.count == 3 ? 3 : -1);
            break;
        case TokenKind::Day:
            // QDate numbers Monday to Sunday as 1 to 7, so the remainder by 7 puts Sunday at index
            // 0. The fictitious 1900-02-29 is no valid QDate and prints no weekday name.
            if (token.count <= 2)
                out += padded(dt.day, token.count);
            else if (date.isValid())
                out += QString::fromLatin1(DAY_NAMES[date.dayOfWeek() % 7]).left(token.count == 3 ? 3 : -1);
            break;
        case TokenKind::Hour: {
            // On a twelve-hour clock, hours 0 and 12 both show as 12, and 15 shows as 3.
            const int hour = twelveHours ? (dt.hour % 12 == 0 ? 12 : dt.hour % 12) : dt.hour;
            out += padded(hour, std::min(token.count, 2));
            break;
        }
        case TokenKind::Minute:
            out += padded(dt.minute, std::min(token.count, 2));
            break;
        case TokenKind::Second:
            out += padded(dt.second, std::min(token.count, 2));
            break;
        case TokenKind::ElapsedHours:
            out += padded(static_cast<long long>(std::floor(totalSeconds / 3600)), token.count);
            break;
        case TokenKind::ElapsedMinutes:
            out += padded(static_cast<long long>(std::floor(totalSeconds / 60)), token.count);
            break;
        case TokenKind::ElapsedSeconds:
            out += padded(static_cast<long long>(std::floor(totalSeconds)), token.count);
            break;
        case TokenKind::AmPm: {
            // The text before the slash stands for hours below 12, the text after it for the rest;
            // value() yields an empty string where a half is absent.
            const QStringList parts = token.text.split(QLatin1Char('/'));
            out += dt.hour < 12 ? parts.value(0) : parts.value(1);
            break;
        }
        case TokenKind::DecimalPoint: {
            int zeros = 0;
            // Moves k past the digits that belong to the point, or the loop would print them again
            // as plain placeholders.
            while (k + 1 < tokens.size() && tokens[k + 1].kind == TokenKind::Digit)
            {
                ++zeros;
                ++k;
            }
            // The microseconds were already rounded to the longest fraction of the section, so
            // cutting that many digits off the left is exact: 500000 under ".00" gives ".50". More
            // than six zeros still print six digits.
            out += QLatin1Char('.') + padded(dt.microsecond, 6).left(std::min(zeros, 6));
            break;
        }
        case TokenKind::General:
            out += formatGeneralNumber(value);
            break;
        case TokenKind::Text:
            break;
        // A digit placeholder that follows no decimal point has no value in a date and prints as
        // its own character.
        case TokenKind::Digit:
            out += token.placeholder;
            break;
        default:
            out += token.text;
            break;
        }
    }
    return out;
}

// Fills digit placeholders right to left; the leftmost takes every digit left over. Returns one text per
// placeholder.
std::vector<QString> fillInteger(const std::vector<QChar>& placeholders, QString digits)
{
    std::vector<QString> out(placeholders.size());
    for (size_t j = placeholders.size(); j-- > 0;)
    {
        if (j == 0)
        {
            out[0] = digits.isEmpty() ? (placeholders[0] == QLatin1Char('0')   ? QStringLiteral("0")
                                         : placeholders[0] == QLatin1Char('?') ? QStringLiteral(" ")
                                                                               : QString())
                                      : digits;
            break;
        }
        if (!digits.isEmpty())
        {
            out[j] = digits.right(1);
            digits.chop(1);
        }
        else if (placeholders[j] == QLatin1Char('0'))
            out[j] = QStringLiteral("0");
        else if (placeholders[j] == QLatin1Char('?'))
            out[j] = QStringLiteral(" ");
    }
    return out;
}

// Expects digits alone, without sign or decimal point. A comma goes in wherever the number of
// digits still to come is a multiple of three: "1234567" becomes "1,234,567".
QString groupThousands(const QString& digits)
{
    QString grouped;
    for (int i = 0; i < digits.size(); ++i)
    {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += digits[i];
    }
    return grouped;
}

// Where the parts of a number section lie, as indexes into its tokens; -1 means that the section
// has no such token.
struct NumberLayout
{
    int point = -1;
    int exponent = -1;
    std::vector<int> integerDigits;
    std::vector<int> fractionDigits;
    std::vector<int> exponentDigits;
    // One flag per token, set for each comma that groups or scales and so must not be printed.
    // Commas without a flag are shown as text.
    std::vector<bool> groupingComma;
    // Each of these divides the value by 1000, and each percent sign below multiplies it by 100.
    int scaleCommas = 0;
    int percents = 0;
    bool grouping = false;
};

// A single pass from left to right: a digit belongs to the integer, the fraction or the exponent
// depending on whether a point or an exponent came before it. Only the first point and the first
// exponent count.
NumberLayout layoutOf(const std::vector<Token>& tokens)
{
    NumberLayout layout;
    const int size = static_cast<int>(tokens.size());
    layout.groupingComma.assign(tokens.size(), false);
    for (int k = 0; k < size; ++k)
    {
        const TokenKind kind = tokens[k].kind;
        if (kind == TokenKind::DecimalPoint && layout.point < 0 && layout.exponent < 0)
            layout.point = k;
        else if (kind == TokenKind::Exponent && layout.exponent < 0)
            layout.exponent = k;
        else if (kind == TokenKind::Percent)
            ++layout.percents;
        else if (kind == TokenKind::Digit)
            (layout.exponent >= 0 ? layout.exponentDigits
             : layout.point >= 0  ? layout.fractionDigits
                                  : layout.integerDigits)
                .push_back(k);
        else if (kind == TokenKind::Comma)
        {
            // Between digit placeholders a comma groups thousands; after the last one it divides by 1000.
            int p = k - 1;
            // Runs of commas are skipped on both sides so that each comma sees the same
            // neighbours: both commas of "0,," follow a digit and scale, while in "#,##0," the
            // first groups and the last scales.
            while (p >= 0 && tokens[p].kind == TokenKind::Comma)
                --p;
            int q = k + 1;
            while (q < size && tokens[q].kind == TokenKind::Comma)
                ++q;
            const bool afterDigit = p >= 0 && tokens[p].kind == TokenKind::Digit;
            const bool beforeDigit = q < size && tokens[q].kind == TokenKind::Digit;
            if (afterDigit && beforeDigit)
            {
                layout.groupingComma[k] = true;
                // Thousands are grouped in the integer part only; a comma between digits further
                // right is hidden without switching grouping on.
                layout.grouping = layout.grouping || (layout.point < 0 && layout.exponent < 0);
            }
            else if (afterDigit)
            {
                layout.groupingComma[k] = true;
                ++layout.scaleCommas;
            }
        }
    }
    return layout;
}

struct Fraction
{
    long long whole = 0;
    long long numerator = 0;
    long long denominator = 1;
};

// Expects a non-negative value. With withWhole the integer part is split off first; otherwise the
// numerator carries everything, and 2.5 becomes 5/2.
Fraction closestFraction(double value, bool withWhole, int denominatorDigits, long long fixedDenominator)
{
    Fraction result;
    result.whole = withWhole ? static_cast<long long>(std::floor(value)) : 0;
    const double rest = value - static_cast<double>(result.whole);
    if (fixedDenominator > 0)
    {
        result.denominator = fixedDenominator;
        result.numerator = std::llround(rest * static_cast<double>(fixedDenominator));
    }
    else
    {
        const long long maxDenominator =
            static_cast<long long>(std::pow(10.0, std::clamp(denominatorDigits, 1, 4))) - 1;
        // Larger than any possible error, so the denominator 1 is always taken as the first
        // candidate. The strict comparison below then keeps the smallest of equally good
        // denominators: 0.5 gives 1/2, never 2/4.
        double bestError = 2.0;
        for (long long d = 1; d <= maxDenominator; ++d)
        {
            const long long n = std::llround(rest * static_cast<double>(d));
            const double error = std::fabs(rest - static_cast<double>(n) / static_cast<double>(d));
            if (error < bestError)
            {
                bestError = error;
                result.numerator = n;
                result.denominator = d;
            }
        }
    }
    // The rest can round up to a full unit: 2.99 with a one-digit denominator comes closest at 1/1
    // and must show as 3.
    if (withWhole && result.numerator == result.denominator)
    {
        ++result.whole;
        result.numerator = 0;
    }
    return result;
}

// The slash is the index of a token with a digit right before it. The digits touching it on the
// left form the numerator, and earlier ones the whole number; without earlier digits the fraction
// is improper.
QString formatFractionSection(const Section& section, double value, int slash)
{
    const std::vector<Token>& tokens = section.tokens;
    const int size = static_cast<int>(tokens.size());
    int numeratorStart = slash;
    while (numeratorStart > 0 && tokens[numeratorStart - 1].kind == TokenKind::Digit)
        --numeratorStart;
    std::vector<QChar> wholeDigits;
    for (int k = 0; k < numeratorStart; ++k)
        if (tokens[k].kind == TokenKind::Digit)
            wholeDigits.push_back(tokens[k].placeholder);
    int denominatorEnd = slash + 1;
    while (denominatorEnd < size && tokens[denominatorEnd].kind == TokenKind::Digit)
        ++denominatorEnd;
    // Zero means that the denominator is free. A literal right after the slash that starts with
    // digits fixes it instead: with 16, the value 2.3 gives 5/16 beside the 2, as 0.3 * 16 = 4.8
    // rounds to 5.
    long long fixedDenominator = 0;
    if (denominatorEnd == slash + 1 && denominatorEnd < size && tokens[denominatorEnd].kind == TokenKind::Literal)
    {
        const QString& literal = tokens[denominatorEnd].text;
        int digits = 0;
        while (digits < literal.size() && literal[digits].isDigit())
            ++digits;
        fixedDenominator = literal.left(digits).toLongLong();
    }
    const Fraction fraction =
        closestFraction(value, !wholeDigits.empty(), denominatorEnd - slash - 1, fixedDenominator);
    // A value without a fractional part shows as the whole number alone: 3 under "# ?/?" gives
    // "3", not "3 0/1".
    if (fraction.numerator == 0 && (fraction.whole != 0 || !wholeDigits.empty()))
        return QString::number(fraction.whole);
    QString out;
    const QString wholeText = fraction.whole != 0 ? QString::number(fraction.whole) : QString();
    bool wholeWritten = false;
    for (int k = 0; k < size; ++k)
    {
        const Token& token = tokens[k];
        // The whole number is written once, at its first placeholder. If it is zero, the tokens up
        // to the numerator are dropped too, so 0.5 under "# ?/?" shows as "1/2" without a leading
        // space. A fixed denominator is not written at the slash, because the literal after it
        // already prints it.
        if (k < numeratorStart && token.kind == TokenKind::Digit)
        {
            if (!wholeWritten)
                out += wholeText;
            wholeWritten = true;
        }
        else if (k < numeratorStart && wholeWritten && wholeText.isEmpty())
            continue;
        else if (k == numeratorStart)
            out += QString::number(fraction.numerator);
        else if (k > numeratorStart && k < slash)
            continue;
        else if (k == slash)
            out += QLatin1Char('/') + (fixedDenominator > 0 ? QString() : QString::number(fraction.denominator));
        else if (k > slash && k < denominatorEnd)
            continue;
        else if (token.kind != TokenKind::Digit)
            out += token.kind == TokenKind::General ? QString() : token.text;
    }
    return out;
}

// Works on the magnitude throughout and puts the sign in front at the end. The value is scaled and
// rounded first, its digits are then handed out to the placeholders in texts, and a last pass
// writes the tokens in order.
QString formatNumberSection(const Section& section, double value, bool signedValue)
{
    const std::vector<Token>& tokens = section.tokens;
    const NumberLayout layout = layoutOf(tokens);
    const bool negative = signedValue && value < 0;
    double magnitude = std::fabs(value) * std::pow(100.0, layout.percents) / std::pow(1000.0, layout.scaleCommas);

    // A slash makes a fraction only after a digit and in a section without decimal point or
    // exponent. The bounds leave a token on both sides of it.
    for (int k = 1; k + 1 < static_cast<int>(tokens.size()); ++k)
        if (tokens[k].kind == TokenKind::Slash && tokens[k - 1].kind == TokenKind::Digit && layout.point < 0 &&
            layout.exponent < 0)
            return (negative ? QStringLiteral("-") : QString()) + formatFractionSection(section, magnitude, k);

    magnitude = toSignificant(magnitude);
    const int fractionCount = static_cast<int>(layout.fractionDigits.size());
    const int integerCount = static_cast<int>(layout.integerDigits.size());
    int exponent = 0;
    // Zero has no logarithm; it keeps exponent 0 and shows as "0.00E+00".
    if (layout.exponent >= 0 && magnitude != 0)
    {
        // Several integer placeholders with a "#" among them restrict the exponent to multiples of
        // their number: under "##0.0E+0", 12345 shows as 12.3E+3.
        const bool engineering =
            integerCount > 1 && std::any_of(layout.integerDigits.begin(), layout.integerDigits.end(),
                                            [&](int k) { return tokens[k].placeholder == QLatin1Char('#'); });
        const int magnitudeExponent = static_cast<int>(std::floor(std::log10(magnitude)));
        // The division is done in floating point so that floor rounds negative exponents down: -4
        // with three placeholders gives -6, where integer division would give -3 and leave no
        // integer digit.
        exponent = engineering ? static_cast<int>(std::floor(static_cast<double>(magnitudeExponent) / integerCount)) *
                                     integerCount
                               : magnitudeExponent - (std::max(integerCount, 1) - 1);
        magnitude = toSignificant(magnitude / std::pow(10.0, exponent));
        // Rounding can add an integer digit: 9.999 under "0.00E+00" would show 10.00, so the
        // exponent goes up by one and the result is 1.00E+01.
        if (!engineering &&
            fixedText(magnitude, fractionCount).section(QLatin1Char('.'), 0, 0).size() > std::max(integerCount, 1))
        {
            ++exponent;
            magnitude /= 10;
        }
    }

    const QString number = fixedText(magnitude, fractionCount);
    const int dot = number.indexOf(QLatin1Char('.'));
    QString integerText = dot < 0 ? number : number.left(dot);
    const QString fractionText = dot < 0 ? QString() : number.mid(dot + 1);
    const bool hasPlaceholders = !layout.integerDigits.empty() || !layout.fractionDigits.empty();
    // Judged on the rounded digits, so -0.001 under "0.00" shows as "0.00" and not "-0.00".
    // Without placeholders there is nothing rounded to look at, and the value itself decides.
    const bool nonZero = hasPlaceholders
                             ? std::any_of(number.begin(), number.end(),
                                           [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); })
                             : value != 0;
    // Leaves a zero integer part to the placeholders: 0.5 gives "0.50" under "0.00" but ".50"
    // under "#.00".
    if (integerText == QLatin1String("0"))
        integerText.clear();

    std::vector<QString> texts(tokens.size());
    std::vector<QChar> integerPlaceholders;
    for (int k : layout.integerDigits)
        integerPlaceholders.push_back(tokens[k].placeholder);
    if (layout.grouping && !layout.integerDigits.empty())
    {
        // Grouped digits go as one text into the first integer placeholder and the others stay
        // empty. The zeros are added before grouping so that they get commas as well: 5 under
        // "0,000" becomes "0005" and then "0,005".
        const int zeros = static_cast<int>(std::count(integerPlaceholders.begin(), integerPlaceholders.end(), '0'));
        while (integerText.size() < zeros)
            integerText.prepend(QLatin1Char('0'));
        texts[static_cast<size_t>(layout.integerDigits.front())] = groupThousands(integerText);
    }
    else if (!layout.integerDigits.empty())
    {
        const std::vector<QString> filled = fillInteger(integerPlaceholders, integerText);
        for (size_t j = 0; j < filled.size(); ++j)
            texts[static_cast<size_t>(layout.integerDigits[j])] = filled[j];
    }
    bool trailing = true;
    for (int j = fractionCount; j-- > 0;)
    {
        const int k = layout.fractionDigits[static_cast<size_t>(j)];
        const QChar digit = fractionText[j];
        // Going from right to left, zeros under "#" vanish and zeros under "?" turn into spaces
        // until a non-zero digit or a "0" placeholder ends the run: 1.5 under "0.0##" shows as
        // "1.5".
        trailing = trailing && digit == QLatin1Char('0') && tokens[k].placeholder != QLatin1Char('0');
        texts[static_cast<size_t>(k)] = !trailing                                   ? QString(digit)
                                        : tokens[k].placeholder == QLatin1Char('?') ? QStringLiteral(" ")
                                                                                    : QString();
    }
    if (!layout.exponentDigits.empty())
    {
        std::vector<QChar> placeholders;
        for (int k : layout.exponentDigits)
            placeholders.push_back(tokens[k].placeholder);
        const std::vector<QString> filled = fillInteger(placeholders, QString::number(std::abs(exponent)));
        for (size_t j = 0; j < filled.size(); ++j)
            texts[static_cast<size_t>(layout.exponentDigits[j])] = filled[j];
    }

    // The sign comes before all tokens, literals included, so a leading currency sign follows the
    // minus.
    QString out = negative && nonZero ? QStringLiteral("-") : QString();
    for (size_t k = 0; k < tokens.size(); ++k)
    {
        const Token& token = tokens[k];
        switch (token.kind)
        {
        case TokenKind::Digit:
            out += texts[k];
            break;
        case TokenKind::DecimalPoint:
            // A format without integer placeholders still shows the integer digits before its point.
            if (layout.integerDigits.empty() && static_cast<int>(k) == layout.point)
                out += integerText;
            // The point is written even when no decimals remain, so 1 under "#.##" shows as "1.".
            out += QLatin1Char('.');
            break;
        case TokenKind::Comma:
            if (!layout.groupingComma[k])
                out += QLatin1Char(',');
            break;
        case TokenKind::Exponent:
            out += QLatin1Char('E') + QString(exponent < 0     ? QStringLiteral("-")
                                              : token.plusSign ? QStringLiteral("+")
                                                               : QString());
            break;
        case TokenKind::General:
        case TokenKind::Text:
            // A number in a cell formatted as text ("@") shows as it would in General.
            out += formatGeneralNumber(std::fabs(value));
            break;
        default:
            out += token.text;
            break;
        }
    }
    return out;
}

// The section for the value, and whether the value keeps its sign there (an implicit negative section shows the
// magnitude, its minus sign being part of the format).
const Section* chooseSection(const std::vector<Section>& sections, double value, bool& signedValue)
{
    // There must be at least one section. The sign is kept unless two or more sections without
    // conditions divide the values by sign.
    signedValue = true;
    // A fourth section is for text and never takes a number.
    const size_t numeric = std::min<size_t>(sections.size(), 3);
    const bool conditional = sections[0].condition || (numeric > 1 && sections[1].condition);
    if (!conditional)
    {
        if (numeric == 1)
            return &sections[0];
        signedValue = false;
        // With two sections zero belongs to the first; with three it has a section of its own.
        if (value > 0 || (value == 0 && numeric == 2))
            return &sections[0];
        if (value < 0)
            return &sections[1];
        return &sections[2];
    }
    // Conditions are tried in order, and a later section takes what they leave. Under
    // "[<1]0.00;[<10]0.0;0", 5 shows as "5.0", 50 as "50", and -5 keeps its minus as "-5.00".
    if (sections[0].condition && matches(*sections[0].condition, value))
        return &sections[0];
    if (numeric > 1 && sections[1].condition && matches(*sections[1].condition, value))
        return &sections[1];
    if (numeric > 1 && !sections[1].condition)
        return &sections[1];
    if (numeric > 2)
        return &sections[2];
    // No section takes the value; formatXlsxNumber then shows it as General.
    return nullptr;
}

} // namespace

bool XlsxDateTime::operator==(const XlsxDateTime& other) const
{
    return year == other.year && month == other.month && day == other.day && hour == other.hour &&
           minute == other.minute && second == other.second && microsecond == other.microsecond;
}

// Any id outside the table yields "General", including ids from 164 up.
QString builtinNumberFormat(int id)
{
    for (const BuiltinFormat& format : BUILTIN_FORMATS)
        if (format.id == id)
            return QLatin1String(format.code);
    return QStringLiteral("General");
}

XlsxDateTime xlsxDateTimeFromNumber(double serial, XlsxCalendar calendar, int secondDecimals)
{
    if (!std::isfinite(serial))
        serial = 0;
    serial = std::clamp(serial, -MAX_SERIAL, MAX_SERIAL);
    secondDecimals = std::clamp(secondDecimals, 0, 6);
    // The time of day is counted in whole units of the smallest fraction shown, so it is rounded
    // once and the fields cannot disagree.
    long long unitsPerSecond = 1;
    for (int i = 0; i < secondDecimals; ++i)
        unitsPerSecond *= 10;
    const long long unitsPerDay = SECONDS_PER_DAY * unitsPerSecond;
    // Rounding down keeps the time of day non-negative for negative serials: -0.25 is day -1 at
    // 18:00.
    const double wholeDays = std::floor(serial);
    long long days = static_cast<long long>(wholeDays);
    long long units = std::llround((serial - wholeDays) * static_cast<double>(unitsPerDay));
    // A time just before midnight can round up to a full day: 0.999999 is 86399.9 seconds, which
    // becomes 00:00:00 of the next day. Without this carry the hour would be 24.
    if (units >= unitsPerDay)
    {
        ++days;
        units -= unitsPerDay;
    }
    // Moves to the 1900 count before the leap day is tested, so both calendars share the mapping
    // below; serial 0 of the 1904 calendar becomes 1462, which is 1904-01-01.
    if (calendar == XlsxCalendar::Mac1904)
        days += MAC_1904_OFFSET;

    XlsxDateTime result;
    if (days == FICTITIOUS_LEAP_DAY)
    {
        result.year = 1900;
        result.month = 2;
        result.day = 29;
    }
    else
    {
        // Serial 1 is 1900-01-01; from serial 61 on the count includes the fictitious 1900-02-29.
        const QDate date = QDate(1899, 12, 30).addDays(days < FICTITIOUS_LEAP_DAY ? days + 1 : days);
        result.year = date.year();
        result.month = date.month();
        result.day = date.day();
    }
    // Exact, since unitsPerSecond is a power of ten up to one million.
    const long long microseconds = units * (1000000 / unitsPerSecond);
    result.hour = static_cast<int>(microseconds / 3600000000LL);
    result.minute = static_cast<int>(microseconds / 60000000LL % 60);
    result.second = static_cast<int>(microseconds / 1000000LL % 60);
    result.microsecond = static_cast<int>(microseconds % 1000000LL);
    return result;
}

// The inverse of xlsxDateTimeFromNumber: 1900-01-01 at noon lies 2 days after 1899-12-30, loses
// one for being before the fictitious day, and gives 1.5.
double xlsxNumberFromDateTime(const XlsxDateTime& dateTime, XlsxCalendar calendar)
{
    long long days = 0;
    if (dateTime.year == 1900 && dateTime.month == 2 && dateTime.day == 29)
        days = FICTITIOUS_LEAP_DAY;
    else
    {
        days = QDate(1899, 12, 30).daysTo(QDate(dateTime.year, dateTime.month, dateTime.day));
        // The true count reaches 60 on 1900-02-28, which is serial 59, so the bound itself must be
        // included; 1900-03-01 counts 61 and stays as it is.
        if (days <= FICTITIOUS_LEAP_DAY)
            --days;
    }
    if (calendar == XlsxCalendar::Mac1904)
        days -= MAC_1904_OFFSET;
    const double seconds =
        dateTime.hour * 3600.0 + dateTime.minute * 60.0 + dateTime.second + dateTime.microsecond / 1000000.0;
    return static_cast<double>(days) + seconds / SECONDS_PER_DAY;
}

QString formatGeneralNumber(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // Negative zero ends up here too and shows without a minus.
    if (value == 0)
        return QStringLiteral("0");
    // Integers keep every digit: an EAN-13 such as 4006381333931 must not turn into 4.00638E+12.
    if (value == std::floor(value) && std::fabs(value) < 1e17)
        return QString::number(static_cast<qint64>(value));
    // The logarithm is taken after rounding to 15 digits, so a value a hair below a power of ten
    // gets the exponent of its rounded form.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(toSignificant(value)))));
    if (exponent >= 17 || exponent < -9)
    {
        QString text = QString::number(value, 'E', 14);
        const int e = text.indexOf(QLatin1Char('E'));
        QString mantissa = text.left(e);
        // Trims the 14 decimals to those needed, then a bare point: 1e20 goes from
        // "1.00000000000000" to "1" and shows as "1E+20". The exponent has at least two digits.
        while (mantissa.endsWith(QLatin1Char('0')))
            mantissa.chop(1);
        if (mantissa.endsWith(QLatin1Char('.')))
            mantissa.chop(1);
        const int power = text.mid(e + 1).toInt();
        return mantissa + QStringLiteral("E%1%2")
                              .arg(power < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                              .arg(std::abs(power), 2, 10, QLatin1Char('0'));
    }
    // As many decimals as make 15 significant digits: an exponent of -1 asks for 15 decimals, and
    // 0.1 + 0.2 shows as "0.3" once its zeros are trimmed.
    QString text = QString::number(value, 'f', std::max(0, 14 - exponent));
    // Without a point the trailing zeros are part of the integer and must stay.
    if (text.contains(QLatin1Char('.')))
    {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

QString formatXlsxNumber(const QString& formatCode, double value, XlsxCalendar calendar, const XlsxDateTimeHook& hook)
{
    if (!std::isfinite(value))
        return formatGeneralNumber(value);
    const std::vector<Section>& sections = parsedSections(formatCode);
    bool signedValue = true;
    // Points into the cached sections, so it must not be kept beyond this call.
    const Section* section = chooseSection(sections, value, signedValue);
    if (!section)
        return formatGeneralNumber(value);
    // An empty section hides the value, as the sections of ";;" do.
    if (section->tokens.empty())
        return QString();
    if (section->date)
    {
        // Spreadsheets show no date for a negative serial number; the number itself is more useful than "####".
        if (value < 0)
            return formatGeneralNumber(value);
        // The hook is called only for a section with a system tag; without a hook, such a section
        // is rendered from its own tokens.
        const QString tag = systemTag(section->localeTag);
        if (!tag.isEmpty() && hook)
            return hook(xlsxDateTimeFromNumber(value, calendar), tag);
        return formatDateSection(*section, value, calendar);
    }
    return formatNumberSection(*section, value, signedValue);
}

} // namespace Batch
