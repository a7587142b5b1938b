// Sheets of placed barcodes written as one multi-page PDF (step and repeat).
#pragma once

#include "model/GeneratorBridge.h"

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <memory>

namespace Model
{
class Main;
}

namespace Rendering
{

/// One barcode on a sheet: (x, y) is the top-left corner of the barcode's total area (texts, margins, border, crop
/// marks, canvas) from the sheet's top-left corner, millimetres, y downwards.
struct PagePlacement
{
    std::shared_ptr<Model::Main> model;
    double x = 0;
    double y = 0;
};

/// One sheet: its size in millimetres (width, height) and its barcodes in drawing order.
struct Page
{
    QSizeF size;
    QList<PagePlacement> placements;
};

/// The sides a PDF page may have: 3 to 14400 points (ISO 32000-1 Annex C.2 gives 14400 as the implementation limit).
constexpr double MIN_PDF_PAGE_SIDE_PT = 3.0;
constexpr double MAX_PDF_PAGE_SIDE_PT = 14400.0;

/// Throws Exception "Sheet size <w> x <h> mm is outside the PDF page limits (1.06 to 5080 mm per side)" when a side
/// (millimetres) is outside the page limits; does nothing otherwise.
void checkPdfPageSize(const QSizeF& size);

/// The PDF of the sheets: every placement is rendered through its own render tree and drawn on its sheet; all
/// placements share the colours and spot names of the first placement of the first page (the drawing commands
/// carry colour slots, not colours). A sheet without placements after the first is an empty page. Throws Exception
/// "List of pages is empty", "The first page has no barcodes", the page-size error of checkPdfPageSize (for any
/// sheet, before anything is rendered), and the exceptions of the generators and the PDF writer; never returns a
/// partial file.
QByteArray exportPdfPages(const QList<Page>& pages, const GeneratorsFactoryPtr& factory);

} // namespace Rendering
