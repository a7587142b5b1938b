// What DataBar Expanded and DataBar Expanded Stacked share: GS1 items, encoding through zint and the text.
#pragma once

#include "barcodeslib/BaseSimpleText.h"
#include "barcodeslib/Mixins.h"
#include "barcodeslib/gs1/BaseGS1Data.h"

namespace BarcodesLib
{

class BaseDataBarExpanded : public BaseGS1Data, public BaseSimpleText, public Generator1D, public BarHeight
{
public:
    int encodeStatus() override;
    /// The element string, such as (01)90614141000015(17)140704(10)AB-123.
    std::string humanReadableText() override { return elementStringText(); }

protected:
    /// The symbol settings that differ between the two symbologies.
    struct ZintSetup
    {
        int symbology = 0;
        int whitespaceWidth = 0;
        int borderWidth = 0;
        int option2 = 0;
    };

    BaseDataBarExpanded();
    virtual ZintSetup zintSetup() = 0;
    /// One encoding of the element string; an empty one gives status 6 without calling zint.
    BarcodeData make();
};

} // namespace BarcodesLib
