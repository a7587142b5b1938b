// The user's free text blocks around the symbol, with {variable} placeholders replaced when a block is added.
#pragma once

#include "barcodeslib/layout/Adapters.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace BarcodesLib
{

class TextAdapter : public IRenderable
{
public:
    /// One text block. `x` is measured rightward from the inner total's left edge, `y` upward from its top edge
    /// to the bottom of the first line's ink (mm); `size` in points; alignment 0 left, 1 centre, 2 right.
    struct TextItem
    {
        std::string text;
        std::string family;
        std::string style;
        double x = 0;
        double y = 0;
        double size = 0;
        bool underline = false;
        int alignment = 0;
        double width = 0;
        int lineMode = 0;
        double leading = 12;
    };

    explicit TextAdapter(std::shared_ptr<IRenderable> inner);

    /// Affects only items added after the call.
    void setVariable(const std::string& name, const std::string& value);
    /// The longest text, in characters (16 Ki), that replacing the placeholders may make: far more than a label
    /// needs, and little enough to lay out and draw however the values nest.
    static constexpr std::size_t MAX_TEXT_LENGTH = std::size_t(1) << 14;

    /// Replaces the placeholders (case-insensitively) and appends the item. Throws std::range_error("bad
    /// conversion") when the text, a name or a value is not valid UTF-8, and std::length_error when the replaced
    /// text would pass MAX_TEXT_LENGTH; the item is then not added.
    void addText(std::string text, double x, double y, std::string family, std::string style, double size,
                 bool underline, int alignment, double width, int lineMode, double leading);

    const std::vector<TextItem>& items() const { return m_items; }

    void render(RenderArea& area, IRenderingCanvas* canvas, ITextMeasurement* measurement) override;

    /// The placeholder replacement on its own (with the same exceptions).
    static std::string replaceVariables(const std::string& text, const std::map<std::string, std::string>& variables);

private:
    std::shared_ptr<IRenderable> m_inner;
    std::vector<TextItem> m_items;
    std::map<std::string, std::string> m_variables;
};

} // namespace BarcodesLib
