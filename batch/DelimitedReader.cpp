#include "batch/DelimitedReader.h"

#include "common/Exception.h"
#include "rendering/LineBreaks.h"

#include <QStringView>
#include <QTextCodec>
#include <algorithm>
#include <iterator>

namespace Batch
{

namespace
{

constexpr QChar QUOTE = QLatin1Char('"');

// Tried in this order; on a tie the earlier one wins. The colon comes last and only as a fallback.
const QString SEPARATORS[] = {QStringLiteral(","), QStringLiteral(";"), QStringLiteral("\t")};
const QString COLON = QStringLiteral(":");

// Calls onPiece with every piece of text between separators outside quotes, as views of text.
template <typename OnPiece> void walkQuoted(QStringView text, QStringView separator, QChar quote, OnPiece onPiece)
{
    if (separator.isEmpty())
    {
        if (!text.isEmpty())
            onPiece(text);
        return;
    }
    bool inside = false;
    int start = 0;
    int i = 0;
    const int size = text.size();
    while (i < size)
    {
        if (!inside && text.mid(i).startsWith(separator))
        {
            onPiece(text.mid(start, i - start));
            i += separator.size();
            start = i;
            continue;
        }
        if (text[i] == quote)
            inside = !inside;
        ++i;
    }
    if (start < size || text.endsWith(separator))
        onPiece(text.mid(start));
}

SplitPiece makePiece(QStringView piece, QChar quote, bool trim)
{
    if (!trim)
        return {!piece.isEmpty() && piece.front() == quote && piece.back() == quote, piece.toString()};
    const QStringView stripped = piece.trimmed();
    if (stripped.size() >= 2 && stripped.front() == quote && stripped.back() == quote)
        return {true, stripped.mid(1, stripped.size() - 2).toString()};
    return {false, stripped.toString()};
}

// Byte-order marks (U+FEFF as each encoding writes it) that select the encoding of a file; without one the text is
// UTF-8. UTF-32LE comes before UTF-16LE, whose mark begins its own.
struct ByteOrderMark
{
    QByteArray bytes;
    const char* codec;
};
const ByteOrderMark BYTE_ORDER_MARKS[] = {
    {QByteArray("\xFF\xFE\x00\x00", 4), "UTF-32LE"}, {QByteArray("\x00\x00\xFE\xFF", 4), "UTF-32BE"},
    {QByteArray("\xEF\xBB\xBF", 3), "UTF-8"},        {QByteArray("\xFF\xFE", 2), "UTF-16LE"},
    {QByteArray("\xFE\xFF", 2), "UTF-16BE"},
};

// The replacement character (U+FFFD) stands in for a NUL, which would end the text in many a later step.
constexpr QChar REPLACEMENT_CHARACTER(0xFFFD);

QString decodeText(const QByteArray& bytes)
{
    QString text;
    const ByteOrderMark* mark = std::find_if(std::begin(BYTE_ORDER_MARKS), std::end(BYTE_ORDER_MARKS),
                                             [&](const ByteOrderMark& m) { return bytes.startsWith(m.bytes); });
    if (mark == std::end(BYTE_ORDER_MARKS) || mark->bytes.size() == 3)
    {
        // Spreadsheet programs start "CSV UTF-8" files with a byte-order mark; it is no part of the first cell. The
        // size is passed, as QString::fromUtf8(QByteArray) stops at the first NUL.
        const int skip = mark == std::end(BYTE_ORDER_MARKS) ? 0 : mark->bytes.size();
        text = QString::fromUtf8(bytes.constData() + skip, bytes.size() - skip);
    }
    else
    {
        QTextCodec* codec = QTextCodec::codecForName(mark->codec);
        text = codec->toUnicode(bytes.constData() + mark->bytes.size(), bytes.size() - mark->bytes.size());
    }
    text.replace(QChar(0), REPLACEMENT_CHARACTER);
    return text;
}

// Calls onLine with every line of text: a line ends at CR LF, LF or CR outside quotes (files from spreadsheet
// programs use all three, and a CR LF file may hold a lone CR); line breaks inside quotes belong to the cell.
template <typename OnLine> void walkLines(QStringView text, QChar quote, OnLine onLine)
{
    bool inside = false;
    int start = 0;
    const int size = text.size();
    for (int i = 0; i < size; ++i)
    {
        const QChar c = text[i];
        if (c == quote)
        {
            inside = !inside;
            continue;
        }
        if (inside || (c != QLatin1Char('\n') && c != QLatin1Char('\r')))
            continue;
        onLine(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        onLine(text.mid(start));
}

// The rows of text before tidying.
GridRows parseRows(const QString& text, const QString& separator)
{
    GridRows rows;
    walkLines(QStringView(text), QUOTE, [&](QStringView line) {
        QStringList row;
        walkQuoted(line, QStringView(separator), QUOTE, [&](QStringView piece) {
            SplitPiece cell = makePiece(piece, QUOTE, true);
            if (cell.quoted)
                cell.text.replace(QStringLiteral("\"\""), QStringLiteral("\""));
            row.append(normalizeLineBreaks(cell.text));
        });
        rows.push_back(std::move(row));
    });
    return rows;
}

// Cells of the first row that has any text, trailing empty cells not counted.
int firstRowCells(const GridRows& rows)
{
    for (const QStringList& row : rows)
    {
        int count = row.size();
        while (count > 0 && row[count - 1].isEmpty())
            --count;
        if (count > 0)
            return count;
    }
    return 0;
}

// A colon that separates values, not one of a URL ("https://"), a path ("C:\") or a time of day ("12:30").
bool hasSeparatingColon(const QString& line)
{
    for (int i = line.indexOf(QLatin1Char(':')); i >= 0; i = line.indexOf(QLatin1Char(':'), i + 1))
    {
        const QChar before = i > 0 ? line[i - 1] : QChar();
        const QChar after = i + 1 < line.size() ? line[i + 1] : QChar();
        const bool partOfPath = after == QLatin1Char('/') || after == QLatin1Char('\\');
        const bool partOfTime = before.isDigit() && after.isDigit();
        if (!partOfPath && !partOfTime)
            return true;
    }
    return false;
}

QString firstNonEmptyCell(const GridRows& rows)
{
    for (const QStringList& row : rows)
        for (const QString& cell : row)
            if (!cell.isEmpty())
                return cell;
    return QString();
}

} // namespace

std::vector<SplitPiece> splitQuoted(const QString& text, const QString& separator, QChar quote, bool trim)
{
    std::vector<SplitPiece> pieces;
    walkQuoted(QStringView(text), QStringView(separator), quote,
               [&](QStringView piece) { pieces.push_back(makePiece(piece, quote, trim)); });
    return pieces;
}

GridRows tidyRows(GridRows rows)
{
    GridRows kept;
    int width = 0;
    for (QStringList& row : rows)
    {
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        if (row.isEmpty())
            continue;
        width = std::max(width, static_cast<int>(row.size()));
        kept.push_back(std::move(row));
    }
    const long long cells = static_cast<long long>(kept.size()) * width;
    if (cells > MAX_GRID_CELLS)
        throw Exception(QStringLiteral("The table is too large: %1 rows of %2 columns (at most %3 cells)")
                            .arg(kept.size())
                            .arg(width)
                            .arg(MAX_GRID_CELLS));
    // Every row is padded to the widest one, so no cell of a longer row is lost.
    for (QStringList& row : kept)
        while (row.size() < width)
            row.append(QString());
    int leading = 0;
    while (leading < width &&
           std::all_of(kept.begin(), kept.end(), [leading](const QStringList& row) { return row[leading].isEmpty(); }))
        ++leading;
    if (leading > 0)
        for (QStringList& row : kept)
            row.erase(row.begin(), row.begin() + leading);
    return kept;
}

GridRows parseDelimited(const QByteArray& bytes, const QString& separator)
{
    return tidyRows(parseRows(decodeText(bytes), separator));
}

GridRows readDelimited(const QByteArray& bytes)
{
    const QString text = decodeText(bytes);
    GridRows best;
    int bestCells = -1;
    for (const QString& separator : SEPARATORS)
    {
        GridRows rows = parseRows(text, separator);
        const int cells = firstRowCells(rows);
        if (cells > bestCells)
        {
            best = std::move(rows);
            bestCells = cells;
        }
    }
    // A one-column file of URLs, paths or times would otherwise be cut at its colons.
    if (bestCells <= 1 && hasSeparatingColon(firstNonEmptyCell(best)))
    {
        GridRows rows = parseRows(text, COLON);
        if (firstRowCells(rows) > bestCells)
            best = std::move(rows);
    }
    return tidyRows(std::move(best));
}

} // namespace Batch
