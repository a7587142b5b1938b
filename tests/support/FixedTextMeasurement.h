// A text measurement with fixed metrics, so that layout tests know every number in advance.
#pragma once

#include "barcodeslib/IGenerator.h"

#include <map>
#include <string>

namespace Testing
{

/// Each character is 0.5 x size points wide and the ink 0.7 x size points high (one line), converted to mm and
/// multiplied by the font scale. Texts registered with `fix` measure as given instead.
class FixedTextMeasurement : public BarcodesLib::ITextMeasurement
{
public:
    BarcodesLib::TextMetrics fitToWidth(const std::string& text, double width, const std::string& family,
                                        const std::string& style, bool underline) override;
    BarcodesLib::TextMetrics measure(const std::string& text, const BarcodesLib::FontSpec& font) override;

    void fix(const std::string& text, const BarcodesLib::TextMetrics& metrics) { m_fixed[text] = metrics; }
    int calls = 0;

private:
    std::map<std::string, BarcodesLib::TextMetrics> m_fixed;
};

} // namespace Testing
