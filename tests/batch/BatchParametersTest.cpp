// The batch parameter map: defaults of absent keys, clamps, unconvertible values and the naming strategies.
#include "batch/BatchParameters.h"

#include <gtest/gtest.h>
#include <limits>

namespace Batch
{
namespace
{

// Starts from a default-constructed SheetSettings and changes single fields, so an expected value
// names only what differs from the defaults. The parameter is a plain function pointer, so the
// lambdas handed in cannot capture anything.
SheetSettings sheetWith(void (*change)(SheetSettings&))
{
    SheetSettings sheet;
    change(sheet);
    return sheet;
}

// Compares the whole struct, not just the field of the key under test, so a case also notices a
// key that lands in the wrong field.
TEST(BatchParameters, SheetSettingsDefaultsAndClamps)
{
    struct Case
    {
        const char* name;
        QVariantMap params;
        SheetSettings expected;
    };
    // Defaults and limits as the batch wizard stores them: A4 landscape, 3 x 2 slots, 20 mm margins and gaps.
    const Case cases[] = {
        {"absent keys take the defaults", {}, SheetSettings{}},
        {"columns 0 is used as 1", {{"columns", 0}}, sheetWith([](SheetSettings& s) { s.columns = 1; })},
        {"rows above 100 are used as 100", {{"rows", 500}}, sheetWith([](SheetSettings& s) { s.rows = 100; })},
        {"sheet width 5 is used as 10", {{"sheet-width", 5}}, sheetWith([](SheetSettings& s) { s.sheetWidth = 10; })},
        {"sheet height above 10000", {{"sheet-height", 20000.5}}, sheetWith([](SheetSettings& s) {
             s.sheetHeight = 10000;
         })},
        {"margin-left -2000 is used as -1000", {{"margin-left", -2000}}, sheetWith([](SheetSettings& s) {
             s.marginLeft = -1000;
         })},
        {"negative gaps are kept", {{"gap-h", -5.5}, {"gap-v", 0}}, sheetWith([](SheetSettings& s) {
             // Unlike the counts and sheet sides, gaps may lie below zero: -5.5 comes back as it
             // went in, and so does the 0 beside it.
             s.gapH = -5.5;
             s.gapV = 0;
         })},
        {"copies clamped to 10000", {{"step-and-repeat-copies", 99999}}, sheetWith([](SheetSettings& s) {
             s.copies = 10000;
         })},
        {"a text that is no number counts as 0, then clamped",
         {{"columns", "many"}, {"sheet-width", "wide"}},
         sheetWith([](SheetSettings& s) {
             // Both texts convert to 0, which lies below both lower limits: columns is raised to 1
             // and the sheet width to 10.
             s.columns = 1;
             s.sheetWidth = 10;
         })},
        {"numbers given as text", {{"margin-top", "12.5"}, {"rows", "4"}}, sheetWith([](SheetSettings& s) {
             s.marginTop = 12.5;
             s.rows = 4;
         })},
        {"a NaN counts as 0",
         {{"margin-left", std::numeric_limits<double>::quiet_NaN()}},
         sheetWith([](SheetSettings& s) { s.marginLeft = 0; })},
        {"flags", {{"group-copies-together", false}, {"columns-first", true}}, sheetWith([](SheetSettings& s) {
             s.groupCopies = false;
             s.columnsFirst = true;
         })},
        {"a flag that does not convert is false",
         {{"group-copies-together", QVariantList{}}},
         sheetWith([](SheetSettings& s) { s.groupCopies = false; })},
    };
    for (const Case& c : cases)
    {
        // The comparison below reports no more than true or false, so this trace is what names the
        // failing case.
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(readSheetSettings(c.params) == c.expected);
    }
}

// One naming index carries both the strategy and the column. Absent or negative means the data, 1
// means the counter, and from 2 on the column is the index less 2: index 5 gives column 3.
TEST(BatchParameters, RunSettings)
{
    struct Case
    {
        const char* name;
        QVariantMap params;
        NamingStrategy naming;
        // Stays 0 in the cases that name files from the data or the counter.
        int column;
        // 64 bits wide, since one case starts at 3000000000, above the int maximum of 2147483647.
        qint64 from;
        bool firstRowHeader;
        bool separate;
    };
    // The starting number is read whatever the strategy: the case beyond the int range gives no
    // naming index, so it names from the data and still expects its number.
    const Case cases[] = {
        {"defaults", {}, NamingStrategy::Data, 0, 0, true, false},
        {"negative index names from data", {{"output-file-naming-index", -3}}, NamingStrategy::Data, 0, 0, true, false},
        {"counter from 8",
         {{"output-file-naming-index", 1}, {"output-file-naming-index-from", 8}},
         NamingStrategy::Counter,
         0,
         8,
         true,
         false},
        {"counter below 0 counts as 0",
         {{"output-file-naming-index", 1}, {"output-file-naming-index-from", -4}},
         NamingStrategy::Counter,
         0,
         0,
         true,
         false},
        {"counter beyond the int range",
         {{"output-file-naming-index-from", "3000000000"}},
         NamingStrategy::Data,
         0,
         3000000000LL,
         true,
         false},
        {"index 2 is the first column", {{"output-file-naming-index", 2}}, NamingStrategy::Column, 0, 0, true, false},
        {"index 5 is column 3", {{"output-file-naming-index", 5}}, NamingStrategy::Column, 3, 0, true, false},
        {"flags",
         {{"first-row-header", false}, {"make-separate-files", true}},
         NamingStrategy::Data,
         0,
         0,
         false,
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const BatchParameters p = readBatchParameters(c.params);
        EXPECT_EQ(p.naming, c.naming);
        EXPECT_EQ(p.namingColumn, c.column);
        EXPECT_EQ(p.namingFrom, c.from);
        EXPECT_EQ(p.firstRowHeader, c.firstRowHeader);
        EXPECT_EQ(p.makeSeparateFiles, c.separate);
    }
    // Texts and paths come back unchanged. These keys are absent from the table above, so each
    // gets a distinct value here and a mix-up between two of them would show.
    const BatchParameters p = readBatchParameters({{"output-directory", "/tmp/out"},
                                                   {"output-format", "png"},
                                                   {"output-file", "/tmp/out.pdf"},
                                                   {"source-file", "/tmp/a.csv"},
                                                   {"overwrite-existing-files", true}});
    EXPECT_EQ(p.outputDirectory, "/tmp/out");
    EXPECT_EQ(p.outputFormat, "png");
    EXPECT_EQ(p.outputFile, "/tmp/out.pdf");
    EXPECT_EQ(p.sourceFile, "/tmp/a.csv");
    EXPECT_TRUE(p.overwriteExistingFiles);
}

} // namespace
} // namespace Batch
