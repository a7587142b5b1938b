// Whether and in which font a generator prints its human-readable text.
#pragma once

#include "barcodeslib/Capabilities.h"

#include <string>

namespace BarcodesLib
{

class BaseHumanReadableText : public IHumanReadableText
{
public:
    bool textVisible() override { return m_visible; }
    void setTextVisible(bool value) override { m_visible = value; }
    bool textAutoSize() override { return m_autoSize; }
    void setTextAutoSize(bool value) override { m_autoSize = value; }
    /// The generator's fixed automatic size while textAutoSize() is true, else the manual size (points).
    double textSize() override { return textAutoSize() ? m_automaticSize : m_size; }
    void setTextSize(double size) override { m_size = size; }
    std::string textFontFamily() override { return m_fontFamily; }
    void setTextFontFamily(const std::string& family) override { m_fontFamily = family; }
    std::string textFontStyle() override { return m_fontStyle; }
    void setTextFontStyle(const std::string& style) override { m_fontStyle = style; }

protected:
    /// For generator constructors: sets both the automatic and the manual size.
    void setDefaultTextSize(double size)
    {
        m_automaticSize = size;
        m_size = size;
    }

private:
    bool m_visible = true;
    bool m_autoSize = true;
    double m_automaticSize = 8.0;
    double m_size = 4.0;
    std::string m_fontFamily = "Tessara_OCRB";
    std::string m_fontStyle = "Regular";
};

} // namespace BarcodesLib
