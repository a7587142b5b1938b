/*
 * Turns a spreadsheet number format code into sections of tokens. parsedSections() is the way in:
 * it looks in a per-thread cache and, on a miss, splits the code at its semicolons and scans each
 * piece from left to right, where bracketed parts add tokens, a locale tag or a condition. A last
 * pass over a section's tokens tells minutes from months, which takes the neighbours on both
 * sides. The other public functions test a value against a parsed condition and classify token
 * kinds.
 */
#include "batch/XlsxFormatCode.h"

#include <QStringList>
#include <algorithm>
#include <map>

namespace Batch
{

namespace
{

// How many parsed format codes a thread keeps.
constexpr size_t PARSED_FORMATS_KEPT = 64;

// Comparison operators of section conditions such as "[>=100]"; two-character ones first.
struct ComparisonText
{
    const char* text;
    Comparison op;
};
// Tried in order by prefix: if "<" came before "<=", "[<=100]" would leave "=100" as the operand,
// which is no number, and the condition would be lost.
constexpr ComparisonText COMPARISONS[] = {
    {"<=", Comparison::LessEqual}, {">=", Comparison::GreaterEqual}, {"<>", Comparison::NotEqual},
    {"<", Comparison::Less},       {">", Comparison::Greater},       {"=", Comparison::Equal},
};

// Cuts at semicolons that are not escaped, quoted or bracketed, so "a;b";0 gives two pieces.
// Quotes, brackets and backslashes stay in the pieces, because parseSection() interprets them
// again. Empty pieces are kept: 0;;;@ gives four, and an empty code gives one.
QStringList splitSections(const QString& code)
{
    QStringList sections;
    QString current;
    bool quoted = false;
    bool bracket = false;
    for (int i = 0; i < code.size(); ++i)
    {
        const QChar c = code[i];
        if (c == QLatin1Char('\\') && !quoted && i + 1 < code.size())
        {
            // The escaped character is copied without being looked at, so \; does not split and \"
            // does not open a quote.
            current += c;
            current += code[++i];
            continue;
        }
        if (c == QLatin1Char('"') && !bracket)
            quoted = !quoted;
        else if (c == QLatin1Char('[') && !quoted)
            bracket = true;
        else if (c == QLatin1Char(']') && !quoted)
            bracket = false;
        else if (c == QLatin1Char(';') && !quoted && !bracket)
        {
            sections.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    sections.append(current);
    return sections;
}

// Merges neighbouring literal text into one token: "a"\b ends up as the single literal ab.
void addLiteral(std::vector<Token>& tokens, const QString& text)
{
    if (!tokens.empty() && tokens.back().kind == TokenKind::Literal)
        tokens.back().text += text;
    else
        tokens.push_back({TokenKind::Literal, text});
}

void parseBracket(const QString& content, Section& section)
{
    if (content.startsWith(QLatin1Char('$')))
    {
        // [$€-407]: a currency symbol, then a locale tag after the dash.
        const QString rest = content.mid(1);
        const int dash = rest.indexOf(QLatin1Char('-'));
        // Without a dash the whole rest is the symbol, and the section's locale tag is left as it
        // was.
        addLiteral(section.tokens, dash < 0 ? rest : rest.left(dash));
        if (dash >= 0)
            section.localeTag = rest.mid(dash + 1).toUpper();
        return;
    }
    const QString lower = content.toLower();
    const QChar first = lower.isEmpty() ? QChar() : lower[0];
    // Only a run of one letter counts: [hh] gives ElapsedHours with count 2, while [hm] falls
    // through and has no effect. [mm] gets its own kind here, so resolveMinutes() leaves it alone.
    if (!lower.isEmpty() && lower.count(first) == lower.size() &&
        (first == QLatin1Char('h') || first == QLatin1Char('m') || first == QLatin1Char('s')))
    {
        const TokenKind kind = first == QLatin1Char('h')   ? TokenKind::ElapsedHours
                               : first == QLatin1Char('m') ? TokenKind::ElapsedMinutes
                                                           : TokenKind::ElapsedSeconds;
        section.tokens.push_back({kind, QString(), static_cast<int>(lower.size())});
        return;
    }
    for (const ComparisonText& comparison : COMPARISONS)
    {
        if (!content.startsWith(QLatin1String(comparison.text)))
            continue;
        bool ok = false;
        const double operand = content.mid(static_cast<int>(qstrlen(comparison.text))).trimmed().toDouble(&ok);
        // An operand that is not a number is dropped without an error, and the section's condition
        // stays unchanged.
        if (ok)
            section.condition = Condition{comparison.op, operand};
        return;
    }
    // Anything else is a colour such as [Red] or [Color10]: no effect on the text.
}

// Expects one of the letters y, m, d, h or s, so the default stands for s. An m is a month for
// now; resolveMinutes() may change it.
TokenKind dateKind(QChar lower)
{
    switch (lower.unicode())
    {
    case 'y':
        return TokenKind::Year;
    case 'm':
        return TokenKind::Month;
    case 'd':
        return TokenKind::Day;
    case 'h':
        return TokenKind::Hour;
    default:
        return TokenKind::Second;
    }
}

// "m" and "mm" are minutes after an hour or before a second, months elsewhere.
void resolveMinutes(std::vector<Token>& tokens)
{
    for (size_t k = 0; k < tokens.size(); ++k)
    {
        if (tokens[k].kind != TokenKind::Month || tokens[k].count > 2)
            continue;
        // The nearest date token on each side decides; literals and AM/PM markers are skipped. In
        // h:mm the previous one is Hour, so mm becomes Minute; in yyyy-mm-dd the neighbours are
        // Year and Day, so it stays Month.
        std::optional<TokenKind> previous;
        for (size_t p = k; p-- > 0;)
            if (isDateKind(tokens[p].kind) && tokens[p].kind != TokenKind::AmPm)
            {
                previous = tokens[p].kind;
                break;
            }
        std::optional<TokenKind> next;
        for (size_t q = k + 1; q < tokens.size(); ++q)
            if (isDateKind(tokens[q].kind) && tokens[q].kind != TokenKind::AmPm)
            {
                next = tokens[q].kind;
                break;
            }
        const bool afterHour = previous == TokenKind::Hour || previous == TokenKind::ElapsedHours;
        const bool beforeSecond = next == TokenKind::Second || next == TokenKind::ElapsedSeconds;
        if (afterHour || beforeSecond)
            tokens[k].kind = TokenKind::Minute;
    }
}

// Each branch moves i past what it consumed, and the order of the branches matters: AM/PM is
// tested before the date letters, which would otherwise take its M's for months.
Section parseSection(const QString& text)
{
    Section section;
    std::vector<Token>& tokens = section.tokens;
    const int size = text.size();
    int i = 0;
    while (i < size)
    {
        const QChar c = text[i];
        const QChar lower = c.toLower();
        if (c == QLatin1Char('"'))
        {
            // An unclosed quote runs to the end of the section; i then lands past the size, which
            // ends the loop.
            int end = text.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                end = size;
            addLiteral(tokens, text.mid(i + 1, end - i - 1));
            i = end + 1;
        }
        else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*'))
        {
            // \x is a literal x; _x leaves the width of x blank; *x repeats x to fill the cell, which a text has not.
            if (c == QLatin1Char('\\') && i + 1 < size)
                addLiteral(tokens, text.mid(i + 1, 1));
            else if (c == QLatin1Char('_'))
                addLiteral(tokens, QStringLiteral(" "));
            // Skips the sign and the character it applies to; a backslash that ends the section
            // adds nothing.
            i += 2;
        }
        else if (c == QLatin1Char('['))
        {
            int end = text.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0)
                end = size;
            parseBracket(text.mid(i + 1, end - i - 1), section);
            i = end + 1;
        }
        else if (text.midRef(i, 7).compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        {
            tokens.push_back({TokenKind::General});
            i += 7;
        }
        else if (text.midRef(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0 ||
                 text.midRef(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0)
        {
            const int length = lower == QLatin1Char('a') && text.midRef(i, 5).size() == 5 &&
                                       text.midRef(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0
                                   ? 5
                                   : 3;
            // The marker keeps its text as written, so am/pm and AM/PM remain distinguishable.
            tokens.push_back({TokenKind::AmPm, text.mid(i, length)});
            i += length;
        }
        else if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('?'))
        {
            // One token per placeholder, unlike date letters, which are counted in runs: 0.00
            // gives Digit, DecimalPoint, Digit, Digit.
            Token token{TokenKind::Digit};
            token.placeholder = c;
            tokens.push_back(token);
            ++i;
        }
        else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < size &&
                 (text[i + 1] == QLatin1Char('+') || text[i + 1] == QLatin1Char('-')))
        {
            // Only the E and its sign are consumed; the zeros of E+00 follow as Digit tokens. An E
            // without a sign ends up as literal text.
            Token token{TokenKind::Exponent};
            token.plusSign = text[i + 1] == QLatin1Char('+');
            tokens.push_back(token);
            i += 2;
        }
        else if (QStringLiteral("ymdhs").contains(lower))
        {
            // A run of the same letter in either case is one token whose count is its length: yyyy
            // is Year with count 4.
            int run = 1;
            while (i + run < size && text[i + run].toLower() == lower)
                ++run;
            tokens.push_back({dateKind(lower), QString(), run});
            i += run;
        }
        else
        {
            const TokenKind kind = c == QLatin1Char('.')   ? TokenKind::DecimalPoint
                                   : c == QLatin1Char(',') ? TokenKind::Comma
                                   : c == QLatin1Char('%') ? TokenKind::Percent
                                   : c == QLatin1Char('/') ? TokenKind::Slash
                                   : c == QLatin1Char('@') ? TokenKind::Text
                                                           : TokenKind::Literal;
            if (kind == TokenKind::Literal)
                addLiteral(tokens, QString(c));
            else
                tokens.push_back({kind, QString(c)});
            ++i;
        }
    }
    // Has to wait for the complete token list, since the mm of mm:ss is recognised only by the
    // seconds after it.
    resolveMinutes(tokens);
    // A single date or time token makes the whole section a date section.
    section.date = std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return isDateKind(t.kind); });
    return section;
}

} // namespace

bool matches(const Condition& condition, double value)
{
    switch (condition.op)
    {
    case Comparison::Less:
        return value < condition.operand;
    case Comparison::LessEqual:
        return value <= condition.operand;
    case Comparison::Greater:
        return value > condition.operand;
    case Comparison::GreaterEqual:
        return value >= condition.operand;
    case Comparison::Equal:
        return value == condition.operand;
    case Comparison::NotEqual:
        return value != condition.operand;
    }
    return false;
}

bool isDateKind(TokenKind kind)
{
    // Relies on the order of the enumerators: Year and whatever is declared after it count as date
    // kinds, so a new kind must be placed on the proper side.
    return kind >= TokenKind::Year;
}

// A sheet uses a handful of formats for many cells, so each thread keeps the parsed forms of the latest ones.
const std::vector<Section>& parsedSections(const QString& formatCode)
{
    thread_local std::map<QString, std::vector<Section>> cache;
    const auto found = cache.find(formatCode);
    if (found != cache.end())
        return found->second;
    // A full cache is emptied as a whole, which ends the life of the references returned earlier
    // on this thread. A caller must not keep one across a call with another format code.
    if (cache.size() >= PARSED_FORMATS_KEPT)
        cache.clear();
    std::vector<Section> sections;
    for (const QString& text : splitSections(formatCode))
    {
        // Sections past the fourth are ignored, so the result holds one to four.
        if (sections.size() == 4)
            break;
        sections.push_back(parseSection(text));
    }
    return cache.emplace(formatCode, std::move(sections)).first->second;
}

} // namespace Batch
