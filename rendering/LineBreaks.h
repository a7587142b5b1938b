// Line-break helpers shared by the text layout and the data-file readers.
#pragma once

#include <QString>
#include <QStringList>

namespace Batch
{

/// Splits at the line break the text uses ("\n\r", "\r\n", "\n" or "\r", decided from the whole text); empty
/// parts are kept, so n breaks give n + 1 lines. A text that mixes lone LF and lone CR is split at both.
QStringList splitLines(const QString& text);

/// U+2028 becomes LF, then every line break in use becomes LF.
QString normalizeLineBreaks(const QString& text);

/// Joins the lines of a text with single spaces: runs of CR/LF at either end are dropped, a run between other
/// characters becomes one space unless whitespace already touches it, and one trailing space is removed.
QString unwrapLineReturns(const QString& text);

} // namespace Batch
