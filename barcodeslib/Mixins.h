// Small classes that implement the common capability interfaces once, for the generators that derive from them.
#pragma once

#include "barcodeslib/Capabilities.h"
#include "barcodeslib/Types.h"

#include <string>

namespace BarcodesLib
{

/// The data text. fixedText() is each generator's own.
class MainText : public IMainText
{
public:
    std::string text() override { return m_text; }
    void setText(const std::string& text) override { m_text = text; }

private:
    std::string m_text;
};

/// Bar-width adjustment in millimetres.
class Generator1D : public IGenerator1D
{
public:
    double widthAdjustment() override { return m_widthAdjustment; }
    void setWidthAdjustment(double value) override;

private:
    double m_widthAdjustment = 0;
};

/// X-dimension and bar height (mm); automatic means the symbology's fixed default height.
class BarHeight : public IBarHeight
{
public:
    BarHeight(double xDimension, double defaultBarHeight);

    bool automaticBarHeight() override { return m_automaticBarHeight; }
    void setAutomaticBarHeight(bool value) override { m_automaticBarHeight = value; }
    double barHeight() override { return m_barHeight; }
    void setBarHeight(double height) override;

    double xDimension() const { return m_xDimension; }
    double effectiveBarHeight() const { return m_automaticBarHeight ? m_defaultBarHeight : m_barHeight; }

private:
    double m_xDimension;
    double m_defaultBarHeight;
    bool m_automaticBarHeight = true;
    double m_barHeight;
};

class LightMarginIndicator : public ILightMarginIndicator
{
public:
    bool lightMarginIndicator() override { return m_lightMarginIndicator; }
    void setLightMarginIndicator(bool value) override { m_lightMarginIndicator = value; }

private:
    bool m_lightMarginIndicator = false;
};

/// Font of the EAN/UPC add-on digits.
class Addon : public IAddon
{
public:
    bool addonJustify() override { return m_justify; }
    void setAddonJustify(bool value) override { m_justify = value; }
    bool addonAutoSize() override { return m_autoSize; }
    void setAddonAutoSize(bool value) override { m_autoSize = value; }
    double addonFontSize() override { return m_fontSize; }
    void setAddonFontSize(double size) override { m_fontSize = size; }
    std::string addonFontFamily() override { return m_fontFamily; }
    void setAddonFontFamily(const std::string& family) override { m_fontFamily = family; }
    std::string addonFontStyle() override { return m_fontStyle; }
    void setAddonFontStyle(const std::string& style) override { m_fontStyle = style; }

private:
    double m_fontSize = 7.0;
    bool m_autoSize = true;
    bool m_justify = false;
    std::string m_fontFamily = "Tessara_OCRB";
    std::string m_fontStyle = "Regular";
};

/// The EAN/UPC add-on digits.
class EanAddonText : public IAddonText
{
public:
    std::string addonText() override { return m_addonText; }
    void setAddonText(const std::string& text) override { m_addonText = text; }
    /// The digits padded or cut to an empty, two-digit or five-digit add-on.
    std::string fixedAddonText() override;
    /// Checks the stored text as entered: foreign characters 4, lengths 1, 3, 4 give 1, above 5 gives 3.
    int checkAddonText() const;

private:
    std::string m_addonText;
};

} // namespace BarcodesLib
