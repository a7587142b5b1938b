// GS1 DataBar Stacked Omnidirectional (ISO/IEC 24724): the Omnidirectional pattern in two rows with separators.
#pragma once

#include "barcodeslib/BaseSimpleText.h"
#include "barcodeslib/IGenerator.h"
#include "barcodeslib/Mixins.h"

#include <vector>

namespace BarcodesLib
{

class DataBarOmniStackedGenerator : public IGenerator,
                                    public BaseSimpleText,
                                    public Generator1D,
                                    public MainText,
                                    public BarHeight,
                                    public IFix
{
public:
    DataBarOmniStackedGenerator();
    static const char* id() { return "databar-stacked-omnidirectional"; }
    static const char* name() { return "DataBar Stacked Omnidirectional"; }

    /// Both rows and the separators together are the effective bar height; plus the human-readable text.
    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// Checks the stored text, then reports the encoding of its fixed text, so that valid always means drawn.
    int validate() override;

    /// The stored text repaired to a GTIN-14 with its check digit.
    std::string fixedText() override;
    void fix() override { setText(fixedText()); }
    std::string humanReadableText() override { return fixedText(); }

    /// Upper row, three separator rows of one X, lower row (mm); the data rows share what is left of the height.
    std::vector<double> rowHeights() const;

private:
    BarcodeData make();
};

} // namespace BarcodesLib
