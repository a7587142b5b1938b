// Step and repeat: where the barcodes of a single-PDF batch run go on the sheets.
#pragma once

#include "batch/BatchParameters.h"
#include "rendering/PdfPages.h"

#include <QList>
#include <QSizeF>
#include <memory>
#include <vector>

namespace Batch
{

/// The slot size that holds every one of the sizes without overlap: the largest width and the largest height
/// (millimetres); an empty size for no sizes.
QSizeF largestSize(const std::vector<QSizeF>& sizes);

/// The sheets of `prepared` with sheet.copies copies each: the copies of one barcode follow each other when
/// grouped (A A B B), else the whole list repeats (A B A B); slots fill row by row, or column by column with
/// columnsFirst; a new sheet starts when one is full. Slot (column, row) has its top-left corner at
/// ((w + gapH) x column + marginLeft, (h + gapV) x row + marginTop), (w, h) = slotSize. No sheet for no barcodes.
QList<Rendering::Page> layoutSheets(const std::vector<std::shared_ptr<Model::Main>>& prepared,
                                    const SheetSettings& sheet, const QSizeF& slotSize);

} // namespace Batch
