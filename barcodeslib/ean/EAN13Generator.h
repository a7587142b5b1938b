// EAN-13 (ISO/IEC 15420) with an optional 2- or 5-digit add-on.
#pragma once

#include "barcodeslib/Capabilities.h"
#include "barcodeslib/Mixins.h"
#include "barcodeslib/ean/EAN13Impl.h"

#include <string>

namespace BarcodesLib
{

class EAN13Generator : public EAN13Impl, public MainText, public EanAddonText, public IFix
{
public:
    EAN13Generator();
    static const char* id() { return "ean-13"; }
    static const char* name() { return "EAN-13"; }

    /// The stored text as 12 digits plus the right check digit.
    std::string fixedText() override { return fixedMainText(); }
    std::string fixedMainText() override;
    std::string fixedAddonText() override { return EanAddonText::fixedAddonText(); }

    /// Characters 4, fewer than 12 digits 1, more than 13 digits 3, a wrong 13th digit 2, then the add-on check.
    int validate() override;
    /// 12 digits stay without check digit, 13 get it corrected; the add-on is padded or cut.
    void fix() override;
};

} // namespace BarcodesLib
