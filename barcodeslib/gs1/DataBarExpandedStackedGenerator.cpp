#include "barcodeslib/gs1/DataBarExpandedStackedGenerator.h"

#include "barcodeslib/ModulePainter.h"

#include <zint.h>

namespace BarcodesLib
{

namespace
{

// Segment pairs per row as zint 2.11 takes them in option_2 (1 to 10); 0 lets zint choose.
constexpr const char* SEGMENTS_LIST =
    "Auto,2 segments,4 segments,6 segments,8 segments,10 segments,12 segments,14 segments,16 segments,"
    "18 segments,20 segments";

// zint returns each gap between two data rows as three separator rows of one X (ISO/IEC 24724 5.3.2).
constexpr int SEPARATOR_ROWS = 3;

} // namespace

DataBarExpandedStackedGenerator::DataBarExpandedStackedGenerator()
{
    setItems({{0, "01", "90614141000015"}, {0, "17", "140704"}, {0, "10", "AB-123"}});
}

BaseDataBarExpanded::ZintSetup DataBarExpandedStackedGenerator::zintSetup()
{
    return {BARCODE_DBAR_EXPSTK, 0, 0, m_segments};
}

std::string DataBarExpandedStackedGenerator::segmentsList()
{
    return SEGMENTS_LIST;
}

std::vector<double> DataBarExpandedStackedGenerator::rowHeights(int rows)
{
    const double h = effectiveBarHeight();
    std::vector<double> heights{h};
    for (int i = 1; i < rows; i += SEPARATOR_ROWS + 1)
    {
        heights.insert(heights.end(), SEPARATOR_ROWS, xDimension());
        heights.push_back(h);
    }
    return heights;
}

Size DataBarExpandedStackedGenerator::barsSize(const BarcodeData& data)
{
    if (data.rows <= 0)
        return {};
    const double h = effectiveBarHeight();
    // k data rows come as 4k - 3 module rows: k bar heights plus three separator rows for each of the k - 1 gaps.
    const int gaps = (data.rows - 1) / (SEPARATOR_ROWS + 1);
    return {data.width * xDimension(), gaps * (h + SEPARATOR_ROWS * xDimension()) + h};
}

Size DataBarExpandedStackedGenerator::size(ITextMeasurement* measurement)
{
    return simpleTextSize(barsSize(make()), measurement);
}

void DataBarExpandedStackedGenerator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    const BarcodeData data = make();
    if (data.rows <= 0)
        return;
    const Point corner = drawSimpleText(canvas, barsSize(data), measurement, origin);
    ModulePainter painter(canvas, xDimension());
    painter.paintBitRows(data.bits, corner.x, corner.y, rowHeights(data.rows), widthAdjustment());
}

} // namespace BarcodesLib
