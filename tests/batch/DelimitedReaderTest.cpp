// Delimited text: splitting with quotes, parsing, tidying and separator detection.
#include "batch/DelimitedReader.h"

#include "batch/BatchSourceGrid.h"
#include "common/Exception.h"
#include "tests/batch/BatchTestSupport.h"

#include <gtest/gtest.h>

namespace Batch
{

// GoogleTest finds this overload by argument-dependent lookup, so it stands in Batch itself and
// not in the unnamed namespace below. Without it a mismatch would not show whether the flag or the
// text differs.
void PrintTo(const SplitPiece& piece, std::ostream* os)
{
    *os << (piece.quoted ? "quoted " : "plain ") << '"' << piece.text.toStdString() << '"';
}

namespace
{

// Both the text and the quoted flag of each piece are compared. A piece counts as quoted only when
// its quotes enclose all of it, and then the text comes without them: "a,b" gives the quoted piece
// a,b, while "b,c with no closing quote stays plain and keeps its quote.
TEST(DelimitedReader, SplitQuoted)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* separator;
        // Decides more than the blanks: a lone quote is a plain piece with trimming but a quoted
        // one without it, and a carriage return before the line feed survives only without
        // trimming.
        bool trim;
        std::vector<SplitPiece> expected;
    };
    // With a line feed as the separator the same function cuts lines. In the line feed case the
    // first one lies between quotes and is passed over, the second one cuts. The first piece is
    // "a\nb",c with its quotes still in place, because they enclose only its first cell.
    const Case cases[] = {
        {"empty text gives no piece", "", ",", true, {}},
        {"trailing separator gives a last empty piece", "a,b,", ",", true, {{false, "a"}, {false, "b"}, {false, ""}}},
        {"quoted separator stays inside", "\"a,b\",c", ",", true, {{true, "a,b"}, {false, "c"}}},
        {"trim removes outer blanks before quotes", "  \"x\"  , y ", ",", true, {{true, "x"}, {false, "y"}}},
        {"blank piece becomes empty", "a,   ,b", ",", true, {{false, "a"}, {false, ""}, {false, "b"}}},
        {"lone quote is not a quoted piece when trimming", "\"", ",", true, {{false, "\""}}},
        {"lone quote is quoted without trimming", "\"", ",", false, {{true, "\""}}},
        {"line feed inside quotes does not end a line",
         "\"a\nb\",c\nd",
         "\n",
         false,
         {{false, "\"a\nb\",c"}, {false, "d"}}},
        {"carriage return stays without trimming", "a\r\nb", "\n", false, {{false, "a\r"}, {false, "b"}}},
        {"unclosed quote runs to the end", "a,\"b,c", ",", true, {{false, "a"}, {false, "\"b,c"}}},
        {"multi-character separator", "a::b::c", "::", true, {{false, "a"}, {false, "b"}, {false, "c"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitQuoted(QString::fromUtf8(c.text), QString::fromUtf8(c.separator), QLatin1Char('"'), c.trim),
                  c.expected);
    }
}

// Quotes are resolved per cell: doubled quotes shrink to one only in a cell that is itself quoted,
// so "say ""hi""" becomes say "hi" while the same text without outer quotes keeps all four. A line
// break at the end of the text adds no empty row.
TEST(DelimitedReader, ParseDelimitedQuotingAndLineBreaks)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* separator;
        GridRows expected;
    };
    const Case cases[] = {
        {"quoted comma stays one cell", "\"a,b\",c\n1,2", ",", table({{"a,b", "c"}, {"1", "2"}})},
        {"doubled quotes in a quoted cell become single", "\"say \"\"hi\"\"\",x", ",", table({{"say \"hi\"", "x"}})},
        {"unquoted cell keeps doubled quotes", "say \"\"hi\"\",x", ",", table({{"say \"\"hi\"\"", "x"}})},
        {"quoted line feed is a line break in the cell", "\"one\ntwo\",x\ny,z", ",",
         table({{"one\ntwo", "x"}, {"y", "z"}})},
        {"quoted CR LF becomes LF in the cell", "\"one\r\ntwo\",x\r\n", ",", table({{"one\ntwo", "x"}})},
        {"CRLF file reads like LF", "a,b\r\n1,2\r\n", ",", table({{"a", "b"}, {"1", "2"}})},
        {"byte-order mark is not part of the first cell",
         "\xEF\xBB\xBF"
         "data,name\n1,2",
         ",", table({{"data", "name"}, {"1", "2"}})},
        {"tab separator", "a\tb\n1\t2", "\t", table({{"a", "b"}, {"1", "2"}})},
        {"invalid UTF-8 becomes replacement characters", "a\xFF,b", ",", table({{"a\xEF\xBF\xBD", "b"}})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // QByteArray built from a C string ends at the first NUL, so a case with a NUL cannot be
        // written in this table; those cases are read from fixture files in the encoding test
        // below.
        const GridRows rows = parseDelimited(QByteArray(c.text), QString::fromUtf8(c.separator));
        EXPECT_EQ(rows, c.expected) << printRows(rows);
    }
}

// The width of the result is that of the longest row once trailing empty cells are gone. In the
// padding case the rows have 2, 3 and 1 cells, so all are filled up to 3. A leading column goes
// only if it is empty in every row; a single filled cell keeps it, since dropping it would lose
// data.
TEST(DelimitedReader, TidyRows)
{
    struct Case
    {
        const char* name;
        GridRows rows;
        GridRows expected;
    };
    const Case cases[] = {
        {"empty table stays empty", {}, {}},
        {"trailing empty cells and empty rows go", table({{"a", "b", "", ""}, {"", ""}, {"1", "2", ""}}),
         table({{"a", "b"}, {"1", "2"}})},
        // A row longer than the first widens the table: no cell is dropped.
        {"longer row widens the table and pads the others", table({{"a", "b"}, {"1", "2", "3"}, {"x"}}),
         table({{"a", "b", ""}, {"1", "2", "3"}, {"x", "", ""}})},
        {"leading column empty in every row goes", table({{"", "a"}, {"", "b", "c"}}), table({{"a", ""}, {"b", "c"}})},
        {"leading column with one cell stays", table({{"", "a"}, {"x", "b"}}), table({{"", "a"}, {"x", "b"}})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const GridRows rows = tidyRows(c.rows);
        EXPECT_EQ(rows, c.expected) << printRows(rows);
    }
}

TEST(DelimitedReader, TidyRowsRefusesTablesBeyondTheCellLimit)
{
    // One wide row and many short ones would need rows times width padded cells.
    GridRows rows(2001, QStringList{QStringLiteral("x")});
    // The wide row replaces the first one, so the count stays at 2001 rows. Padded to 10001
    // columns they would need 20012001 cells, just above the limit of 20000000, although the input
    // holds only 12001. The check therefore has to use rows times width and not the cells present.
    rows.front() = QStringList();
    for (int i = 0; i < 10001; ++i)
        rows.front().append(QStringLiteral("w"));
    try
    {
        tidyRows(rows);
        // FAIL records the failure and returns from the test, so a missing exception is not
        // mistaken for one by the handler below.
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.message(), QStringLiteral("The table is too large: 2001 rows of 10001 columns (at most 20000000 "
                                              "cells)"));
    }
}

// Only the text is given, so the separator must be found from it, and the expected grids are
// already tidied: empty rows, trailing empty cells and an empty first column are gone.
TEST(DelimitedReader, SeparatorDetection)
{
    struct Case
    {
        const char* name;
        const char* text;
        GridRows expected;
    };
    // Counting over the whole text would not do: in the thousands case there are two semicolons
    // and two commas, but only the semicolon splits the first line. The colon is the weakest
    // candidate. It loses a tie with the comma, and a count alone cannot admit it, since name:code
    // and each of the URLs hold exactly one colon, yet only the former may be split.
    const Case cases[] = {
        {"comma", "a,b\n1,2", table({{"a", "b"}, {"1", "2"}})},
        {"semicolon splits more than comma", "a;b;c\n1;2,5;3", table({{"a", "b", "c"}, {"1", "2,5", "3"}})},
        {"semicolon with thousands in later rows", "name;price\nfoo;1,234,567.00",
         table({{"name", "price"}, {"foo", "1,234,567.00"}})},
        {"tab", "a\tb\tc\n1\t2\t3", table({{"a", "b", "c"}, {"1", "2", "3"}})},
        {"comma wins a tie with the colon", "a:b,c", table({{"a:b", "c"}})},
        {"colon when nothing else splits", "name:code\nx:1", table({{"name", "code"}, {"x", "1"}})},
        {"single line without separator", "4006381333931", table({{"4006381333931"}})},
        // A one-column file of URLs, times or paths is read whole, not cut at its colons.
        {"URLs stay whole", "https://example.com/a\nhttps://example.com/b",
         table({{"https://example.com/a"}, {"https://example.com/b"}})},
        {"times stay whole", "12:30\n13:45:10", table({{"12:30"}, {"13:45:10"}})},
        {"paths stay whole", "C:\\data\\list.csv", table({{"C:\\data\\list.csv"}})},
        {"blank lines and trailing separators add nothing", "a,b,\n\n1,2,\n\n", table({{"a", "b"}, {"1", "2"}})},
        {"first column empty everywhere disappears", ",a,b\n,1,2", table({{"a", "b"}, {"1", "2"}})},
        {"row longer than the first is kept whole", "a,b\n1,2,3", table({{"a", "b", ""}, {"1", "2", "3"}})},
        {"empty text", "", {}},
        {"blank lines only", "  \n\t\n", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const GridRows rows = readDelimited(QByteArray(c.text));
        EXPECT_EQ(rows, c.expected) << printRows(rows);
    }
}

TEST(DelimitedReader, ReadsEveryEncodingAndLineEndOfSpreadsheetPrograms)
{
    // Every fixture holds the same table: a header and three products, one name with a two-byte, one with a
    // three-byte and a four-byte (surrogate pair) character.
    const GridRows products = table({{"data", "name"},
                                     {"4006381333931", "\xC3\x84pfel"},
                                     {"5901234123457", "\xE6\xA2\xA8 \xF0\x9F\x8D\x90"},
                                     {"9780201379624", "Book"}});
    GridRows withReplacement = products;
    // The literal is broken before "fel" because a hex escape takes in all hex digits that follow;
    // joined, the f and e would become part of the last escape.
    withReplacement[1][1] = QString::fromUtf8("\xC3\x84p\xEF\xBF\xBD"
                                              "fel"); // the NUL as U+FFFD
    // Line breaks within a cell are expected as a plain LF, whichever form the file uses, so the
    // cell with a CR LF inside has the same kind of break as the other.
    GridRows withBreaks = products;
    withBreaks[1][1] = QStringLiteral("two\nlines");
    withBreaks[2][1] = QStringLiteral("CR LF\ninside");
    struct Case
    {
        const char* name;
        const char* fixture;
        // Used only for the direct parseDelimited call; readGridFile gets nothing but the path.
        const char* separator;
        GridRows expected;
    };
    const Case cases[] = {
        {"Excel's Unicode Text: UTF-16LE with its mark, tabs, CR LF", "unicode-text-utf16le.txt", "\t", products},
        {"UTF-16BE with its mark", "utf16be.txt", "\t", products},
        {"UTF-32LE with its mark", "utf32le.csv", ",", products},
        {"UTF-32BE with its mark", "utf32be.csv", ",", products},
        {"classic Mac line ends (CR only)", "classic-mac.csv", ",", products},
        {"a lone CR in a CR LF file", "crlf-with-lone-cr.csv", ",", products},
        {"line breaks inside quotes stay in the cell", "quoted-breaks-mac.csv", ",", withBreaks},
        {"a NUL in a CSV cell ends nothing", "nul-in-cell.csv", ",", withReplacement},
        {"a NUL in a TSV cell ends nothing", "nul-in-cell.tsv", "\t", withReplacement},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.fixture);
        // Each fixture is read twice against the same grid. If only this first check fails, the
        // choice of separator or the tidying is at fault; if both fail, look at the decoding or
        // the line ends.
        const GridRows rows = readGridFile(fixturePath(name));
        EXPECT_EQ(rows, c.expected) << printRows(rows);
        const GridRows parsed = parseDelimited(fixture(name), QString::fromUtf8(c.separator));
        EXPECT_EQ(parsed, c.expected) << printRows(parsed);
    }
}

} // namespace
} // namespace Batch
