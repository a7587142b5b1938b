// XLSX number formats: General, digit placeholders, sections, dates in both calendars and the system date tags.
#include "batch/XlsxNumberFormat.h"

#include <gtest/gtest.h>

namespace Batch
{
namespace
{

// Stands in for the system's date formatting. It returns the tag and the unpadded date parts, so a
// test sees which tag arrived and with what moment, the same on any machine.
QString taggedHook(const XlsxDateTime& dt, const QString& tag)
{
    // Each arg() call fills the lowest marker still left, so the order of the calls has to follow
    // the numbers in the pattern.
    return QStringLiteral("%1:%2-%3-%4 %5:%6:%7")
        .arg(tag)
        .arg(dt.year)
        .arg(dt.month)
        .arg(dt.day)
        .arg(dt.hour)
        .arg(dt.minute)
        .arg(dt.second);
}

TEST(XlsxNumberFormat, GeneralKeepsEveryDigit)
{
    struct Case
    {
        const char* name;
        double value;
        const char* expected;
    };
    // Expected texts as a spreadsheet shows them in a wide enough cell (15 significant digits at most).
    const Case cases[] = {
        {"EAN-13 stays whole", 4006381333931.0, "4006381333931"},
        {"16-digit integer", 1234567890123456.0, "1234567890123456"},
        {"zero", 0.0, "0"},
        {"negative integer", -42.0, "-42"},
        {"binary noise is rounded away", 0.1 + 0.2, "0.3"},
        {"fraction", 12.5, "12.5"},
        {"small number in fixed notation", 0.00001, "0.00001"},
        {"tiny number in exponent notation", 1.5e-12, "1.5E-12"},
        {"huge number in exponent notation", 1.25e20, "1.25E+20"},
        {"largest number with all digits", 99999999999999984.0, "99999999999999984"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatGeneralNumber(c.value), QString::fromUtf8(c.expected));
        // The direct function and the format code "General" have to agree. No hook is needed, as
        // the code has no system date tag.
        EXPECT_EQ(formatXlsxNumber(QStringLiteral("General"), c.value, XlsxCalendar::Windows1900, nullptr),
                  QString::fromUtf8(c.expected));
    }
}

TEST(XlsxNumberFormat, NumberSections)
{
    struct Case
    {
        const char* name;
        const char* code;
        double value;
        const char* expected;
    };
    // Expected texts as a spreadsheet program displays these ECMA-376 Part 1, 18.8.31 format codes.
    const Case cases[] = {
        {"integer", "0", 12.6, "13"},
        {"two decimals", "0.00", 12.5, "12.50"},
        {"decimal rounding after 15 significant digits", "0.00", 1.005, "1.01"},
        {"thousands", "#,##0", 1234567.4, "1,234,567"},
        {"thousands with decimals", "#,##0.00", 1234.5, "1,234.50"},
        {"trailing comma divides by 1000", "#,##0,", 1234567.0, "1,235"},
        {"percent", "0.00%", 0.125, "12.50%"},
        {"scientific", "0.00E+00", 12345.0, "1.23E+04"},
        {"scientific negative exponent", "0.00E+00", 0.00012, "1.20E-04"},
        {"engineering", "##0.0E+0", 12345.0, "12.3E+3"},
        {"leading zeros", "00000", 42.0, "00042"},
        {"phone-style literals between placeholders", "000-000", 123456.0, "123-456"},
        {"hash shows no leading zero", "#.##", 0.5, ".5"},
        {"question marks pad with blanks", "0.0??", 1.5, "1.5  "},
        {"quoted text and escapes", "0.00 \"EUR\"", 3.0, "3.00 EUR"},
        {"currency with locale tag", "[$\xE2\x82\xAC-407] #,##0.00", 5.0, "\xE2\x82\xAC 5.00"},
        {"underscore leaves a blank", "0_)", 5.0, "5 "},
        {"fill character is dropped", "* 0", 5.0, "5"},
        {"negative in one section gets a minus", "0.0", -2.25, "-2.3"},
        {"negative section shows the magnitude", "0.0;(0.0)", -5.0, "(5.0)"},
        {"zero section", "0;-0;\"zero\"", 0.0, "zero"},
        {"colour is ignored", "0;[Red]-0", -7.0, "-7"},
        {"condition picks the section", "[>=100]\"big\";[<0]\"neg\";0", 150.0, "big"},
        {"condition falls through", "[>=100]\"big\";[<0]\"neg\";0", 5.0, "5"},
        {"empty section hides the value", "0;;", -3.0, ""},
        {"fraction", "# ?/?", 1.75, "1 3/4"},
        {"fraction with two-digit denominator", "# ?\?/?\?", 0.3125, "5/16"},
        {"fraction of a whole number", "# ?/?", 2.0, "2"},
        {"fixed denominator", "# ?/8", 1.5, "1 4/8"},
        {"General inside a section", "General;\"minus \"General", -5.5, "minus 5.5"},
        {"text section does not apply to numbers", "0;0;0;@", 4.0, "4"},
        {"number in a text-formatted cell", "@", 4006381333931.0, "4006381333931"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The null hook is enough here: the only bracketed locale tag in the table carries a
        // currency sign, not a system date.
        EXPECT_EQ(formatXlsxNumber(QString::fromUtf8(c.code), c.value, XlsxCalendar::Windows1900, nullptr),
                  QString::fromUtf8(c.expected));
    }
}

TEST(XlsxNumberFormat, DateSections)
{
    // 45366.5732638889 is 2024-03-15 13:45:30 in the 1900 calendar; 43904.5732638889 in the 1904 calendar.
    struct Case
    {
        const char* name;
        const char* code;
        double value;
        XlsxCalendar calendar;
        const char* expected;
    };
    // The part after the point is the time of day: 0.5732638889 x 86400 s is 49530 s, or 13:45:30.
    // The calendars are 1462 days apart, hence 45366 and 43904 for one date. An `m` means minutes
    // after hours or before seconds, otherwise the month. 0.999999 of a day is 86399.9 s and
    // rounds to midnight, so the carry has to reach the hours. The 1900 calendar counts a 29
    // February that did not exist, which makes serial 61 the first of March.
    const Case cases[] = {
        {"built-in 14", "mm-dd-yy", 45366.5732638889, XlsxCalendar::Windows1900, "03-15-24"},
        {"same date in the 1904 calendar", "mm-dd-yy", 43904.5732638889, XlsxCalendar::Mac1904, "03-15-24"},
        {"ISO date and time", "yyyy-mm-dd hh:mm:ss", 45366.5732638889, XlsxCalendar::Windows1900,
         "2024-03-15 13:45:30"},
        {"month and day names", "dddd, d mmmm yyyy", 45366.0, XlsxCalendar::Windows1900, "Friday, 15 March 2024"},
        {"short names", "ddd d-mmm-yy", 45366.0, XlsxCalendar::Windows1900, "Fri 15-Mar-24"},
        {"first letter of the month", "mmmmm", 45366.0, XlsxCalendar::Windows1900, "M"},
        {"minutes after hours, month elsewhere", "m/d h:mm", 45366.5732638889, XlsxCalendar::Windows1900, "3/15 13:45"},
        {"minutes before seconds", "mm:ss", 0.5732638889, XlsxCalendar::Windows1900, "45:30"},
        {"twelve-hour clock", "h:mm AM/PM", 45366.5732638889, XlsxCalendar::Windows1900, "1:45 PM"},
        {"short am/pm keeps its case", "h a/p", 0.25, XlsxCalendar::Windows1900, "6 a"},
        {"elapsed hours", "[h]:mm:ss", 1.5, XlsxCalendar::Windows1900, "36:00:00"},
        {"elapsed minutes", "[mm]:ss", 0.0625, XlsxCalendar::Windows1900, "90:00"},
        {"tenths of a second", "mm:ss.0", 1.0 / 86400 * 12.34, XlsxCalendar::Windows1900, "00:12.3"},
        {"seconds round up into the next day", "h:mm:ss", 0.999999, XlsxCalendar::Windows1900, "0:00:00"},
        {"serial 1 is 1900-01-01", "yyyy-mm-dd", 1.0, XlsxCalendar::Windows1900, "1900-01-01"},
        {"serial 60 is the fictitious 1900-02-29", "yyyy-mm-dd", 60.0, XlsxCalendar::Windows1900, "1900-02-29"},
        {"serial 61 is 1900-03-01", "yyyy-mm-dd", 61.0, XlsxCalendar::Windows1900, "1900-03-01"},
        {"serial 0 of 1904 is 1904-01-01", "yyyy-mm-dd", 0.0, XlsxCalendar::Mac1904, "1904-01-01"},
        {"system long date tag", "[$-F800]dddd\\,\\ mmmm\\ dd\\,\\ yyyy", 45366.5732638889, XlsxCalendar::Windows1900,
         "F800:2024-3-15 13:45:30"},
        {"system long time tag in lower case", "[$-f400]h:mm:ss\\ AM/PM", 45366.5732638889, XlsxCalendar::Windows1900,
         "F400:2024-3-15 13:45:30"},
        {"newer system date tag", "[$-x-sysdate]dddd", 43904.0, XlsxCalendar::Mac1904, "F800:2024-3-15 0:0:0"},
        {"other locale tags format as written", "[$-409]yyyy", 45366.0, XlsxCalendar::Windows1900, "2024"},
        {"negative serial shows the number", "yyyy-mm-dd", -3.0, XlsxCalendar::Windows1900, "-3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The hook is passed in all cases, but its "F800:" or "F400:" prefix is expected just for
        // the system tags. "[$-409]yyyy" has to give plain 2024, and "[$-f400]" and
        // "[$-x-sysdate]" have to arrive as F400 and F800.
        EXPECT_EQ(formatXlsxNumber(QString::fromUtf8(c.code), c.value, c.calendar, taggedHook),
                  QString::fromUtf8(c.expected));
    }
}

TEST(XlsxNumberFormat, SerialNumbersRoundTrip)
{
    // The list holds both sides of the extra leap day and the last second of year 9999, where a
    // day counted wrongly or a rounded second would show.
    const XlsxDateTime moments[] = {
        {1900, 1, 1, 0, 0, 0, 0},  {1900, 2, 28, 12, 0, 0, 0},   {1900, 2, 29, 0, 0, 0, 0},
        {1900, 3, 1, 6, 30, 0, 0}, {2024, 3, 15, 13, 45, 30, 0}, {9999, 12, 31, 23, 59, 59, 0},
    };
    // Both calendars run over the same moments, so dates of 1900 also have to survive in the
    // calendar whose serial 0 is 1904-01-01.
    for (const XlsxCalendar calendar : {XlsxCalendar::Windows1900, XlsxCalendar::Mac1904})
        for (const XlsxDateTime& moment : moments)
        {
            SCOPED_TRACE(QStringLiteral("%1-%2-%3").arg(moment.year).arg(moment.month).arg(moment.day).toStdString());
            // The comparison covers the whole structure and is exact: a time that comes back one
            // second off fails.
            EXPECT_TRUE(xlsxDateTimeFromNumber(xlsxNumberFromDateTime(moment, calendar), calendar, 0) == moment);
        }
    EXPECT_EQ(builtinNumberFormat(14), QStringLiteral("mm-dd-yy"));
    // A built-in number the function does not map to a code of its own falls back to General, as 7
    // does here.
    EXPECT_EQ(builtinNumberFormat(7), QStringLiteral("General"));
}

} // namespace
} // namespace Batch
