// Reader of XLSX workbooks (ECMA-376, SpreadsheetML): the active sheet as a table of cell texts.
#pragma once

#include "batch/GridRows.h"
#include "batch/XlsxNumberFormat.h"

#include <QByteArray>
#include <QString>

namespace Batch
{

enum class XlsxCellType
{
    Empty,
    Number,
    Boolean,
    String,
    Error
};

/// One cell as stored: its type, its text (strings and error values) or number (numbers, dates and booleans), and
/// the format code of its number format with the workbook's calendar.
struct XlsxCell
{
    XlsxCellType type = XlsxCellType::Empty;
    QString text;
    double number = 0;
    QString numberFormat = QStringLiteral("General");
    XlsxCalendar calendar = XlsxCalendar::Windows1900;
};

/// The active sheet of the workbook: every row between the first and the last used one, each cell as xlsxCellText
/// with LF as its only line break; empty rows, and merged title rows above the first kept row, are dropped; then
/// tidied (tidyRows). Throws Exception with a readable message when the bytes are not a workbook it can read or a
/// part exceeds MAX_XLSX_PART_BYTES.
GridRows readXlsx(const QByteArray& bytes);

/// The text a cell shows: numbers and dates through the cell's number format (renderXlsxDateTime for the system
/// long date and time tags), "TRUE" or "FALSE" for booleans, the text of strings and errors, "" for empty cells.
QString xlsxCellText(const XlsxCell& cell);

/// The date-time in the system locale's long time format (tag "F400") or long date format (any other tag), in
/// UTC. The two formats are read from the system locale once per process. Thread-safe.
QString renderXlsxDateTime(const XlsxDateTime& dateTime, const QString& localeTag);

} // namespace Batch
