// Step and repeat: slots per sheet, copies grouped or not, columns first, positions and the largest slot.
#include "batch/SheetLayout.h"

#include "model/Main.h"
#include "tests/batch/BatchTestSupport.h"

#include <gtest/gtest.h>

namespace Batch
{
namespace
{

// A placement in a form that can be listed in a table: sheet index, index of the document in the
// input list, and the slot's position in millimetres.
struct Slot
{
    int page;
    int item;
    double x;
    double y;
};

// Documents A, B, C told apart by their identity only.
std::vector<std::shared_ptr<Model::Main>> documents(int count)
{
    std::vector<std::shared_ptr<Model::Main>> list;
    // The models get no generator setup: the slot size is passed in separately and the test looks
    // up models by pointer, so their content does not matter.
    for (int i = 0; i < count; ++i)
        list.push_back(std::make_shared<Model::Main>(QStringLiteral("qr-code")));
    return list;
}

TEST(SheetLayout, Placements)
{
    struct Case
    {
        const char* name;
        int documents;
        SheetSettings sheet;
        QSizeF slot;
        std::vector<Slot> expected;
    };
    // Only the number of copies is set. The 3 columns and 2 rows come from the defaults of
    // SheetSettings, so changing those defaults changes the expected positions below.
    SheetSettings threeByTwo;
    threeByTwo.copies = 4;
    SheetSettings columnsFirst = threeByTwo;
    columnsFirst.columnsFirst = true;
    SheetSettings ungrouped;
    ungrouped.copies = 2;
    ungrouped.groupCopies = false;
    SheetSettings grouped = ungrouped;
    grouped.groupCopies = true;
    // Gap and margin may be negative. With 25 mm slots the step is 25 - 10 = 15 mm, so column 1
    // starts at 15 - 5 = 10. Two slots per sheet push the third document to sheet 1.
    SheetSettings tight;
    tight.columns = 2;
    tight.rows = 1;
    tight.marginLeft = -5;
    tight.marginTop = 0;
    tight.gapH = -10;
    // x = (w + gap-h) * column + margin-left, y = (h + gap-v) * row + margin-top; defaults 20 mm margins and gaps.
    const Case cases[] = {
        {"3 x 2 slots, 2 barcodes, 4 copies grouped: 8 placements on 2 sheets",
         2,
         threeByTwo,
         QSizeF(40, 30),
         {{0, 0, 20, 20},
          {0, 0, 80, 20},
          {0, 0, 140, 20},
          {0, 0, 20, 70},
          {0, 1, 80, 70},
          {0, 1, 140, 70},
          {1, 1, 20, 20},
          {1, 1, 80, 20}}},
        {"columns first: slot 1 is column 0, row 1",
         2,
         columnsFirst,
         QSizeF(40, 30),
         {{0, 0, 20, 20},
          {0, 0, 20, 70},
          {0, 0, 80, 20},
          {0, 0, 80, 70},
          {0, 1, 140, 20},
          {0, 1, 140, 70},
          {1, 1, 20, 20},
          {1, 1, 20, 70}}},
        {"ungrouped copies: A B C A B C",
         3,
         ungrouped,
         QSizeF(10, 10),
         {{0, 0, 20, 20}, {0, 1, 50, 20}, {0, 2, 80, 20}, {0, 0, 20, 50}, {0, 1, 50, 50}, {0, 2, 80, 50}}},
        {"grouped copies: A A B B C C",
         3,
         grouped,
         QSizeF(10, 10),
         {{0, 0, 20, 20}, {0, 0, 50, 20}, {0, 1, 80, 20}, {0, 1, 20, 50}, {0, 2, 50, 50}, {0, 2, 80, 50}}},
        {"negative margin and gap", 3, tight, QSizeF(25, 10), {{0, 0, -5, 0}, {0, 1, 10, 0}, {1, 2, -5, 0}}},
        {"no barcodes, no sheet", 0, threeByTwo, QSizeF(40, 30), {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto docs = documents(c.documents);
        const QList<Rendering::Page> pages = layoutSheets(docs, c.sheet, c.slot);
        std::vector<Slot> actual;
        for (int p = 0; p < pages.size(); ++p)
        {
            // The page keeps the full sheet size even when its slots are only partly used, as on
            // the second sheet of the first case.
            EXPECT_EQ(pages[p].size, QSizeF(c.sheet.sheetWidth, c.sheet.sheetHeight));
            for (const Rendering::PagePlacement& placement : pages[p].placements)
            {
                // A model that is not in the input list gets the index docs.size(), which no
                // expected slot uses, so it shows up as a mismatch.
                const int item = static_cast<int>(std::find(docs.begin(), docs.end(), placement.model) - docs.begin());
                actual.push_back({p, item, placement.x, placement.y});
            }
        }
        // The loop below indexes both lists by the actual size, so a differing count has to stop
        // the test here.
        ASSERT_EQ(actual.size(), c.expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(actual[i].page, c.expected[i].page);
            EXPECT_EQ(actual[i].item, c.expected[i].item);
            EXPECT_DOUBLE_EQ(actual[i].x, c.expected[i].x);
            EXPECT_DOUBLE_EQ(actual[i].y, c.expected[i].y);
        }
    }
}

TEST(SheetLayout, BarcodesLargerThanTheirSlot)
{
    struct Case
    {
        const char* name;
        QSizeF size;
        bool exceeds;
    };
    const QSizeF slot(26.9, 14.94);
    // One side over the limit is enough: 14.94 mm fits in height, yet 32.45 mm is too wide. The
    // tolerance has to absorb 1e-7 mm of measuring noise and still report a label 0.06 mm too
    // tall.
    const Case cases[] = {
        {"the template's own size", slot, false},
        {"smaller both ways", QSizeF(20, 10), false},
        {"wider", QSizeF(32.45, 14.94), true},
        {"taller", QSizeF(26.9, 15), true},
        {"a measurement a millionth of a millimetre beyond", QSizeF(26.9 + 1e-7, 14.94 + 1e-7), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exceedsSlot(c.size, slot), c.exceeds);
    }
    EXPECT_EQ(oversizeWarning("D4", QSizeF(32.45, 14.94), slot),
              " - WARNING: Barcode 'D4' is 32.45 x 14.94 mm, larger than the 26.9 x 14.94 mm labels of the sheet; it "
              "may overlap its neighbours");
}

// Uses one margin for left and top and one gap for both directions. Copies and order keep their
// defaults, since the fit depends on the geometry alone.
SheetSettings sheetOf(double width, double height, int columns, int rows, double margin, double gap)
{
    SheetSettings sheet;
    sheet.sheetWidth = width;
    sheet.sheetHeight = height;
    sheet.columns = columns;
    sheet.rows = rows;
    sheet.marginLeft = margin;
    sheet.marginTop = margin;
    sheet.gapH = gap;
    sheet.gapV = gap;
    return sheet;
}

TEST(SheetLayout, SlotsThatDoNotAllLieOnTheSheetAreRefused)
{
    struct Case
    {
        const char* name;
        SheetSettings sheet;
        QSizeF slot;
        // The columns and rows that would fit, whatever number is set. The default sheet sets 3 x
        // 2, but 4 x 4 fit: the fourth column ends at 20 + 3 x 60 + 40 = 240 mm, and a fifth would
        // end at 300 mm on a 297 mm side.
        SheetFit fit;
        QString message; // empty: the layout is accepted
    };
    // A slot lies on the sheet when margin + (size + gap) x index >= 0 and that plus size <= the side.
    const Case cases[] = {
        {"default landscape A4, 3 x 2 of 40 x 30 mm", SheetSettings(), QSizeF(40, 30), {4, 4}, QString()},
        {"last slot ends on the edge: 20 + 2 x 80 + 5 = 185, 20 + 9 x 25 + 8 x 5 = 285",
         sheetOf(185, 285, 2, 9, 20, 5),
         QSizeF(80, 25),
         {2, 9},
         QString()},
        {"portrait A4, 2 x 11 where 9 rows fit",
         sheetOf(210, 297, 2, 11, 20, 5),
         QSizeF(80, 25),
         {2, 9},
         "Labels of 80 x 25 mm do not fit on the 210 x 297 mm sheet: 2 columns and 11 rows are set, 2 columns and 9 "
         "rows fit with these margins and gaps"},
        {"one column too many",
         sheetOf(210, 297, 3, 2, 20, 5),
         QSizeF(80.456, 25.5),
         {2, 9},
         "Labels of 80.46 x 25.5 mm do not fit on the 210 x 297 mm sheet: 3 columns and 2 rows are set, 2 columns and "
         "9 "
         "rows fit with these margins and gaps"},
        {"negative margin puts the first column off the sheet",
         sheetOf(210, 297, 1, 1, -1, 5),
         QSizeF(50, 50),
         {0, 0},
         "Labels of 50 x 50 mm do not fit on the 210 x 297 mm sheet: 1 columns and 1 rows are set, 0 columns and 0 "
         "rows fit with these margins and gaps"},
        {"label larger than the sheet",
         sheetOf(100, 100, 1, 1, 0, 0),
         QSizeF(120, 20),
         {0, 5},
         "Labels of 120 x 20 mm do not fit on the 100 x 100 mm sheet: 1 columns and 1 rows are set, 0 columns and 5 "
         "rows fit with these margins and gaps"},
        {"overlapping slots count up to 100",
         sheetOf(100, 100, 100, 100, 0, -10),
         QSizeF(10, 10),
         {100, 100},
         QString()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The fit and the message are checked from the same settings, because the message quotes
        // the fit next to the numbers that were set.
        EXPECT_EQ(slotsOnSheet(c.sheet, c.slot), c.fit);
        EXPECT_EQ(sheetOverflowMessage(c.sheet, c.slot), c.message);
    }
}

} // namespace
} // namespace Batch
