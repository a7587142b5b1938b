// Text measurement for the symbology library's layout, with Qt font metrics and outlines at a fixed resolution.
#pragma once

#include "barcodeslib/IGenerator.h"

/// Stateless; one instance per rendering call. Safe to use on any thread while a QGuiApplication exists.
class TextMeasurement : public BarcodesLib::ITextMeasurement
{
public:
    /// The size at which the text's ink is `width` millimetres wide, bisected over 1 to 200 points to 0.1 point,
    /// then scaled so that the width is exact. A text still narrower than `width` at 200 points gets the 200-point
    /// metrics scaled up (or, with no ink at all, {0, 0, 0, 1, 0}). An empty text or a non-positive width
    /// measures {0, 0, 0, 1, 0}.
    BarcodesLib::TextMetrics fitToWidth(const std::string& text, double width, const std::string& family,
                                        const std::string& style, bool underline) override;
    /// Ink extent (mm) of the laid-out text. An unmeasured spec (`measured` false) is measured at 0.75 of its
    /// size, the factor between the 96 dpi font resolution and points.
    BarcodesLib::TextMetrics measure(const std::string& text, const BarcodesLib::FontSpec& font) override;
};
