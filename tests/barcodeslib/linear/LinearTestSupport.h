// Helpers the linear generator tests share: drawn module rows in zint's --dump form and reading symbols back.
#pragma once

#include "barcodeslib/Capabilities.h"
#include "barcodeslib/IGenerator.h"
#include "tests/support/PainterCanvas.h"
#include "tests/support/Readers.h"
#include "tests/support/RecordingCanvas.h"

#include <cmath>
#include <memory>
#include <string>

namespace Testing
{

/// The modules a generator draws, '1' dark, recovered from its rectangles at a uniform module width. The text is
/// hidden so that only bars count; the row is as wide as size() says.
inline std::string drawnModules(BarcodesLib::IGenerator& generator, double moduleWidth)
{
    if (auto* text = dynamic_cast<BarcodesLib::IHumanReadableText*>(&generator))
        text->setTextVisible(false);
    const int width = static_cast<int>(std::lround(generator.size(nullptr).width / moduleWidth));
    std::string modules(width, '0');
    RecordingCanvas canvas;
    generator.draw(&canvas, nullptr, {0, 0});
    for (const auto& r : canvas.rects)
    {
        const long first = std::lround(r.x / moduleWidth);
        const long count = std::lround(r.width / moduleWidth);
        for (long i = first; i < first + count && i < width; ++i)
            modules[i] = '1';
    }
    return modules;
}

/// A module row in the form of zintDump: padded with light modules to a multiple of four.
inline std::string dumpForm(const std::string& modules)
{
    std::string padded = modules;
    padded.resize((modules.size() + 3) / 4 * 4, '0');
    return padded;
}

/// zint's first module row for the data, as zintDump gives it.
inline std::string zintRow(int symbology, const std::string& data, const QStringList& extraArgs = {})
{
    // zintDump passes --esc, so a backslash in the data is written as an escape of its own.
    QByteArray escaped = QByteArray::fromStdString(data);
    escaped.replace("\\", "\\\\");
    const QStringList rows = zintDump(symbology, escaped, extraArgs);
    return rows.isEmpty() ? std::string() : rows.first().toStdString();
}

/// What zbarimg reads from the generator drawn with 5 mm margins at 12 dots per millimetre.
inline std::string zbarRead(const std::shared_ptr<BarcodesLib::IGenerator>& generator)
{
    const QStringList texts = zbarDecode(renderWithMargins(generator));
    return texts.isEmpty() ? std::string("(nothing decoded)") : texts.join('|').toStdString();
}

} // namespace Testing
