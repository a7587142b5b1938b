/*
 * Splits text at its line breaks, rewrites them as LF or folds them into spaces.
 * normalizeLineBreaks relies on splitLines for the choice of break, while unwrapLineReturns scans
 * by itself and treats CR and LF alike, in any mix.
 */
#include "rendering/LineBreaks.h"

#include <algorithm>

namespace Batch
{

namespace
{

bool isLineReturn(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

} // namespace

QStringList splitLines(const QString& text)
{
    const int lfcr = text.indexOf(QLatin1String("\n\r"));
    const int crlf = text.indexOf(QLatin1String("\r\n"));
    // Blank lines make both pairs appear, so the one that starts first wins: "a\r\n\r\nb" has CRLF
    // at 1 and LFCR at 2, and splits at CRLF into "a", "" and "b".
    if (lfcr >= 0)
        return text.split(crlf >= 0 && crlf < lfcr ? QStringLiteral("\r\n") : QStringLiteral("\n\r"));
    if (crlf >= 0)
        return text.split(QStringLiteral("\r\n"));
    const bool hasCr = text.contains(QLatin1Char('\r'));
    const bool hasLf = text.contains(QLatin1Char('\n'));
    if (!hasCr)
        return text.split(QLatin1Char('\n'));
    if (!hasLf)
        return text.split(QLatin1Char('\r'));
    // Lone LFs and lone CRs, never adjacent: both end a line.
    QStringList lines;
    for (const QString& part : text.split(QLatin1Char('\n')))
        lines += part.split(QLatin1Char('\r'));
    return lines;
}

QString normalizeLineBreaks(const QString& text)
{
    // Most cells hold one line: they stay as they are, without splitting and joining.
    const auto breaks = [](QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028); };
    if (std::none_of(text.begin(), text.end(), breaks))
        return text;
    QString unified = text;
    // Done before the split, so that a converted separator counts when splitLines picks the break.
    unified.replace(QChar(0x2028), QLatin1Char('\n'));
    return splitLines(unified).join(QLatin1Char('\n'));
}

QString unwrapLineReturns(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString result;
    result.reserve(text.size());
    int i = 0;
    while (i < text.size())
    {
        if (!isLineReturn(text[i]))
        {
            result += text[i++];
            continue;
        }
        const int runStart = i;
        while (i < text.size() && isLineReturn(text[i]))
            ++i;
        const bool atStart = runStart == 0;
        const bool atEnd = i == text.size();
        if (atStart || atEnd)
            continue;
        if (!result.isEmpty() && result.back().isSpace())
            continue;
        // The atEnd test above guarantees that i is a valid index here.
        if (text[i].isSpace())
            continue;
        result += QLatin1Char(' ');
    }
    // A final run adds no space, so this one comes from the text itself: "a \n" gives "a".
    if (result.endsWith(QLatin1Char(' ')))
        result.chop(1);
    return result;
}

} // namespace Batch
