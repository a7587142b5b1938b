// ISBN-13: an EAN-13 symbol with prefix 978 or 979, the hyphenated ISBN above it and a price add-on.
#pragma once

#include "barcodeslib/Capabilities.h"
#include "barcodeslib/ean/EAN13Impl.h"

#include <string>

namespace BarcodesLib
{

class ISBN13Generator : public EAN13Impl, public IPropertiesISBN, public IFix
{
public:
    ISBN13Generator();
    static const char* id() { return "isbn-13"; }
    static const char* name() { return "ISBN-13"; }

    /// Adds the caption above the symbol.
    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// Characters 4, lengths 1 or 3 (9 or 10 digits after the prefix), a wrong check digit 2, then the price.
    int validate() override;
    /// Keeps the digits, takes over a leading 978/979 as the prefix, corrects the check digit; a Custom price
    /// becomes its add-on digits.
    void fix() override;

    std::string fixedMainText() override { return isbnDigits(); }
    std::string fixedAddonText() override;

    std::string prefixList() override;
    int prefix() override { return m_prefix; }
    void setPrefix(int index) override;
    std::string mainText() override { return m_mainText; }
    void setMainText(const std::string& text) override { m_mainText = text; }
    /// Prefix, nine digits and the check digit: always 13 digits.
    std::string isbnDigits() override;
    /// The caption template with the hyphenated ISBN; empty for text type 0.
    std::string textAbove() override;
    std::string formattedIsbn() override;
    std::string priceAddonText() override { return fixedAddonText(); }
    std::string priceTypeList() override;
    int priceType() override { return m_priceType; }
    void setPriceType(int index) override;
    std::string textTypeList() override;
    int textType() override { return m_textType; }
    void setTextType(int index) override;
    std::string formatTypeList() override;
    int formatType() override { return m_formatType; }
    void setFormatType(int index) override;
    std::string price() override { return m_price; }
    void setPrice(const std::string& price) override { m_price = price; }
    /// Price and type from an add-on text; false, and nothing changed, when it is no price add-on.
    bool setPriceFromAddon(const std::string& addon) override;

private:
    std::string prefixText() const;
    std::string normalizedMainText(const std::string& text, bool appendCheckDigit) const;
    /// The width left for symbol and add-on once the first digit's and the mark's boxes are taken off.
    double captionRoom(ITextMeasurement* measurement);
    TextMetrics textAboveMetrics(ITextMeasurement* measurement);

    int m_prefix = 0;
    int m_textType = 2;
    int m_formatType = 0;
    int m_priceType = 1;
    std::string m_mainText = "123456789";
    std::string m_price = "10";
};

} // namespace BarcodesLib
