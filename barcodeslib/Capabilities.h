// The optional features of a generator, each a separate interface found by dynamic_cast from IGenerator.
// Lengths are millimetres, font sizes points. An option list is a comma-joined text, an index and its setter.
#pragma once

#include "barcodeslib/Records.h"

#include <string>
#include <vector>

namespace BarcodesLib
{

/// Bar-width adjustment in millimetres, clamped to [-1, 1].
class IGenerator1D
{
protected:
    ~IGenerator1D() = default;

public:
    virtual double widthAdjustment() = 0;
    virtual void setWidthAdjustment(double value) = 0;
};

/// Two-dimensional symbols: drawn width (mm, unclamped) and automatic setup.
class IGenerator2D
{
protected:
    ~IGenerator2D() = default;

public:
    virtual void setSymbolWidth(double width) = 0;
    virtual double symbolWidth() = 0;
    virtual bool automaticSetup() = 0;
    virtual void setAutomaticSetup(bool value) = 0;
};

/// The data text as stored, and as the generator encodes it.
class IMainText
{
protected:
    ~IMainText() = default;

public:
    virtual std::string text() = 0;
    virtual void setText(const std::string& text) = 0;
    virtual std::string fixedText() = 0;
};

/// Data that may span several lines (two-dimensional symbols).
class IMainTextMultiline : public IMainText
{
protected:
    ~IMainTextMultiline() = default;

public:
};

/// EAN/UPC add-on digits.
class IAddonText
{
protected:
    ~IAddonText() = default;

public:
    virtual std::string addonText() = 0;
    virtual void setAddonText(const std::string& text) = 0;
    virtual std::string fixedAddonText() = 0;
};

/// Font of the EAN/UPC add-on digits.
class IAddon
{
protected:
    ~IAddon() = default;

public:
    virtual bool addonJustify() = 0;
    virtual void setAddonJustify(bool value) = 0;
    virtual bool addonAutoSize() = 0;
    virtual void setAddonAutoSize(bool value) = 0;
    virtual double addonFontSize() = 0;
    virtual void setAddonFontSize(double size) = 0;
    virtual std::string addonFontFamily() = 0;
    virtual void setAddonFontFamily(const std::string& family) = 0;
    virtual std::string addonFontStyle() = 0;
    virtual void setAddonFontStyle(const std::string& style) = 0;
};

/// Gap between the main symbol and the add-on, in modules.
class IDistanceToAddon
{
protected:
    ~IDistanceToAddon() = default;

public:
    virtual int distanceToAddon() = 0;
    virtual void setDistanceToAddon(int modules) = 0;
};

/// Quiet zones marked with "<" and ">".
class ILightMarginIndicator
{
protected:
    ~ILightMarginIndicator() = default;

public:
    virtual bool lightMarginIndicator() = 0;
    virtual void setLightMarginIndicator(bool value) = 0;
};

class ICheckDigit
{
protected:
    ~ICheckDigit() = default;

public:
    virtual bool checkDigit() = 0;
    virtual void setCheckDigit(bool value) = 0;
};

/// Start and stop characters shown in the human-readable text.
class IStartStopCharacters
{
protected:
    ~IStartStopCharacters() = default;

public:
    virtual bool startStopCharacters() = 0;
    virtual void setStartStopCharacters(bool value) = 0;
};

class IFullASCIICharSet
{
protected:
    ~IFullASCIICharSet() = default;

public:
    virtual bool fullASCIICharSet() = 0;
    virtual void setFullASCIICharSet(bool value) = 0;
};

/// Only square Data Matrix sizes.
class ISquareSymbol
{
protected:
    ~ISquareSymbol() = default;

public:
    virtual bool squareSymbol() = 0;
    virtual void setSquareSymbol(bool value) = 0;
};

/// Bar height in millimetres, manual value clamped to [1, 100]; automatic means the symbology's default height.
class IBarHeight
{
protected:
    ~IBarHeight() = default;

public:
    virtual bool automaticBarHeight() = 0;
    virtual void setAutomaticBarHeight(bool value) = 0;
    virtual double barHeight() = 0;
    virtual void setBarHeight(double height) = 0;
};

/// Bearer bar width in millimetres, clamped to [0.01, 10].
class IBorderWidth
{
protected:
    ~IBorderWidth() = default;

public:
    virtual double borderWidth() = 0;
    virtual void setBorderWidth(double width) = 0;
};

class IHumanReadableText
{
protected:
    ~IHumanReadableText() = default;

public:
    virtual bool textVisible() = 0;
    virtual void setTextVisible(bool value) = 0;
    virtual bool textAutoSize() = 0;
    virtual void setTextAutoSize(bool value) = 0;
    virtual double textSize() = 0;
    virtual void setTextSize(double size) = 0;
    virtual std::string textFontFamily() = 0;
    virtual void setTextFontFamily(const std::string& family) = 0;
    virtual std::string textFontStyle() = 0;
    virtual void setTextFontStyle(const std::string& style) = 0;
};

/// Text under or over the bars, and its distance from them (mm).
class ISimpleText
{
protected:
    ~ISimpleText() = default;

public:
    virtual bool textBelow() = 0;
    virtual void setTextBelow(bool value) = 0;
    virtual double textDistance() = 0;
    virtual void setTextDistance(double distance) = 0;
};

/// Repairs the stored data into a form that validate accepts, as far as the symbology allows.
class IFix
{
protected:
    ~IFix() = default;

public:
    virtual void fix() = 0;
};

class IErrorCorrection
{
protected:
    ~IErrorCorrection() = default;

public:
    virtual std::string errorCorrectionList() = 0;
    virtual int errorCorrection() = 0;
    virtual void setErrorCorrection(int index) = 0;
};

class IAdjustSize
{
protected:
    ~IAdjustSize() = default;

public:
    virtual std::string sizeList() = 0;
    virtual int sizeIndex() = 0;
    virtual void setSizeIndex(int index) = 0;
};

class ICols
{
protected:
    ~ICols() = default;

public:
    virtual std::string colsList() = 0;
    virtual int cols() = 0;
    virtual void setCols(int index) = 0;
};

class IRatio
{
protected:
    ~IRatio() = default;

public:
    virtual std::string ratioList() = 0;
    virtual int ratio() = 0;
    virtual void setRatio(int index) = 0;
};

class IBorderType
{
protected:
    ~IBorderType() = default;

public:
    virtual std::string borderTypeList() = 0;
    virtual int borderType() = 0;
    virtual void setBorderType(int index) = 0;
};

class IHumanReadableTextFormat
{
protected:
    ~IHumanReadableTextFormat() = default;

public:
    virtual std::string textFormatList() = 0;
    virtual int textFormat() = 0;
    virtual void setTextFormat(int index) = 0;
};

class INumberSystem
{
protected:
    ~INumberSystem() = default;

public:
    virtual std::string numberSystemList() = 0;
    virtual int numberSystem() = 0;
    virtual void setNumberSystem(int index) = 0;
};

class IDataBarExpandedStacked
{
protected:
    ~IDataBarExpandedStacked() = default;

public:
    virtual std::string segmentsList() = 0;
    virtual int segments() = 0;
    virtual void setSegments(int index) = 0;
};

/// Code 128 code set: 0 Auto, 1 A, 2 B, 3 C. The index comes before the list here.
class ICodeSet
{
protected:
    ~ICodeSet() = default;

public:
    virtual int codeSet() = 0;
    virtual std::string codeSetList() = 0;
    virtual void setCodeSet(int index) = 0;
};

class IQRCodeSpecific
{
protected:
    ~IQRCodeSpecific() = default;

public:
    virtual std::string bitMaskList() = 0;
    virtual int bitMask() = 0;
    /// Clamped to [0, 8].
    virtual void setBitMask(int index) = 0;
    virtual bool reserveEmptySpace() = 0;
    virtual void setReserveEmptySpace(bool value) = 0;
    virtual bool centerEmptySpace() = 0;
    virtual void setCenterEmptySpace(bool value) = 0;
    virtual int reduceEmptySpace() = 0;
    /// A negative value is stored as 0.
    virtual void setReduceEmptySpace(int modules) = 0;
};

/// Codabar start and stop characters; both lists are "ABCD".
class IPrefSuffCharacters
{
protected:
    ~IPrefSuffCharacters() = default;

public:
    virtual std::string startCharacterList() = 0;
    virtual std::string stopCharacterList() = 0;
    virtual int startCharacter() = 0;
    virtual int stopCharacter() = 0;
    virtual void setStartCharacter(int index) = 0;
    virtual void setStopCharacter(int index) = 0;
};

/// The GS1 items of a GS1 generator; setItems recomputes every item's error code.
class IGS1Data
{
protected:
    ~IGS1Data() = default;

public:
    virtual std::vector<GS1Item> items() = 0;
    virtual void setItems(const std::vector<GS1Item>& items) = 0;
    virtual std::string elementStringText() = 0;
};

class IGeneratorVCard
{
protected:
    ~IGeneratorVCard() = default;

public:
    virtual VCardData vCard() = 0;
    virtual void setVCard(const VCardData& data) = 0;
};

class IGeneratorWiFi
{
protected:
    ~IGeneratorWiFi() = default;

public:
    virtual WiFiData wiFi() = 0;
    /// Ignored entirely when the encryption index is outside 0..3.
    virtual void setWiFi(const WiFiData& data) = 0;
    virtual std::string encryptionList() = 0;
};

class IGeneratorEPC
{
protected:
    ~IGeneratorEPC() = default;

public:
    virtual EpcData epc() = 0;
    virtual void setEpc(const EpcData& data) = 0;
};

/// ISBN-13 properties: prefix, main text, caption and price add-on.
class IPropertiesISBN
{
protected:
    ~IPropertiesISBN() = default;

public:
    virtual std::string prefixList() = 0;
    virtual int prefix() = 0;
    virtual void setPrefix(int index) = 0;
    virtual std::string mainText() = 0;
    virtual void setMainText(const std::string& text) = 0;
    virtual std::string isbnDigits() = 0;
    virtual std::string textAbove() = 0;
    virtual std::string formattedIsbn() = 0;
    virtual std::string priceAddonText() = 0;
    virtual std::string priceTypeList() = 0;
    virtual int priceType() = 0;
    virtual void setPriceType(int index) = 0;
    virtual std::string textTypeList() = 0;
    virtual int textType() = 0;
    virtual void setTextType(int index) = 0;
    virtual std::string formatTypeList() = 0;
    virtual int formatType() = 0;
    virtual void setFormatType(int index) = 0;
    virtual std::string price() = 0;
    virtual void setPrice(const std::string& price) = 0;
    virtual bool setPriceFromAddon(const std::string& addon) = 0;
};

} // namespace BarcodesLib
