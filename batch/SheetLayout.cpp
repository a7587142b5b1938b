#include "batch/SheetLayout.h"

#include <algorithm>

namespace Batch
{

QSizeF largestSize(const std::vector<QSizeF>& sizes)
{
    if (sizes.empty())
        return QSizeF();
    QSizeF largest(0, 0);
    for (const QSizeF& size : sizes)
        largest = QSizeF(std::max(largest.width(), size.width()), std::max(largest.height(), size.height()));
    return largest;
}

QList<Rendering::Page> layoutSheets(const std::vector<std::shared_ptr<Model::Main>>& prepared,
                                    const SheetSettings& sheet, const QSizeF& slotSize)
{
    QList<Rendering::Page> pages;
    const qint64 count = static_cast<qint64>(prepared.size());
    const qint64 copies = std::max(1, sheet.copies);
    const qint64 columns = std::max(1, sheet.columns);
    const qint64 rows = std::max(1, sheet.rows);
    const qint64 perSheet = columns * rows;
    const qint64 total = count * copies;
    for (qint64 j = 0; j < total; ++j)
    {
        const qint64 slot = j % perSheet;
        if (slot == 0)
            pages.append({QSizeF(sheet.sheetWidth, sheet.sheetHeight), {}});
        const qint64 item = sheet.groupCopies ? j / copies : j % count;
        const qint64 column = sheet.columnsFirst ? slot / rows : slot % columns;
        const qint64 row = sheet.columnsFirst ? slot % rows : slot / columns;
        pages.last().placements.append({prepared[static_cast<size_t>(item)],
                                        (slotSize.width() + sheet.gapH) * column + sheet.marginLeft,
                                        (slotSize.height() + sheet.gapV) * row + sheet.marginTop});
    }
    return pages;
}

} // namespace Batch
