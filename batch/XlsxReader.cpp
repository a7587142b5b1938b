/*
 * Turns the bytes of a workbook package into rows of display texts for one sheet. Control runs
 * from package relationships to the workbook part, which names the sheet, styles and shared
 * strings parts; styles and shared strings are loaded before the sheet because each cell is
 * resolved to its final text while the sheet's XML is being streamed. The result is a sparse map
 * of texts plus merged ranges, which a last step turns into rows of equal width, without empty
 * rows and leading merged titles. Each XML part is read in one forward pass whose loop also ends
 * on malformed XML, so an error check follows each loop.
 */
#include "batch/XlsxReader.h"

#include "batch/DelimitedReader.h"
#include "batch/XlsxArchive.h"
#include "common/Exception.h"
#include "rendering/LineBreaks.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <map>
#include <vector>

namespace Batch
{

namespace
{

// Limits of a sheet, from ECMA-376 Part 1, 18.3.1.4 (cell references up to XFD1048576).
constexpr int MAX_SHEET_COLUMNS = 16384;
constexpr int MAX_SHEET_ROWS = 1048576;
// Ids of custom number formats start here (ECMA-376 Part 1, 18.8.30); lower ids are built in.
constexpr int FIRST_CUSTOM_FORMAT_ID = 164;

// The relationships of the package as a whole, where the search for the workbook part begins.
const QString PACKAGE_RELATIONSHIPS = QStringLiteral("_rels/.rels");
// Used when the package relationships are absent or name no office document.
const QString DEFAULT_WORKBOOK = QStringLiteral("xl/workbook.xml");

// Relationship types by the last segment of their URI, the same in transitional and strict documents.
const QString OFFICE_DOCUMENT_TYPE = QStringLiteral("/officeDocument");
// The leading slash makes the suffix match a whole last segment, so a type ending in
// "/tableStyles" is not taken for the styles part.
const QString STYLES_TYPE = QStringLiteral("/styles");
const QString SHARED_STRINGS_TYPE = QStringLiteral("/sharedStrings");

// One link from a part to another part of the package. The target is stored already resolved
// against the source part, so it can be passed to the archive as it is.
struct Relationship
{
    QString id;
    QString type;
    QString target;
};

// A merged area with 1-based corners, all four inclusive. readSheet orders the corners, so first
// is never greater than last, and contains relies on that.
struct Range
{
    int firstRow;
    int firstColumn;
    int lastRow;
    int lastColumn;

    bool contains(int row, int column) const
    {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
};

// What is needed to get from a cell's style index to a format code: the index selects an entry of
// cellFormatIds, and that id selects a custom or built-in format.
struct Styles
{
    // Format codes by number format id. An id found here takes precedence over the built-in format
    // of the same id.
    std::map<int, QString> customFormats;
    // Format ids in document order of the cellXfs entries; the position is the style index that
    // cells refer to, so no entry may be skipped or reordered.
    std::vector<int> cellFormatIds;

    QString formatOfStyle(int style) const
    {
        // An index outside the table falls back to built-in format 0, General. This also covers a
        // workbook without a styles part, where the table is empty.
        if (style < 0 || style >= static_cast<int>(cellFormatIds.size()))
            return builtinNumberFormat(0);
        const int id = cellFormatIds[static_cast<size_t>(style)];
        const auto custom = customFormats.find(id);
        return custom != customFormats.end() ? custom->second : builtinNumberFormat(id);
    }
};

// The cell texts of a sheet in sparse form, by row and then column. Ordered maps let sheetRows
// visit rows from top to bottom whatever their order in the XML.
struct Sheet
{
    std::map<int, std::map<int, QString>> cells;
    std::vector<Range> merged;
    // The bounds start reversed, beyond the last column and before the first, so that the first
    // cell read sets both through min and max. They mean nothing while cells is empty.
    int firstColumn = MAX_SHEET_COLUMNS + 1;
    int lastColumn = 0;
};

// A 1-based position; 0 means not set and is rejected by parseReference.
struct CellReference
{
    int row = 0;
    int column = 0;
};

// Must be called after each read loop: QXmlStreamReader reports atEnd on an error too, so without
// this check a truncated or malformed part would pass for a shorter complete one.
void throwIfXmlError(const QXmlStreamReader& xml, const QString& part)
{
    if (xml.hasError())
        throw Exception(QStringLiteral("Malformed XML in part '%1' of the workbook at line %2: %3")
                            .arg(part)
                            .arg(xml.lineNumber())
                            .arg(xml.errorString()));
}

// An attribute by local name whatever its namespace prefix ("r:id" in transitional, strict and prefixed files).
QString attribute(const QXmlStreamReader& xml, const QString& localName)
{
    // The first match wins. A missing attribute gives an empty string, which callers turn into a
    // default: toInt makes it 0 and isTrue makes it false.
    for (const QXmlStreamAttribute& attr : xml.attributes())
        if (attr.name() == localName)
            return attr.value().toString();
    return QString();
}

bool isTrue(const QString& value)
{
    return value == QLatin1String("1") || value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Characters that XML cannot hold are written as _xHHHH_ (ECMA-376 Part 1, 22.9.2.19 ST_Xstring).
QString decodeEscapes(const QString& text)
{
    // Most texts hold no escape, so this cheap test spares them the regular expression.
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    int last = 0;
    // Matches do not overlap, which is what makes an escaped underscore work: in "_x005F_x0041_"
    // the first seven characters become "_", the rest "x0041_" no longer starts with an
    // underscore, and the result is the literal text "_x0041_".
    QRegularExpressionMatchIterator it = escape.globalMatch(text);
    while (it.hasNext())
    {
        const QRegularExpressionMatch match = it.next();
        out += text.midRef(last, match.capturedStart() - last);
        // Each escape yields one UTF-16 code unit, not a whole code point.
        out += QChar(static_cast<ushort>(match.captured(1).toUInt(nullptr, 16)));
        last = match.capturedEnd();
    }
    out += text.midRef(last);
    return out;
}

// The directory keeps its trailing slash: "xl/workbook.xml" gives "xl/". A name without a slash
// gives an empty string, because lastIndexOf returns -1 and left(0) is taken.
QString partDirectory(const QString& part)
{
    return part.left(part.lastIndexOf(QLatin1Char('/')) + 1);
}

// Relative targets start at the directory of the source part: "worksheets/sheet1.xml" in
// "xl/workbook.xml" becomes "xl/worksheets/sheet1.xml". The slash put in front for cleanPath,
// which also resolves "..", is removed again at the end because part names are used without it.
QString resolveTarget(const QString& sourcePart, const QString& target)
{
    QString path = target.startsWith(QLatin1Char('/')) ? target : partDirectory(sourcePart) + target;
    path = QDir::cleanPath(QLatin1Char('/') + path);
    return path.mid(1);
}

// An empty sourcePart stands for the package itself. Otherwise the relationships lie in a "_rels"
// folder beside the part: "xl/workbook.xml" has "xl/_rels/workbook.xml.rels". A part without such
// a file simply has no relationships.
std::vector<Relationship> readRelationships(XlsxArchive& archive, const QString& sourcePart)
{
    const QString relsPart = sourcePart.isEmpty() ? PACKAGE_RELATIONSHIPS
                                                  : partDirectory(sourcePart) + QStringLiteral("_rels/") +
                                                        sourcePart.mid(sourcePart.lastIndexOf(QLatin1Char('/')) + 1) +
                                                        QStringLiteral(".rels");
    std::vector<Relationship> relationships;
    if (!archive.contains(relsPart))
        return relationships;
    QXmlStreamReader xml(archive.read(relsPart));
    while (!xml.atEnd())
    {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Relationship"))
            continue;
        // An external target is not a part of the package, so resolving it to a part name would be
        // meaningless.
        if (attribute(xml, QStringLiteral("TargetMode")) == QLatin1String("External"))
            continue;
        relationships.push_back({attribute(xml, QStringLiteral("Id")), attribute(xml, QStringLiteral("Type")),
                                 resolveTarget(sourcePart, attribute(xml, QStringLiteral("Target")))});
    }
    throwIfXmlError(xml, relsPart);
    return relationships;
}

// The first relationship of the type wins; the fallback is returned when there is none.
QString targetOfType(const std::vector<Relationship>& relationships, const QString& typeSuffix, const QString& fallback)
{
    for (const Relationship& relationship : relationships)
        if (relationship.type.endsWith(typeSuffix))
            return relationship.target;
    return fallback;
}

// What the workbook part settles for the later steps. After readWorkbook sheetPart is never empty,
// while the other two are empty if the workbook has no such part.
struct Workbook
{
    XlsxCalendar calendar = XlsxCalendar::Windows1900;
    QString sheetPart;
    QString stylesPart;
    QString sharedStringsPart;
};

// Finds the sheet to read in two steps: the workbook part gives the relationship ids of its sheets
// in tab order, then the workbook's own relationships turn the chosen id into a part name.
Workbook readWorkbook(XlsxArchive& archive)
{
    const QString workbookPart =
        targetOfType(readRelationships(archive, QString()), OFFICE_DOCUMENT_TYPE, DEFAULT_WORKBOOK);
    Workbook workbook;
    // -1 marks that no view has been seen. The first view without the attribute sets it to 0, the
    // first tab, and later views are then ignored.
    int activeTab = -1;
    QStringList sheetIds;
    QXmlStreamReader xml(archive.read(workbookPart));
    while (!xml.atEnd())
    {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("workbookPr"))
            workbook.calendar =
                isTrue(attribute(xml, QStringLiteral("date1904"))) ? XlsxCalendar::Mac1904 : XlsxCalendar::Windows1900;
        else if (xml.name() == QLatin1String("workbookView") && activeTab < 0)
            activeTab = attribute(xml, QStringLiteral("activeTab")).toInt();
        else if (xml.name() == QLatin1String("sheet"))
            sheetIds.append(attribute(xml, QStringLiteral("id")));
    }
    throwIfXmlError(xml, workbookPart);
    if (sheetIds.isEmpty())
        throw Exception(QStringLiteral("Not an XLSX workbook: it has no sheet"));
    // activeTab is a 0-based position in the sheet list. With three sheets, 2 selects the last one
    // and 3 falls back to the first.
    const QString sheetId = sheetIds.value(activeTab >= 0 && activeTab < sheetIds.size() ? activeTab : 0);

    const std::vector<Relationship> relationships = readRelationships(archive, workbookPart);
    for (const Relationship& relationship : relationships)
        if (relationship.id == sheetId)
            workbook.sheetPart = relationship.target;
    if (workbook.sheetPart.isEmpty())
        throw Exception(QStringLiteral("Not an XLSX workbook: the active sheet '%1' has no part").arg(sheetId));
    workbook.stylesPart = targetOfType(relationships, STYLES_TYPE, QString());
    workbook.sharedStringsPart = targetOfType(relationships, SHARED_STRINGS_TYPE, QString());
    return workbook;
}

// Collects custom format codes and the format id of each cell style. Without a styles part the
// result is empty, and formatOfStyle then answers with the general format.
Styles readStyles(XlsxArchive& archive, const QString& part)
{
    Styles styles;
    if (part.isEmpty() || !archive.contains(part))
        return styles;
    QXmlStreamReader xml(archive.read(part));
    // xf elements also occur in cellStyleXfs, which cells do not index. Counting those would shift
    // the style indices, so only the ones inside cellXfs are taken.
    bool inCellFormats = false;
    while (!xml.atEnd())
    {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs"))
            inCellFormats = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("numFmt"))
        {
            const int id = attribute(xml, QStringLiteral("numFmtId")).toInt();
            // An id in the built-in range is replaced only by a non-empty code; an empty one
            // leaves the built-in format in force.
            if (id >= FIRST_CUSTOM_FORMAT_ID || !attribute(xml, QStringLiteral("formatCode")).isEmpty())
                styles.customFormats[id] = attribute(xml, QStringLiteral("formatCode"));
        }
        else if (xml.name() == QLatin1String("cellXfs"))
            inCellFormats = true;
        else if (xml.name() == QLatin1String("xf") && inCellFormats)
            styles.cellFormatIds.push_back(attribute(xml, QStringLiteral("numFmtId")).toInt());
    }
    throwIfXmlError(xml, part);
    return styles;
}

// The text of a string item (<si> or <is>): its <t> elements in order, phonetic runs (<rPh>) left out.
QString readStringItem(QXmlStreamReader& xml)
{
    // The name is copied because xml.name() changes with each token read. The caller must have the
    // reader on the item's start element, and it is left on the matching end element.
    const QString itemName = xml.name().toString();
    QString text;
    while (!xml.atEnd())
    {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == itemName)
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        // A phonetic run has <t> elements of its own, so its whole subtree is skipped. Rich text
        // runs are not skipped, and their <t> elements are reached as the loop goes on.
        if (xml.name() == QLatin1String("rPh"))
            xml.skipCurrentElement();
        else if (xml.name() == QLatin1String("t"))
            text += xml.readElementText();
    }
    return decodeEscapes(text);
}

// The position in the result is the index stored in cells of type "s", so an item without text
// still adds an empty string.
std::vector<QString> readSharedStrings(XlsxArchive& archive, const QString& part)
{
    std::vector<QString> strings;
    if (part.isEmpty() || !archive.contains(part))
        return strings;
    QXmlStreamReader xml(archive.read(part));
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            strings.push_back(readStringItem(xml));
    throwIfXmlError(xml, part);
    return strings;
}

// Reads the letters as a base-26 number with digits 1 to 26: in "AB12", A gives 1 and B gives 1 *
// 26 + 2 = 28, and the rest is row 12. Throws for a missing part, a range limit exceeded or
// trailing characters.
CellReference parseReference(const QString& reference, const QString& part)
{
    CellReference result;
    int i = 0;
    // Only ASCII letters fit the arithmetic on 'A'. Stopping once the column is past the limit
    // keeps a long run of letters from overflowing the int; the check below then rejects it.
    while (i < reference.size() && reference[i].isLetter() && reference[i].unicode() < 128 &&
           result.column <= MAX_SHEET_COLUMNS)
        result.column = result.column * 26 + (reference[i++].toUpper().unicode() - 'A' + 1);
    bool ok = false;
    result.row = reference.mid(i).toInt(&ok);
    if (!ok || result.column < 1 || result.column > MAX_SHEET_COLUMNS || result.row < 1 || result.row > MAX_SHEET_ROWS)
        throw Exception(
            QStringLiteral("Invalid cell reference '%1' in part '%2' of the workbook").arg(reference, part));
    return result;
}

// Decides type and content from the cell's type attribute; number format and calendar are left for
// the caller to set. The reference serves only the error message.
XlsxCell makeCell(const QString& type, const QString& value, const QString& inlineText, bool hasValue,
                  const std::vector<QString>& sharedStrings, const QString& reference)
{
    XlsxCell cell;
    // Checked before hasValue because inline text comes from <is>, so such a cell normally has no
    // <v>.
    if (type == QLatin1String("inlineStr"))
    {
        cell.type = XlsxCellType::String;
        cell.text = inlineText;
        return cell;
    }
    // A cell that carries only a style stays Empty and shows no text.
    if (!hasValue)
        return cell;
    if (type == QLatin1String("s"))
    {
        bool ok = false;
        const int index = value.trimmed().toInt(&ok);
        if (!ok || index < 0 || index >= static_cast<int>(sharedStrings.size()))
            throw Exception(
                QStringLiteral("Invalid shared string index '%1' in cell %2 of the workbook").arg(value, reference));
        cell.type = XlsxCellType::String;
        // Shared strings, like inline text, were decoded by readStringItem. Decoding again would
        // turn an escaped literal such as "_x0041_" into "A".
        cell.text = sharedStrings[static_cast<size_t>(index)];
    }
    else if (type == QLatin1String("b"))
    {
        cell.type = XlsxCellType::Boolean;
        cell.number = isTrue(value.trimmed()) ? 1 : 0;
    }
    else if (type == QLatin1String("e"))
    {
        cell.type = XlsxCellType::Error;
        cell.text = value;
    }
    else if (type == QLatin1String("str"))
    {
        cell.type = XlsxCellType::String;
        cell.text = decodeEscapes(value);
    }
    else if (type == QLatin1String("d"))
    {
        // ISO 8601 date-times (ECMA-376 Part 1, 18.17.4) become serial numbers formatted as numbers are.
        const QDateTime dateTime = QDateTime::fromString(value.trimmed(), Qt::ISODateWithMs);
        // A value that does not parse as a date-time is kept as a string and shown as stored.
        cell.type = dateTime.isValid() ? XlsxCellType::Number : XlsxCellType::String;
        cell.text = value;
        if (dateTime.isValid())
        {
            const QDate date = dateTime.date();
            const QTime time = dateTime.time();
            cell.number = xlsxNumberFromDateTime(
                {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), time.msec() * 1000},
                XlsxCalendar::Windows1900);
        }
    }
    else
    {
        bool ok = false;
        cell.number = value.trimmed().toDouble(&ok);
        cell.type = ok ? XlsxCellType::Number : XlsxCellType::String;
        cell.text = value;
    }
    return cell;
}

// Streams the sheet once and formats each cell as soon as it is read, so only texts are kept. Row
// and column carry over between elements, since the position attributes may be omitted.
Sheet readSheet(XlsxArchive& archive, const Workbook& workbook, const Styles& styles,
                const std::vector<QString>& sharedStrings)
{
    const QString& part = workbook.sheetPart;
    Sheet sheet;
    QXmlStreamReader xml(archive.read(part));
    int row = 0;
    int column = 0;
    while (!xml.atEnd())
    {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row"))
        {
            const QString number = attribute(xml, QStringLiteral("r"));
            // A row without a number follows the previous one. The "A" in front lets
            // parseReference apply its row checks to a bare number: "7" is read as "A7".
            row = number.isEmpty() ? row + 1 : parseReference(QStringLiteral("A") + number, part).row;
            column = 0;
        }
        else if (xml.name() == QLatin1String("c"))
        {
            const QString reference = attribute(xml, QStringLiteral("r"));
            if (reference.isEmpty())
                ++column;
            else
            {
                const CellReference parsed = parseReference(reference, part);
                // The cell's own reference overrides the row element's number, also for cells
                // without a reference that follow.
                row = parsed.row;
                column = parsed.column;
            }
            // Row is still 0 if a cell without a reference comes before any row element.
            if (row < 1 || column < 1 || column > MAX_SHEET_COLUMNS)
                throw Exception(QStringLiteral("Invalid cell position in part '%1' of the workbook").arg(part));
            // Type and style must be read before the loop below, because the attributes belong to
            // the current start element and are gone after the next token.
            const QString type = attribute(xml, QStringLiteral("t"));
            const int style = attribute(xml, QStringLiteral("s")).toInt();
            QString value;
            QString inlineText;
            bool hasValue = false;
            while (!xml.atEnd())
            {
                const QXmlStreamReader::TokenType token = xml.readNext();
                // Children are consumed whole by the branches below, so this end tag is the cell's
                // own.
                if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c"))
                    break;
                if (token != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == QLatin1String("v"))
                {
                    value = xml.readElementText();
                    hasValue = true;
                }
                else if (xml.name() == QLatin1String("is"))
                    inlineText = readStringItem(xml);
                else
                    xml.skipCurrentElement();
            }
            XlsxCell cell = makeCell(type, value, inlineText, hasValue, sharedStrings,
                                     reference.isEmpty() ? QStringLiteral("#%1").arg(column) : reference);
            // Format and calendar must be set before xlsxCellText, which uses both for numbers.
            cell.numberFormat = styles.formatOfStyle(style);
            cell.calendar = workbook.calendar;
            // Cells without text are stored too and widen the column bounds. A position that
            // occurs twice keeps its last text.
            sheet.cells[row][column] = normalizeLineBreaks(xlsxCellText(cell));
            sheet.firstColumn = std::min(sheet.firstColumn, column);
            sheet.lastColumn = std::max(sheet.lastColumn, column);
        }
        else if (xml.name() == QLatin1String("mergeCell"))
        {
            const QStringList corners = attribute(xml, QStringLiteral("ref")).split(QLatin1Char(':'));
            const CellReference first = parseReference(corners.value(0), part);
            // "B2:D3" gives rows 2 to 3 and columns 2 to 4; a reference without a colon is a range
            // of one cell. Min and max below accept the corners in either order.
            const CellReference last = corners.size() > 1 ? parseReference(corners.value(1), part) : first;
            sheet.merged.push_back({std::min(first.row, last.row), std::min(first.column, last.column),
                                    std::max(first.row, last.row), std::max(first.column, last.column)});
        }
        else if (xml.name() == QLatin1String("sheetData") || xml.name() == QLatin1String("worksheet") ||
                 xml.name() == QLatin1String("mergeCells"))
            continue;
        else
            xml.skipCurrentElement();
    }
    throwIfXmlError(xml, part);
    return sheet;
}

// Makes rows of equal width from the sparse cells, spanning the first to the last used column, so
// leading unused columns disappear.
GridRows sheetRows(const Sheet& sheet)
{
    GridRows kept;
    if (sheet.cells.empty())
        return kept;
    const int width = sheet.lastColumn - sheet.firstColumn + 1;
    // Computed in 64 bits because a full sheet has 1048576 * 16384 = 2^34 cells, too many for a
    // 32-bit int. The check comes before any row is built.
    const long long cells = static_cast<long long>(sheet.cells.size()) * width;
    if (cells > MAX_GRID_CELLS)
        throw Exception(QStringLiteral("The table is too large: %1 rows of %2 columns (at most %3 cells)")
                            .arg(sheet.cells.size())
                            .arg(width)
                            .arg(MAX_GRID_CELLS));
    // Rows absent from the sheet are empty, and empty rows are dropped, so only the stored rows are visited.
    for (const auto& [row, cellsOfRow] : sheet.cells)
    {
        // Narrowing the ranges to this row first keeps the test per column short on sheets with
        // many merged ranges.
        std::vector<const Range*> rangesOfRow;
        for (const Range& range : sheet.merged)
            if (row >= range.firstRow && row <= range.lastRow)
                rangesOfRow.push_back(&range);
        QStringList texts;
        texts.reserve(width);
        bool anyText = false;
        int mergedCount = 0;
        for (int column = sheet.firstColumn; column <= sheet.lastColumn; ++column)
        {
            const auto cell = cellsOfRow.find(column);
            // A gap becomes an empty text, so that positions in the list keep matching columns.
            texts.append(cell != cellsOfRow.end() ? cell->second : QString());
            anyText = anyText || !texts.back().isEmpty();
            for (const Range* range : rangesOfRow)
                if (range->contains(row, column))
                {
                    ++mergedCount;
                    // A column counts once even if ranges overlap, so mergedCount equals width
                    // only when each column is covered.
                    break;
                }
        }
        if (!anyText)
            continue;
        // A merged title above the table does not become its header.
        if (kept.empty() && mergedCount == width)
            continue;
        kept.push_back(std::move(texts));
    }
    return tidyRows(std::move(kept));
}

} // namespace

QString renderXlsxDateTime(const XlsxDateTime& dateTime, const QString& localeTag)
{
    struct SystemFormats
    {
        QString longTime;
        QString longDate;
    };
    // A function-local static is initialised on the first call, and concurrent first calls wait
    // for it.
    static const SystemFormats formats{QLocale::system().timeFormat(QLocale::LongFormat),
                                       QLocale::system().dateFormat(QLocale::LongFormat)};
    // UTC has no daylight saving gaps, so no time of day is shifted or invalid as it could be in a
    // local zone. QTime holds milliseconds, so the division cuts off the rest: 999999 microseconds
    // become 999.
    const QDateTime value(QDate(dateTime.year, dateTime.month, dateTime.day),
                          QTime(dateTime.hour, dateTime.minute, dateTime.second, dateTime.microsecond / 1000), Qt::UTC);
    return QLocale::system().toString(value, localeTag == QLatin1String("F400") ? formats.longTime : formats.longDate);
}

// Expects a cell whose format and calendar are already set. Only numbers go through the format
// code, with renderXlsxDateTime as the hook for the system date and time tags.
QString xlsxCellText(const XlsxCell& cell)
{
    switch (cell.type)
    {
    case XlsxCellType::Number:
        return formatXlsxNumber(cell.numberFormat, cell.number, cell.calendar, renderXlsxDateTime);
    case XlsxCellType::Boolean:
        return cell.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case XlsxCellType::String:
    case XlsxCellType::Error:
        return cell.text;
    case XlsxCellType::Empty:
        break;
    }
    return QString();
}

// The order matters: the workbook names the other parts, and styles and shared strings must be
// complete before the sheet is read. An exception from any step passes through to the caller.
GridRows readXlsx(const QByteArray& bytes)
{
    XlsxArchive archive(bytes);
    const Workbook workbook = readWorkbook(archive);
    const Styles styles = readStyles(archive, workbook.stylesPart);
    const std::vector<QString> sharedStrings = readSharedStrings(archive, workbook.sharedStringsPart);
    return sheetRows(readSheet(archive, workbook, styles, sharedStrings));
}

} // namespace Batch
