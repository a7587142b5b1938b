// Step and repeat: where the barcodes of a single-PDF batch run go on the sheets.
#pragma once

#include "batch/BatchParameters.h"
#include "rendering/PdfPages.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

namespace Batch
{

/// Whether a barcode of `size` is wider or taller than a slot of `slotSize` (millimetres), beyond the rounding of
/// measured sizes.
bool exceedsSlot(const QSizeF& size, const QSizeF& slotSize);

/// The result line of a row whose barcode exceeds its slot: it is placed all the same and may overlap its
/// neighbours. Names the row by its label and both sizes.
QString oversizeWarning(const QString& label, const QSizeF& size, const QSizeF& slotSize);

/// The slots counted from the first column and from the first row that lie wholly on the sheet.
struct SheetFit
{
    int columns = 0;
    int rows = 0;

    bool operator==(const SheetFit& o) const { return columns == o.columns && rows == o.rows; }
};

/// How many columns and rows of slots of `slotSize` (millimetres) lie on the sheet at its margins and gaps, each at
/// most the largest count a sheet may ask for (100).
SheetFit slotsOnSheet(const SheetSettings& sheet, const QSizeF& slotSize);

/// Empty when every slot of the sheet's columns x rows lies on the sheet; otherwise the message that refuses the
/// layout, saying how many columns and rows fit. A batch run checks this before any row; a form of the sheet
/// settings shows it as its error line.
QString sheetOverflowMessage(const SheetSettings& sheet, const QSizeF& slotSize);

/// Throws Exception with sheetOverflowMessage when the slots do not all lie on the sheet.
void checkSlotsOnSheet(const SheetSettings& sheet, const QSizeF& slotSize);

/// The sheets of `prepared` with sheet.copies copies each: the copies of one barcode follow each other when
/// grouped (A A B B), else the whole list repeats (A B A B); slots fill row by row, or column by column with
/// columnsFirst; a new sheet starts when one is full. Slot (column, row) has its top-left corner at
/// ((w + gapH) x column + marginLeft, (h + gapV) x row + marginTop), (w, h) = slotSize. No sheet for no barcodes.
QList<Rendering::Page> layoutSheets(const std::vector<std::shared_ptr<Model::Main>>& prepared,
                                    const SheetSettings& sheet, const QSizeF& slotSize);

} // namespace Batch
