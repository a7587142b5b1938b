/*
 * Turns an untyped settings map into typed structures whose sheet numbers lie within fixed limits.
 * Two tables pair each numeric key with the sheet field it fills, its default and its range, and
 * one loop per table does the reading. The batch reader copies the remaining settings, splits the
 * naming index into a strategy and a column, and takes the sheet from the same map. Nothing is
 * shared or kept between calls.
 */
#include "batch/BatchParameters.h"

#include <QtGlobal>
#include <array>

namespace Batch
{

namespace
{

struct RealSetting
{
    // Points at the key instead of copying it, so the table does not depend on the key strings
    // being constructed first.
    const QString* key;
    double SheetSettings::*field;
    double defaultValue;
    double minimum;
    double maximum;
};

struct IntSetting
{
    const QString* key;
    int SheetSettings::*field;
    int defaultValue;
    int minimum;
    int maximum;
};

// Sheet limits of the batch wizard: sheets of 1 cm to 10 m, up to 100 x 100 slots, margins and gaps within one
// metre either way, at most 10000 copies of a barcode.
const std::array<RealSetting, 6> REAL_SETTINGS{{
    {&Keys::SHEET_WIDTH, &SheetSettings::sheetWidth, 297, 10, 10000},
    {&Keys::SHEET_HEIGHT, &SheetSettings::sheetHeight, 210, 10, 10000},
    {&Keys::MARGIN_LEFT, &SheetSettings::marginLeft, 20, -1000, 1000},
    {&Keys::MARGIN_TOP, &SheetSettings::marginTop, 20, -1000, 1000},
    {&Keys::GAP_H, &SheetSettings::gapH, 20, -1000, 1000},
    {&Keys::GAP_V, &SheetSettings::gapV, 20, -1000, 1000},
}};

const std::array<IntSetting, 3> INT_SETTINGS{{
    {&Keys::COLUMNS, &SheetSettings::columns, 3, 1, 100},
    {&Keys::ROWS, &SheetSettings::rows, 2, 1, 100},
    {&Keys::STEP_AND_REPEAT_COPIES, &SheetSettings::copies, 1, 1, 10000},
}};

bool readBool(const QVariantMap& params, const QString& key, bool defaultValue)
{
    // Only an absent key takes the default: a key present with a null value reads as false, even
    // where the default is true.
    const auto it = params.find(key);
    return it == params.end() ? defaultValue : it->toBool();
}

QString readString(const QVariantMap& params, const QString& key)
{
    return params.value(key).toString();
}

} // namespace

bool SheetSettings::operator==(const SheetSettings& o) const
{
    // Exact comparison, field by field; a field added to the struct must be added here too, or
    // differing layouts compare equal.
    return sheetWidth == o.sheetWidth && sheetHeight == o.sheetHeight && columns == o.columns && rows == o.rows &&
           marginLeft == o.marginLeft && marginTop == o.marginTop && gapH == o.gapH && gapV == o.gapV &&
           copies == o.copies && groupCopies == o.groupCopies && columnsFirst == o.columnsFirst;
}

SheetSettings readSheetSettings(const QVariantMap& params)
{
    SheetSettings sheet;
    for (const RealSetting& s : REAL_SETTINGS)
    {
        const auto it = params.find(*s.key);
        const double value = it == params.end() ? s.defaultValue : it->toDouble();
        // qBound would keep a NaN; a value that is no number counts as 0 like any other unconvertible one.
        sheet.*s.field = qIsNaN(value) ? qBound(s.minimum, 0.0, s.maximum) : qBound(s.minimum, value, s.maximum);
    }
    for (const IntSetting& s : INT_SETTINGS)
    {
        const auto it = params.find(*s.key);
        // Columns of 250 become 100, and text such as "abc" converts to 0 and becomes 1, so
        // columns, rows and copies never reach zero.
        sheet.*s.field = it == params.end() ? s.defaultValue : qBound(s.minimum, it->toInt(), s.maximum);
    }
    sheet.groupCopies = readBool(params, Keys::GROUP_COPIES_TOGETHER, true);
    sheet.columnsFirst = readBool(params, Keys::COLUMNS_FIRST, false);
    return sheet;
}

BatchParameters readBatchParameters(const QVariantMap& params)
{
    BatchParameters p;
    p.barcodes = params.value(Keys::BARCODES);
    p.firstRowHeader = readBool(params, Keys::FIRST_ROW_HEADER, true);
    p.makeSeparateFiles = readBool(params, Keys::MAKE_SEPARATE_FILES, false);
    p.overwriteExistingFiles = readBool(params, Keys::OVERWRITE_EXISTING_FILES, false);
    p.sourceFile = readString(params, Keys::SOURCE_FILE);
    p.outputDirectory = readString(params, Keys::OUTPUT_DIRECTORY);
    p.outputFormat = readString(params, Keys::OUTPUT_FORMAT);
    const int naming = params.value(Keys::OUTPUT_FILE_NAMING_INDEX).toInt();
    // An absent index converts to 0 and so selects Data.
    p.naming = naming <= 0 ? NamingStrategy::Data : naming == 1 ? NamingStrategy::Counter : NamingStrategy::Column;
    // Index 5 gives column 3. There is no upper limit here, as the grid is not known;
    // processSeparate compares the column with the grid's column count before using it.
    p.namingColumn = naming >= 2 ? naming - 2 : 0;
    p.namingFrom = qMax<qint64>(0, params.value(Keys::OUTPUT_FILE_NAMING_INDEX_FROM).toLongLong());
    p.outputFile = readString(params, Keys::OUTPUT_FILE);
    p.sheet = readSheetSettings(params);
    return p;
}

} // namespace Batch
