// The parsed form of number format codes (ECMA-376 Part 1, 18.8.31): sections of tokens, conditions and tags.
#pragma once

#include <QChar>
#include <QString>
#include <optional>
#include <vector>

namespace Batch
{

/// What one piece of a format code stands for; the date and time kinds follow Year and must stay last.
enum class TokenKind
{
    Literal,
    Digit,
    DecimalPoint,
    Comma,
    Percent,
    Exponent,
    Slash,
    Text,
    General,
    Year,
    Month,
    Minute,
    Day,
    Hour,
    Second,
    AmPm,
    ElapsedHours,
    ElapsedMinutes,
    ElapsedSeconds
};

/// One piece of a section: literal text, a digit placeholder (0, # or ?), a separator, or a date or time code.
struct Token
{
    Token(TokenKind tokenKind, QString tokenText = QString(), int tokenCount = 0)
        : kind(tokenKind), text(std::move(tokenText)), count(tokenCount)
    {
    }

    TokenKind kind;
    /// Literal text, or the written form of AM/PM and separators.
    QString text;
    /// Letters of a date or time code ("mmm" is 3).
    int count = 0;
    /// The digit placeholder character.
    QChar placeholder;
    /// The exponent shows "+" for positive powers (E+ rather than E-).
    bool plusSign = false;
};

/// The operator of a section condition such as [>=100].
enum class Comparison
{
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Equal,
    NotEqual
};

/// A section condition: the section applies to values that compare true with the operand.
struct Condition
{
    Comparison op;
    double operand;
};

/// One section of a format code.
struct Section
{
    std::vector<Token> tokens;
    std::optional<Condition> condition;
    /// The locale tag after "[$...-", upper-cased ("F800"); empty when none.
    QString localeTag;
    /// The section has a date or time code.
    bool date = false;
};

/// True for the tokens of dates and times (years to elapsed seconds, AM/PM).
bool isDateKind(TokenKind kind);

/// True when the value meets the section's condition.
bool matches(const Condition& condition, double value);

/// The sections of a format code (at most four: positive, negative, zero, text), parsed once per thread and kept
/// for the latest codes. The reference stays valid until the thread parses many other codes.
const std::vector<Section>& parsedSections(const QString& formatCode);

} // namespace Batch
