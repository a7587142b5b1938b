/*
 * Adds free texts to a rendered page and widens the page to hold them. Variables are substituted
 * when a text is added, so setVariable() must come before the addText() that uses it. render()
 * works in two passes: it measures the non-empty texts to settle the area, which happens with a
 * null canvas too, and then draws them at the places found.
 */
#include "barcodeslib/layout/TextAdapter.h"

#include "barcodeslib/Utf8.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace BarcodesLib
{

namespace
{

// Placeholders match case-insensitively in the C locale: only A to Z fold, every other character matches exactly.
char32_t fold(char32_t c)
{
    return (c >= U'A' && c <= U'Z') ? c - U'A' + U'a' : c;
}

bool matchesAt(const std::u32string& text, std::size_t pos, const std::u32string& pattern)
{
    if (pos + pattern.size() > text.size())
        return false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (fold(text[pos + i]) != fold(pattern[i]))
            return false;
    return true;
}

} // namespace

TextAdapter::TextAdapter(std::shared_ptr<IRenderable> inner) : m_inner(std::move(inner))
{
}

void TextAdapter::setVariable(const std::string& name, const std::string& value)
{
    m_variables[name] = value;
}

std::string TextAdapter::replaceVariables(const std::string& text, const std::map<std::string, std::string>& variables)
{
    // Working on code points keeps matching and the length limit independent of how many bytes a
    // character takes in UTF-8.
    std::u32string result = decodeUtf8(text);
    // Names are taken in the map's sorted order, and later passes see earlier values: with a = {b}
    // and b = 1, the text {a} ends as 1, but with a = 1 and b = {a}, the text {b} ends as {a}.
    for (const auto& [name, value] : variables)
    {
        const std::u32string placeholder = U"{" + decodeUtf8(name) + U"}";
        const std::u32string replacement = decodeUtf8(value);
        std::u32string out;
        std::size_t pos = 0;
        while (pos < result.size())
        {
            if (matchesAt(result, pos, placeholder))
            {
                // Values holding placeholders of later names multiply the text with every name; the text is
                // refused before it passes the bound, so memory stays bounded too.
                if (out.size() + replacement.size() + (result.size() - pos - placeholder.size()) > MAX_TEXT_LENGTH)
                    throw std::length_error("Text variables make the text longer than " +
                                            std::to_string(MAX_TEXT_LENGTH) +
                                            " characters (a value may hold further placeholders)");
                // The value goes to out and is not scanned again in this pass, so a value naming
                // its own placeholder does not loop.
                out += replacement;
                pos += placeholder.size();
            }
            else
            {
                out += result[pos++];
            }
        }
        result = std::move(out);
    }
    return encodeUtf8(result);
}

void TextAdapter::addText(std::string text, double x, double y, std::string family, std::string style, double size,
                          bool underline, int alignment, double width, int lineMode, double leading)
{
    TextItem item;
    item.text = replaceVariables(text, m_variables);
    item.family = std::move(family);
    item.style = std::move(style);
    item.x = x;
    item.y = y;
    item.size = size;
    item.underline = underline;
    item.alignment = alignment;
    item.width = width;
    item.lineMode = lineMode;
    item.leading = leading;
    m_items.push_back(std::move(item));
}

void TextAdapter::render(RenderArea& area, IRenderingCanvas* canvas, ITextMeasurement* measurement)
{
    m_inner->render(area, canvas, measurement);

    struct Placed
    {
        // Points into m_items, so the list must not change while render() runs.
        const TextItem* item;
        TextMetrics metrics;
        double left;
        double top;
        double width;
    };
    std::vector<Placed> placed;
    double minX = area.total.x;
    double minY = area.total.y;
    double maxX = area.total.x + area.total.width;
    double maxY = area.total.y + area.total.height;
    for (const auto& item : m_items)
    {
        if (item.text.empty())
            continue;
        FontSpec font;
        font.family = item.family;
        font.style = item.style;
        font.size = item.size;
        font.underline = item.underline;
        font.width = item.width;
        font.lineMode = item.lineMode;
        font.leading = item.leading;
        const TextMetrics m = measurement->measure(item.text, font);
        const double w = std::max(m.width, item.width);
        // x is the left edge, the centre or the right edge of the box, depending on the alignment:
        // with x = 100 and w = 30 the box starts at 100, 85 or 70.
        const double a = item.alignment == 1 ? -w / 2 : (item.alignment == 2 ? -w : 0.0);
        // Item y counts upwards from the origin and names the baseline, while the area's y counts
        // downwards: y = 10 and a baseline 3 below the top give top = -13, which puts the baseline
        // at -10.
        Placed p{&item, m, item.x + a, -(item.y + m.baseline), w};
        minX = std::min(minX, p.left);
        minY = std::min(minY, p.top);
        maxX = std::max(maxX, p.left + w);
        maxY = std::max(maxY, p.top + m.height);
        placed.push_back(p);
    }
    area.total = {minX, minY, maxX - minX, maxY - minY};

    if (!canvas)
        return;
    for (const auto& p : placed)
    {
        FontSpec font;
        font.family = p.item->family;
        font.style = p.item->style;
        // The point size, width and scale settled by measuring are passed on instead of the
        // requested ones, so the canvas gets the values the area was computed from.
        font.size = p.metrics.pointSize;
        font.underline = p.item->underline;
        font.width = p.width;
        font.lineMode = p.item->lineMode;
        font.leading = p.item->leading;
        font.scale = p.metrics.scale;
        font.measured = true;
        canvas->drawText(p.item->text, {p.left, p.top}, font, 1, p.item->alignment);
    }
}

} // namespace BarcodesLib
