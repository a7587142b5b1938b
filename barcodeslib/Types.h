// Value types shared by every part of the symbology library: status codes, geometry, fonts and module matrices.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace BarcodesLib
{

/// Result of IGenerator::validate and the per-item status of GS1 items. Always passed as an int.
enum ErrorCode : int
{
    NoError = 0,
    NotEnoughData = 1,
    InvalidCheckDigit = 2,
    TooMuchData = 3,
    IncorrectSymbols = 4,
    PriceIsInvalid = 5,
    PriceIsTooHigh = 6,
    InvalidCheck = 7,
    InvalidOptions = 8,
    InvalidEncoding = 9,
    InvalidDataFormat = 10,
    UnsupportedAppId = 11,
    InvalidAppId = 12,
    UnbalancedBrackets = 13,
    InvalidPattern = 14,
};

/// Millimetres.
struct Size
{
    double width = 0;
    double height = 0;
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

/// Millimetres, origin top-left, y downward.
struct Point
{
    double x = 0;
    double y = 0;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

/// (x, y) is the top-left corner; millimetres.
struct Rect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const Rect& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

/// In and out of every layout step: the symbol's own rectangle and everything laid out so far.
struct RenderArea
{
    Rect barcode;
    Rect total;
    bool operator==(const RenderArea& o) const { return barcode == o.barcode && total == o.total; }
};

/// How a text is set. `size` in points, `width` in millimetres, `leading` in points.
struct FontSpec
{
    std::string family;
    std::string style;
    double size = 10;
    bool underline = false;
    double width = 0;
    int lineMode = 0;
    double leading = 12;
    double scale = 1;
    bool measured = false;
    bool operator==(const FontSpec& o) const;
};

/// The answer of a text measurement: ink extent in millimetres plus the font parameters that reproduce it.
struct TextMetrics
{
    double width = 0;
    double height = 0;
    double pointSize = 0;
    double scale = 1;
    double baseline = 0;

    /// The spec that draws the measured text exactly `width` x `height`; `boxWidth` in millimetres (0: no box).
    FontSpec toFontSpec(const std::string& family, const std::string& style, double boxWidth) const;
    bool operator==(const TextMetrics& o) const;
};

/// The module matrix of one encoding. A failed encoding has no rows and width 0.
struct BarcodeData
{
    int width = 0;
    int rows = 0;
    int status = 0;
    std::vector<std::vector<bool>> bits;
    /// zint's raw return code of the last encoder call, before warnings 3 and 4 count as success.
    int zintCode = 0;
    bool operator==(const BarcodeData& o) const
    {
        return width == o.width && rows == o.rows && status == o.status && bits == o.bits &&
               zintCode == o.zintCode;
    }
};

void PrintTo(const Size& v, std::ostream* os);
void PrintTo(const Point& v, std::ostream* os);
void PrintTo(const Rect& v, std::ostream* os);
void PrintTo(const RenderArea& v, std::ostream* os);
void PrintTo(const FontSpec& v, std::ostream* os);
void PrintTo(const TextMetrics& v, std::ostream* os);
void PrintTo(const BarcodeData& v, std::ostream* os);

} // namespace BarcodesLib
