/*
 * Derives text sizes from the length of the string alone, without loading a font. Both methods
 * count their calls and give empty text no extent, which also keeps fitToWidth from dividing by
 * zero.
 */
#include "tests/support/FixedTextMeasurement.h"

namespace Testing
{

namespace
{

constexpr double MM_PER_POINT = 25.4 / 72.0;

} // namespace

BarcodesLib::TextMetrics FixedTextMeasurement::fitToWidth(const std::string& text, double width, const std::string&,
                                                          const std::string&, bool)
{
    ++calls;
    if (text.empty())
        return {0, 0, 0, 1, 0};
    // A 10 pt text is 5 pt a character wide; pick the size whose ink is exactly `width`.
    const double naturalWidth = text.size() * 0.5 * 10 * MM_PER_POINT;
    // Width grows in proportion to size: 4 characters at 10 pt are 20 pt or about 7.06 mm, so a
    // width of 14.11 mm gives a factor of 2 and a size of 20 pt.
    const double factor = width / naturalWidth;
    return {width, 0.7 * 10 * factor * MM_PER_POINT, 10 * factor, 1, 0};
}

BarcodesLib::TextMetrics FixedTextMeasurement::measure(const std::string& text, const BarcodesLib::FontSpec& font)
{
    ++calls;
    if (text.empty())
        return {0, 0, 0, 1, 0};
    // A registered text ignores the font altogether.
    if (auto it = m_fixed.find(text); it != m_fixed.end())
        return it->second;
    const double size = font.size * font.scale;
    const double height = 0.7 * size * MM_PER_POINT;
    return {text.size() * 0.5 * size * MM_PER_POINT, height, font.size, font.scale, height};
}

} // namespace Testing
