// GS1 DataBar Expanded (ISO/IEC 24724): one row carrying the element string of the GS1 items.
#pragma once

#include "barcodeslib/gs1/BaseDataBarExpanded.h"

namespace BarcodesLib
{

class DataBarExpandedGenerator : public BaseDataBarExpanded
{
public:
    DataBarExpandedGenerator();
    static const char* id() { return "databar-expanded"; }
    static const char* name() { return "DataBar Expanded"; }

    /// The bars ({columns x 0.254, bar height}) grown by the text; 0 mm of bars when nothing is encoded.
    Size size(ITextMeasurement* measurement) override;
    /// The text, even when nothing is encoded, then the bars.
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;

protected:
    ZintSetup zintSetup() override;
};

} // namespace BarcodesLib
