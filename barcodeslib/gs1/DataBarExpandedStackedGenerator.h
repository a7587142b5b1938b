// GS1 DataBar Expanded Stacked (ISO/IEC 24724): the element string of the GS1 items in rows of segment pairs.
#pragma once

#include "barcodeslib/gs1/BaseDataBarExpanded.h"

#include <vector>

namespace BarcodesLib
{

class DataBarExpandedStackedGenerator : public BaseDataBarExpanded, public IDataBarExpandedStacked
{
public:
    DataBarExpandedStackedGenerator();
    static const char* id() { return "databar-expanded-stacked"; }
    static const char* name() { return "DataBar Expanded Stacked"; }

    /// Data rows of the bar height with three 0.254 mm separator rows between two of them, grown by the text.
    Size size(ITextMeasurement* measurement) override;
    /// Draws nothing at all, not even the text, when nothing is encoded.
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;

    std::string segmentsList() override;
    int segments() override { return m_segments; }
    /// Stored unchecked; 0 lets zint choose, i from 1 to 10 asks for 2i segments per row.
    void setSegments(int index) override { m_segments = index; }

    /// The height of each of `rows` module rows: data rows of the bar height, separator rows of 0.254 mm.
    std::vector<double> rowHeights(int rows);

protected:
    ZintSetup zintSetup() override;

private:
    Size barsSize(const BarcodeData& data);

    int m_segments = 0;
};

} // namespace BarcodesLib
