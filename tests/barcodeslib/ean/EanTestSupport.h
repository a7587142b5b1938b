// Test helpers of the EAN/UPC family: a measurement that records fitting requests, and reading symbols back.
#pragma once

#include "barcodeslib/IGenerator.h"
#include "tests/support/PainterCanvas.h"
#include "tests/support/Readers.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Testing
{

/// Every fitted text is 2.5 mm high at 9.5 pt; every measured text is 0.5 mm a character wide and 2 mm high,
/// unless pinned with `pin`. Fitting requests are recorded.
class ProbeMeasurement : public BarcodesLib::ITextMeasurement
{
public:
    struct Fit
    {
        std::string text;
        double width;
    };

    BarcodesLib::TextMetrics fitToWidth(const std::string& text, double width, const std::string&, const std::string&,
                                        bool) override
    {
        fits.push_back({text, width});
        return {width, 2.5, 9.5, 1.1, 0};
    }

    BarcodesLib::TextMetrics measure(const std::string& text, const BarcodesLib::FontSpec& font) override
    {
        measured.push_back(font);
        if (auto it = pinned.find(text); it != pinned.end())
            return it->second;
        return {0.5 * text.size(), 2.0, font.size, font.scale, 2.0};
    }

    void pin(const std::string& text, const BarcodesLib::TextMetrics& metrics) { pinned[text] = metrics; }

    std::vector<Fit> fits;
    std::vector<BarcodesLib::FontSpec> measured;
    std::map<std::string, BarcodesLib::TextMetrics> pinned;
};

/// Renders the generator with 5 mm margins at 12 dots/mm and checks that zbarimg reads `main` and `addon`, also
/// reading the symbologies in `enable` ("upca", "upce") as themselves. zbarimg prints the symbols of one image
/// without a separator in binary mode, so main and add-on may come in either order; their lengths are fixed.
inline ::testing::AssertionResult readsAs(const std::shared_ptr<BarcodesLib::IDrawable>& generator, const QString& main,
                                          const QString& addon, const QStringList& enable = {})
{
    QStringList args{"-Sean2.enable", "-Sean5.enable"};
    for (const QString& symbology : enable)
        args << "-S" + symbology + ".enable";
    const QString read = zbarDecode(renderWithMargins(generator, 12, 5), args).join("");
    if (read == main + addon || read == addon + main)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "zbarimg read \"" << read.toStdString() << "\", expected \""
                                         << main.toStdString() << "\" and \"" << addon.toStdString() << "\"";
}

/// A row of zintDump cut to `count` modules (the padding to whole hexadecimal digits dropped).
inline QString dumpModules(const QString& row, int count)
{
    return row.left(count);
}

} // namespace Testing
