// Number formats of XLSX cells (ECMA-376 Part 1, 18.8.30 and 18.8.31): built-in formats, sections, numbers, dates.
#pragma once

#include <QString>
#include <functional>

namespace Batch
{

/// The base date of a workbook's serial numbers (ECMA-376 Part 1, 18.17.4.1).
enum class XlsxCalendar
{
    Windows1900,
    Mac1904
};

/// A date and time taken from a serial number. 1900-02-29 exists, as in the 1900 calendar of spreadsheets.
struct XlsxDateTime
{
    int year = 1900;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int microsecond = 0;

    bool operator==(const XlsxDateTime& other) const;
};

/// Renders a date-time for a section whose locale tag is "F400" (system long time) or "F800" (system long date).
using XlsxDateTimeHook = std::function<QString(const XlsxDateTime& dateTime, const QString& localeTag)>;

/// The format code of a built-in number format id, or "General" for an id without one.
QString builtinNumberFormat(int id);

/// The date-time of a serial number, rounded to the given number of second decimals (0 to 6).
XlsxDateTime xlsxDateTimeFromNumber(double serial, XlsxCalendar calendar, int secondDecimals = 6);

/// The serial number of a date-time, the inverse of xlsxDateTimeFromNumber.
double xlsxNumberFromDateTime(const XlsxDateTime& dateTime, XlsxCalendar calendar);

/// A number in the "General" format: integers with all their digits, other numbers with up to 15 significant
/// digits, exponent notation only for very large or very small magnitudes.
QString formatGeneralNumber(double value);

/// The number formatted by the format code: the section that applies (by sign or condition), digit placeholders,
/// grouping, scaling, percent, exponent, fractions, literals, and date and time codes. A date or time section with
/// the locale tag F400 or F800 is rendered by hook instead.
QString formatXlsxNumber(const QString& formatCode, double value, XlsxCalendar calendar, const XlsxDateTimeHook& hook);

} // namespace Batch
