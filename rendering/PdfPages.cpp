/*
 * Turns sheets of placed barcodes into one in-memory PDF, rejecting bad input before rendering
 * starts. A single serializer lives through the whole export: each sheet opens a page on it, then
 * each of its barcodes is built as a tree, recorded as commands and drawn there. The bytes are
 * taken only at the end, so an exception on the way yields no result.
 */
#include "rendering/PdfPages.h"

#include "common/Exception.h"
#include "rendering/Export.h"
#include "rendering/Render2Commands.h"
#include "rendering/RenderTree.h"
#include "rendering/SerializerPDF.h"
#include "rendering/Units.h"

namespace Rendering
{

void checkPdfPageSize(const QSizeF& size)
{
    const auto fits = [](double mm) {
        const double pt = mmToPt(mm);
        // Both limits are inclusive; zero, negative and NaN sides fail the comparison too.
        return pt >= MIN_PDF_PAGE_SIDE_PT && pt <= MAX_PDF_PAGE_SIDE_PT;
    };
    if (fits(size.width()) && fits(size.height()))
        return;
    throw Exception(QStringLiteral("Sheet size %1 x %2 mm is outside the PDF page limits (%3 to %4 mm per side)")
                        .arg(size.width(), 0, 'g', 10)
                        .arg(size.height(), 0, 'g', 10)
                        .arg(ptToMm(MIN_PDF_PAGE_SIDE_PT), 0, 'f', 2)
                        .arg(ptToMm(MAX_PDF_PAGE_SIDE_PT), 0, 'g', 10));
}

QByteArray exportPdfPages(const QList<Page>& pages, const GeneratorsFactoryPtr& factory)
{
    if (pages.isEmpty())
        throw Exception(QStringLiteral("List of pages is empty"));
    if (pages.first().placements.isEmpty())
        throw Exception(QStringLiteral("The first page has no barcodes"));
    // Checked up front so that an impossible sheet fails before hundreds of barcodes are rendered.
    for (const Page& page : pages)
        checkPdfPageSize(page.size);

    // Relies on both emptiness checks above, as first() needs a non-empty list.
    SerializerPDF serializer(cmykColors(*pages.first().placements.first().model), true);
    for (const Page& page : pages)
    {
        serializer.beginPage(mmToPt(page.size.width()), mmToPt(page.size.height()));
        for (const PagePlacement& placement : page.placements)
        {
            const auto tree = buildRenderTree(*placement.model, factory);
            const RecordedPicture picture = recordPicture(*tree);
            // The commands' origin is the bottom-left corner of the total area; the sheet's y axis points up.
            const double bottom = page.size.height() - placement.y - picture.area.total.height;
            // For example, a 30 mm high barcode at y = 20 on a 297 mm sheet has bottom = 297 - 20
            // - 30 = 247 mm.
            serializer.draw(picture.commands, mmToPt(placement.x), mmToPt(bottom));
        }
    }
    return serializer.save();
}

} // namespace Rendering
