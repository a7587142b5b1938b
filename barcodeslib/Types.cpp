/*
 * Compares fonts and text measurements field by field, turns a measurement into a font spec for
 * drawing, and writes the value types to a stream as readable text. The render area printer calls
 * the rectangle printer, so a change to the rectangle format shows in both. Nothing here keeps
 * state.
 */
#include "barcodeslib/Types.h"

namespace BarcodesLib
{

bool FontSpec::operator==(const FontSpec& o) const
{
    // Doubles are compared exactly, so sizes that differ only by rounding make unequal specs. A
    // field added to the struct must be added here too, or it is ignored.
    return family == o.family && style == o.style && size == o.size && underline == o.underline &&
           width == o.width && lineMode == o.lineMode && leading == o.leading && scale == o.scale &&
           measured == o.measured;
}

FontSpec TextMetrics::toFontSpec(const std::string& family, const std::string& style, double boxWidth) const
{
    // Underline, line mode and leading keep the struct's defaults, so leading stays 12 points even
    // when the measured size is 8.
    FontSpec spec;
    spec.family = family;
    spec.style = style;
    spec.size = pointSize;
    // The caller's box width goes in here; the measured width is not carried over.
    spec.width = boxWidth;
    spec.scale = scale;
    spec.measured = true;
    return spec;
}

bool TextMetrics::operator==(const TextMetrics& o) const
{
    return width == o.width && height == o.height && pointSize == o.pointSize && scale == o.scale &&
           baseline == o.baseline;
}

void PrintTo(const Size& v, std::ostream* os)
{
    *os << "Size(" << v.width << ", " << v.height << ")";
}

void PrintTo(const Point& v, std::ostream* os)
{
    *os << "Point(" << v.x << ", " << v.y << ")";
}

void PrintTo(const Rect& v, std::ostream* os)
{
    *os << "Rect(" << v.x << ", " << v.y << ", " << v.width << ", " << v.height << ")";
}

void PrintTo(const RenderArea& v, std::ostream* os)
{
    *os << "RenderArea{barcode=";
    PrintTo(v.barcode, os);
    *os << ", total=";
    PrintTo(v.total, os);
    *os << "}";
}

void PrintTo(const FontSpec& v, std::ostream* os)
{
    *os << "FontSpec{" << v.family << "/" << v.style << " " << v.size << "pt underline=" << v.underline
        << " width=" << v.width << " lineMode=" << v.lineMode << " leading=" << v.leading << " scale=" << v.scale
        << " measured=" << v.measured << "}";
}

void PrintTo(const TextMetrics& v, std::ostream* os)
{
    *os << "TextMetrics{" << v.width << " x " << v.height << ", " << v.pointSize << "pt, scale " << v.scale
        << ", baseline " << v.baseline << "}";
}

void PrintTo(const BarcodeData& v, std::ostream* os)
{
    *os << "BarcodeData{" << v.width << "x" << v.rows << " status " << v.status << " zint " << v.zintCode << "}";
    // A failed encoding has no rows and prints the header line alone.
    for (const auto& row : v.bits)
    {
        *os << "\n  ";
        for (bool b : row)
            *os << (b ? '1' : '0');
    }
}

} // namespace BarcodesLib
