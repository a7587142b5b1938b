// XLSX workbooks: fixtures made by scripts/make-xlsx-fixtures.py (checked by openpyxl when made), limits and errors.
#include "batch/XlsxReader.h"

#include "batch/XlsxArchive.h"
#include "common/Exception.h"
#include "tests/batch/BatchTestSupport.h"

#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>

namespace Batch
{
namespace
{

// The element lists no types, and sheets built with it are still read, so the reader does not
// depend on the declared content types.
const QByteArray CONTENT_TYPES = "<?xml version=\"1.0\"?><Types/>";
// The sheet is found in two steps: `r:id` names the relationship rId1, and the relationships part
// maps that id to a target. The id has to match in both constants.
const QByteArray WORKBOOK = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                            "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
// The target is relative to the folder of the workbook part, so it leads to
// "xl/worksheets/sheet1.xml", the name used in workbookWithSheet() and in the error texts.
const QByteArray WORKBOOK_RELS =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/></Relationships>";

// A workbook of one sheet without styles or shared strings, built in memory.
QByteArray workbookWithSheet(const QByteArray& sheet)
{
    return makeZip({{QStringLiteral("[Content_Types].xml"), CONTENT_TYPES},
                    {QStringLiteral("xl/workbook.xml"), WORKBOOK},
                    {QStringLiteral("xl/_rels/workbook.xml.rels"), WORKBOOK_RELS},
                    {QStringLiteral("xl/worksheets/sheet1.xml"), sheet}});
}

TEST(XlsxReader, Fixtures)
{
    // UTC has no daylight saving changes, so no clock time is shifted or skipped when the moment
    // is formatted.
    const QDateTime moment(QDate(2024, 3, 15), QTime(13, 45, 30), Qt::UTC);
    // The system tags F800 and F400 show the system locale's long date and long time.
    const QString longDate = QLocale::system().toString(moment, QLocale::system().dateFormat(QLocale::LongFormat));
    const QString longTime = QLocale::system().toString(moment, QLocale::system().timeFormat(QLocale::LongFormat));
    // Shared by the fixtures of both calendars: their serial numbers differ, but the displayed
    // texts have to be the same.
    const QStringList dateRow = {"x",        "03-15-24", "2024-03-15 13:45:30", longDate, longTime, "15-Mar-24",
                                 "36:00:00", "1:45 PM"};
    const QStringList dateHeader = {"data", "short", "iso", "longdate", "longtime", "named", "elapsed", "clock"};
    struct Case
    {
        const char* name;
        const char* file;
        GridRows expected;
    };
    // The cell values are those the fixture script writes; openpyxl reads the same values and formats.
    const Case cases[] = {
        {"strings, numbers, booleans, errors and formats", "basic.xlsx",
         table({{"Data", "Name", "Price", "Flag"},
                {"4006381333931", "Red Apple", "12.50", "TRUE"},
                {"5901234123457", "Line 1\nLine 2", "1,235", "FALSE"},
                {"ABC-1", "0.3", "12.50%", "#N/A"},
                {"1,234,567.00 EUR", "(5.0)", "3.14E+00", "1 3/4"}})},
        {"dates in the 1900 calendar", "dates.xlsx", {dateHeader, dateRow}},
        {"the same dates in the 1904 calendar", "dates1904.xlsx", {dateHeader, dateRow}},
        {"merged title row dropped, merged data kept", "merged.xlsx",
         table({{"Data", "Name", "Qty"}, {"4006381333931", "Pencil", "12"}, {"5901234123457", "Merged", ""}})},
        {"active sheet is the second", "active.xlsx", table({{"data"}, {"right sheet"}})},
        {"sparse cells keep their columns", "sparse.xlsx",
         table({{"", "", "c3", "", ""}, {"", "", "", "", "e7"}, {"a9", "b9", "", "", ""}})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const GridRows rows = readXlsx(fixture(QString::fromUtf8(c.file)));
        // On a mismatch printRows() adds the rows as they were read, which makes a shifted column
        // easy to spot.
        EXPECT_EQ(rows, c.expected) << printRows(rows);
    }
}

TEST(XlsxReader, WorkbookErrors)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    // The last column of a sheet is XFD, number 16384, so XFE is the first one out of range. Index
    // 3 points into a shared string table this workbook does not have. The malformed case quotes
    // the message of Qt's XML reader, so the wording of that library is part of the expectation.
    const Case cases[] = {
        {"not a ZIP archive", "data,name\n1,2\n", "Not an XLSX workbook: the file is not a ZIP archive"},
        {"ZIP without a workbook", makeZip({{QStringLiteral("readme.txt"), "hello"}}),
         "Not an XLSX workbook: part 'xl/workbook.xml' is missing"},
        {"malformed sheet XML", workbookWithSheet("<worksheet><sheetData><row>"),
         "Malformed XML in part 'xl/worksheets/sheet1.xml' of the workbook at line 1: Premature end of document."},
        {"cell reference past the last column",
         workbookWithSheet("<worksheet><sheetData><row r=\"1\"><c r=\"XFE1\">"
                           "<v>1</v></c></row></sheetData></worksheet>"),
         "Invalid cell reference 'XFE1' in part 'xl/worksheets/sheet1.xml' of the workbook"},
        {"shared string that does not exist",
         workbookWithSheet("<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row></sheetData>"
                           "</worksheet>"),
         "Invalid shared string index '3' in cell A1 of the workbook"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            readXlsx(c.bytes);
            // ADD_FAILURE() records the problem and goes on, so one input accepted by mistake does
            // not hide the results of the cases after it.
            ADD_FAILURE() << "no exception";
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
}

TEST(XlsxReader, PartsBeyondTheCapFailWithoutInflatingThem)
{
    // A ZIP bomb: 80 MiB of one character deflate to about 80 KB.
    const QByteArray bomb = workbookWithSheet(QByteArray(80 * 1024 * 1024, ' '));
    // Confirms that the archive itself is under 1 MiB, so the refusal below can only be due to the
    // uncompressed size.
    ASSERT_LT(bomb.size(), 1024 * 1024);
    try
    {
        readXlsx(bomb);
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.message(), QStringLiteral("Part 'xl/worksheets/sheet1.xml' of the workbook is larger than "
                                              "67108864 bytes when uncompressed"));
    }

    // Tests the edge of the cap: 1000 bytes are refused at 999 and accepted at 1000. Opening the
    // archive has to succeed in both cases; the size error comes from read().
    XlsxArchive archive(makeZip({{QStringLiteral("a.xml"), QByteArray(1000, 'a')}}), 999);
    EXPECT_THROW(archive.read(QStringLiteral("a.xml")), Exception);
    XlsxArchive roomy(makeZip({{QStringLiteral("a.xml"), QByteArray(1000, 'a')}}), 1000);
    // Part names are matched without regard to case and with an optional leading slash, so
    // "/A.XML" finds "a.xml".
    EXPECT_EQ(roomy.read(QStringLiteral("/A.XML")).size(), 1000);
}

TEST(XlsxReader, CellsWithoutReferencesAndInlineRichText)
{
    // Without `r` attributes, cells take the next free column and rows follow one another. The two
    // text runs are joined, and the blank before "b" has to survive, giving "a b". "_x005F_" is
    // the escape for an underscore, so "x_x005F_y" reads as "x_y". The second row has two cells
    // and is padded to three.
    const GridRows rows = readXlsx(
        workbookWithSheet("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                          "<row><c t=\"inlineStr\"><is><r><t>a</t></r><r><t xml:space=\"preserve\"> b</t></r></is></c>"
                          "<c><v>4006381333931</v></c><c t=\"b\"><v>1</v></c></row>"
                          "<row><c t=\"d\"><v>2024-03-15T13:45:30</v></c><c t=\"str\"><v>x_x005F_y</v></c></row>"
                          "</sheetData></worksheet>"));
    // t="d" without a style formats as General: the serial number of the date (ECMA-376 Part 1, 18.17.4).
    EXPECT_EQ(rows, table({{"a b", "4006381333931", "TRUE"}, {"45366.5732638889", "x_y", ""}})) << printRows(rows);
}

} // namespace
} // namespace Batch
