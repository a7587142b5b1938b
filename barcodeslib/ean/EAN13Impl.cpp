/*
 * Measures and draws an EAN-13 symbol from the digits that subclasses supply. The row is encoded
 * and painted in ranges, with printed digits, an add-on and a margin mark placed around it in
 * module units. size() and draw() compute the same layout separately, so a change to one offset
 * has to be made in both.
 */
#include "barcodeslib/ean/EAN13Impl.h"

#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/ean/EanCommon.h"

#include <algorithm>
#include <zint.h>

namespace BarcodesLib
{

EAN13Impl::EAN13Impl() : BarHeight(0.33, 22.85)
{
    setDefaultTextSize(8.0);
}

double EAN13Impl::guardBarHeight() const
{
    return effectiveBarHeight() + GUARD_EXTENSION;
}

BarcodeData EAN13Impl::make()
{
    std::string digits = fixedMainText();
    if (digits.size() == 13)
        digits.pop_back();
    return encodeUpcEan(BARCODE_EANX, digits);
}

TextMetrics EAN13Impl::mainTextMetrics(ITextMeasurement* measurement)
{
    // Five digits span 32 modules: the six digits of a group fill its 42 modules with some air.
    return digitMetrics(measurement, *this, "56789", 32 * xDimension());
}

TextMetrics EAN13Impl::addonTextMetrics(ITextMeasurement* measurement)
{
    // Builds on the main digit metrics, so an automatically sized add-on follows the size of the
    // main digits.
    return addonDigitMetrics(measurement, *this, mainTextMetrics(measurement));
}

Size EAN13Impl::size(ITextMeasurement* measurement)
{
    const double x = xDimension();
    Size result{EAN13_MODULES * x, guardBarHeight()};
    const BarcodeData addon = encodeEanAddon(fixedAddonText());
    // Status 0 means an add-on was encoded. Gap and add-on width are both in modules: a 5-digit
    // add-on of 47 modules at the default gap gives 95 + 7 + 47 = 149.
    if (addon.status == 0)
        result.width += (m_distanceToAddon + addon.width) * x;
    if (textVisible())
    {
        result.width += OUTSIDE_MODULES * x;
        const double drop = mainTextMetrics(measurement).height + DIGIT_GAP;
        // The guard bars already cover part of the digits' height, so only the excess counts:
        // digits 2.5 mm high need 2.83 mm and add 1.18 mm.
        if (drop >= GUARD_EXTENSION)
            result.height += drop - GUARD_EXTENSION;
    }
    if (lightMarginIndicator())
        result.width += OUTSIDE_MODULES * x;
    return result;
}

void EAN13Impl::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    const double x = xDimension();
    const double barHeight = effectiveBarHeight();
    const double guardHeight = guardBarHeight();
    const bool visible = textVisible();
    const double adjustment = widthAdjustment();
    // The first digit stands in a box left of the bars, which therefore move right when text is
    // shown.
    const double left = origin.x + (visible ? OUTSIDE_MODULES * x : 0);

    // Without digits there is no room to leave, so the data bars become as long as the guards.
    paintModuleRanges(canvas, make(), EAN13_RANGES, left, origin.y, x, visible ? barHeight : guardHeight, guardHeight,
                      adjustment);

    TextMetrics digits;
    if (visible)
    {
        digits = mainTextMetrics(measurement);
        const std::string text = fixedMainText();
        const double y = origin.y + barHeight + DIGIT_GAP;
        const std::string family = textFontFamily();
        const std::string style = textFontStyle();
        canvas->drawText(text.substr(0, 1), {origin.x, y}, digits.toFontSpec(family, style, 9 * x), 1, 0);
        // Six digits of 7 modules fill 42. The left group follows the 3-module guard, the right
        // one starts at 3 + 42 + 5 = 50.
        canvas->drawText(text.substr(1, 6), {left + 3 * x, y}, digits.toFontSpec(family, style, 42 * x), 1, 1);
        canvas->drawText(text.substr(7, 6), {left + 50 * x, y}, digits.toFontSpec(family, style, 42 * x), 1, 1);
    }

    const std::string addonText = fixedAddonText();
    const BarcodeData addon = encodeEanAddon(addonText);
    const bool hasAddon = addon.status == 0;
    TextMetrics addonDigits;
    if (hasAddon)
    {
        addonDigits = addonTextMetrics(measurement);
        paintAddon(canvas, *this, addon, addonText, addonDigits, {left + (EAN13_MODULES + m_distanceToAddon) * x, origin.y},
                   guardHeight, x, adjustment, visible);
    }

    if (lightMarginIndicator())
    {
        const TextMetrics mark = plainTextMetrics(measurement, *this, ">");
        double markX = left + EAN13_MODULES * x;
        if (hasAddon)
            markX += (m_distanceToAddon + addon.width) * x;
        // By default the mark ends level with the guard bars. Beside visible add-on digits it ends
        // level with them, but starts no higher than the symbol's top; with main digits alone it
        // shares their line.
        double offset = guardHeight - mark.height;
        if (visible && hasAddon)
            offset = std::max(addonDigits.height - mark.height, 0.0);
        else if (visible)
            offset = barHeight + DIGIT_GAP;
        canvas->drawText(">", {markX, origin.y + offset},
                         mark.toFontSpec(textFontFamily(), textFontStyle(), OUTSIDE_MODULES * x), 1, 2);
    }
}

} // namespace BarcodesLib
