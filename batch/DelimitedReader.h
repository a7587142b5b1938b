// Reader of delimited text (CSV, TSV, TXT or pasted text): separator detection, quoting and tidying into a table.
#pragma once

#include "batch/GridRows.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <vector>

namespace Batch
{

/// The largest table the readers build, in cells (rows times columns after padding); a larger one throws instead of
/// exhausting memory.
constexpr long long MAX_GRID_CELLS = 20'000'000;

/// One piece of a split text; quoted tells that the piece was enclosed in the quote character.
struct SplitPiece
{
    bool quoted = false;
    QString text;

    bool operator==(const SplitPiece& other) const { return quoted == other.quoted && text == other.text; }
};

/// Text (decoded as parseDelimited does) read with the separator found among comma, semicolon, tab and colon: the one
/// that splits the first row into most cells (the earlier on a tie). The colon is a candidate only when none of the
/// other three splits the first row and that row has a colon outside a URL, a path or a time of day. Empty table when
/// nothing is found. Throws Exception only for a table above MAX_GRID_CELLS.
GridRows readDelimited(const QByteArray& bytes);

/// Text split into lines at CR LF, LF or CR outside quotes and into cells at the separator outside quotes; a quoted
/// cell loses its quotes and its doubled quotes become single ones; every cell's line breaks become LF; the rows are
/// tidied (tidyRows). The text is UTF-8 unless it starts with the byte-order mark of UTF-16 or UTF-32 (either byte
/// order); the mark itself is skipped, also UTF-8's. A NUL becomes the replacement character U+FFFD.
GridRows parseDelimited(const QByteArray& bytes, const QString& separator = QStringLiteral(","));

/// Splits at every separator outside quote characters. A trailing separator gives a last empty piece; an empty text
/// gives no piece. trim: outer whitespace is removed and a piece enclosed in quotes loses them (quoted = true);
/// otherwise pieces stay as they are and count as quoted when they begin and end with the quote.
std::vector<SplitPiece> splitQuoted(const QString& text, const QString& separator, QChar quote, bool trim);

/// Removes trailing empty cells and then empty rows, pads every row with empty cells to the widest row, and drops
/// leading columns that are empty in every row. Throws Exception when the padded table exceeds MAX_GRID_CELLS.
GridRows tidyRows(GridRows rows);

} // namespace Batch
