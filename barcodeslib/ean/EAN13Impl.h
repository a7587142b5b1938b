// The EAN-13 symbol with lengthened guard bars, its digits, an optional add-on and the light-margin mark.
#pragma once

#include "barcodeslib/BaseHumanReadableText.h"
#include "barcodeslib/Capabilities.h"
#include "barcodeslib/IGenerator.h"
#include "barcodeslib/Mixins.h"

#include <string>

namespace BarcodesLib
{

/// Base of the generators that print an EAN-13 symbol (ISO/IEC 15420). Subclasses supply the 13 printed digits,
/// the add-on digits and the validation.
class EAN13Impl : public IGenerator,
                  public BaseHumanReadableText,
                  public Generator1D,
                  public BarHeight,
                  public LightMarginIndicator,
                  public IDistanceToAddon,
                  public Addon
{
public:
    EAN13Impl();

    /// Millimetres: 95 modules, plus 9 for the first digit, the add-on with its gap and 9 for the mark.
    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;

    int distanceToAddon() override { return m_distanceToAddon; }
    void setDistanceToAddon(int modules) override { m_distanceToAddon = modules; }

    /// Exactly 13 decimal digits, check digit included, as printed.
    virtual std::string fixedMainText() = 0;
    /// The add-on digits as printed; empty for no add-on.
    virtual std::string fixedAddonText() = 0;

protected:
    /// The 95-module row of fixedMainText().
    BarcodeData make();
    /// Guard bars reach 1.65 mm below the data bars.
    double guardBarHeight() const;
    TextMetrics mainTextMetrics(ITextMeasurement* measurement);
    TextMetrics addonTextMetrics(ITextMeasurement* measurement);

private:
    int m_distanceToAddon = 7;
};

} // namespace BarcodesLib
