#include "batch/SheetLayout.h"

#include "common/Exception.h"

#include <QLocale>
#include <algorithm>

namespace Batch
{

namespace
{

// The most columns or rows a sheet may ask for.
constexpr int MAX_SLOTS = 100;

// Sizes are computed from fonts and module counts: a slot that ends a millionth of a millimetre past the sheet's
// edge still lies on it.
constexpr double EDGE_TOLERANCE = 1e-6;

// Slots of `size` starting at `margin`, `size + gap` apart, that lie wholly within [0, side]: counted from the first
// and ending at the first one that does not.
int slotsWithin(double margin, double size, double gap, double side)
{
    int count = 0;
    while (count < MAX_SLOTS)
    {
        const double start = margin + (size + gap) * count;
        if (start < -EDGE_TOLERANCE || start + size > side + EDGE_TOLERANCE)
            break;
        ++count;
    }
    return count;
}

// Millimetres for a message: at most two decimals, no trailing zeros.
QString millimetres(double value)
{
    QString text = QLocale::c().toString(value, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

bool exceedsSlot(const QSizeF& size, const QSizeF& slotSize)
{
    return size.width() > slotSize.width() + EDGE_TOLERANCE || size.height() > slotSize.height() + EDGE_TOLERANCE;
}

QString oversizeWarning(const QString& label, const QSizeF& size, const QSizeF& slotSize)
{
    return QStringLiteral(" - WARNING: Barcode '%1' is %2 x %3 mm, larger than the %4 x %5 mm labels of the sheet; it "
                          "may overlap its neighbours")
        .arg(label, millimetres(size.width()), millimetres(size.height()), millimetres(slotSize.width()),
             millimetres(slotSize.height()));
}

SheetFit slotsOnSheet(const SheetSettings& sheet, const QSizeF& slotSize)
{
    return {slotsWithin(sheet.marginLeft, slotSize.width(), sheet.gapH, sheet.sheetWidth),
            slotsWithin(sheet.marginTop, slotSize.height(), sheet.gapV, sheet.sheetHeight)};
}

QString sheetOverflowMessage(const SheetSettings& sheet, const QSizeF& slotSize)
{
    const SheetFit fit = slotsOnSheet(sheet, slotSize);
    const int columns = std::max(1, sheet.columns);
    const int rows = std::max(1, sheet.rows);
    if (columns <= fit.columns && rows <= fit.rows)
        return QString();
    return QStringLiteral("Labels of %1 x %2 mm do not fit on the %3 x %4 mm sheet: %5 columns and %6 rows are set, "
                          "%7 columns and %8 rows fit with these margins and gaps")
        .arg(millimetres(slotSize.width()), millimetres(slotSize.height()), millimetres(sheet.sheetWidth),
             millimetres(sheet.sheetHeight))
        .arg(columns)
        .arg(rows)
        .arg(fit.columns)
        .arg(fit.rows);
}

void checkSlotsOnSheet(const SheetSettings& sheet, const QSizeF& slotSize)
{
    const QString message = sheetOverflowMessage(sheet, slotSize);
    if (!message.isEmpty())
        throw Exception(message);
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
