/*
 * Turns the bytes of an old barcode file into a flat map of texts and copies those texts into a
 * document that already has the elements of its symbology. The constructor parses the bytes and
 * refuses input that yields no root tag name; setup then compares the symbology and hands the map
 * to one helper per group of elements. The helpers read through LegacyValues, which converts a
 * text to the type its target takes and supplies a default for a missing key. The resolution has
 * to be written before the sizes, because the width adjustment is converted with it.
 */
#include "model/LegacyBarcode.h"

#include "common/Exception.h"
#include "model/Main.h"
#include "model/SavedBarcode.h"
#include "model/Setters.h"
#include "model/elements/Addon.h"
#include "model/elements/BarHeight.h"
#include "model/elements/BoolProperty.h"
#include "model/elements/Color.h"
#include "model/elements/DistanceToAddon.h"
#include "model/elements/GS1.h"
#include "model/elements/Generator1D.h"
#include "model/elements/Generator2D.h"
#include "model/elements/HumanReadableText.h"
#include "model/elements/ISBN.h"
#include "model/elements/ListProperty.h"
#include "model/elements/Marks.h"
#include "model/elements/StringProperty.h"
#include "model/elements/TextBlocks.h"
#include "model/elements/VCard.h"
#include "model/elements/WiFi.h"

#include <QColor>
#include <QStringList>
#include <QXmlStreamReader>
#include <array>
#include <cmath>

using Model::Main;
namespace Elements = Model::Elements;

namespace
{

// Written by the parser and read back by the constructor; it shares one map with the names of the
// child tags.
const QString ID_KEY = QStringLiteral("id");
const QString VALUE_ATTRIBUTE = QStringLiteral("value");

// Legacy colour components are integers on the scale 0 to 255.
constexpr int COMPONENT_MAX = 255;

// Text block limits, as the text block list clamps them.
constexpr Model::Limits<double> BLOCK_FONT_SIZE{1.0, 1000.0};
constexpr Model::Limits<double> BLOCK_OFFSET{-10000.0, 10000.0};

// The values of a legacy file, each read as its target needs. An absent key gives the default.
class LegacyValues
{
public:
    // Keeps a reference and copies nothing, so the map has to outlive this object. The uses below
    // wrap a member or a parameter, never a temporary.
    explicit LegacyValues(const QVariantMap& values) : m_values(values) {}

    bool has(const char* key) const { return m_values.contains(QLatin1String(key)); }
    bool has(const QString& key) const { return m_values.contains(key); }
    QString text(const QString& key, const QString& fallback = QString()) const
    {
        // The fallback stands in for a missing key. A key that is present with an empty value
        // gives the empty text, which the numeric readers turn into 0 and not into their fallback.
        return has(key) ? m_values.value(key).toString() : fallback;
    }
    QString text(const char* key, const QString& fallback = QString()) const
    {
        // Converting the key to QString picks the other overload, so both key types share one
        // lookup.
        return text(QString::fromLatin1(key), fallback);
    }
    /// False for an empty text, "0" or "false" in any case, else true (QVariant's text-to-bool rule).
    bool truth(const char* key, bool fallback) const { return has(key) ? QVariant(text(key)).toBool() : fallback; }
    /// A decimal number with a full stop; text that is no number gives 0.
    double number(const QString& key, double fallback) const
    {
        if (!has(key))
        {
            return fallback;
        }
        const double value = text(key).toDouble();
        return std::isnan(value) ? 0.0 : value;
    }
    double number(const char* key, double fallback) const { return number(QString::fromLatin1(key), fallback); }
    /// A base-10 integer; text that is no integer ("300.5" among them) gives 0.
    int integer(const char* key, int fallback) const { return has(key) ? text(key).toInt() : fallback; }

private:
    const QVariantMap& m_values;
};

void setupMarks(Elements::Marks& marks, const LegacyValues& values)
{
    marks.set_border(values.truth("borderAdapter", false), true);
    marks.set_borderWidth(values.number("border", 0.1), true);
    marks.set_margins(values.truth("marginAdapter", true), true);
    marks.set_leftMargin(values.number("marginLeft", 2.0), true);
    marks.set_topMargin(values.number("marginTop", 2.0), true);
    marks.set_rightMargin(values.number("marginRight", 2.0), true);
    marks.set_bottomMargin(values.number("marginBottom", 2.0), true);
    marks.set_cropMarks(values.truth("cropmarksAdapter", false), true);
    marks.set_cropMarkOffset(values.number("cropmarksOffset", 1.0), true);
    marks.set_cropMarkWidth(values.number("cropmarksWidth", 0.1), true);
    marks.set_cropMarkLength(values.number("cropmarksLength", 20.0), true);
}

// Blocks are numbered from 0 without gaps: the first missing text ends the list.
void setupTextBlocks(Elements::TextBlocks& texts, const LegacyValues& values)
{
    // There is no upper bound; the loop ends because the map is finite. With texts 0, 1 and 3
    // present, blocks 0 and 1 are loaded and 3 is not reached. Nothing here empties the list
    // first, so it has to start empty.
    for (int i = 0;; ++i)
    {
        const QString textKey = QStringLiteral("textblock_text_%1").arg(i);
        if (!values.has(textKey))
        {
            return;
        }
        Elements::TextBlocks::Text block;
        block.text = values.text(textKey);
        block.fontFamily = values.text(QStringLiteral("textblock_newfont_%1").arg(i));
        // A missing size reads as 0 and is raised to the lower limit 1.0. Missing offsets stay 0,
        // which lies within their limits.
        block.fontSize =
            Model::clampUpperFirst(values.number(QStringLiteral("textblock_size_%1").arg(i), 0.0), BLOCK_FONT_SIZE);
        // The key with "pos" carries the horizontal offset and the one with "offset" the vertical
        // one, so the keys cannot be matched to the fields by their wording.
        block.offsetH =
            Model::clampUpperFirst(values.number(QStringLiteral("textblock_pos_%1").arg(i), 0.0), BLOCK_OFFSET);
        block.offsetV =
            Model::clampUpperFirst(values.number(QStringLiteral("textblock_offset_%1").arg(i), 0.0), BLOCK_OFFSET);
        texts.appendLoaded(block);
    }
}

void setupVCard(Elements::VCard& vcard, const QString& json)
{
    // The value is a JSON object packed into one text. A member it lacks yields an empty string,
    // which is still written, so the fields set here are overwritten rather than kept. The
    // numbered address members 1, 2 and 3 are street, city and region.
    const QVariantMap card = mapFromJson(json.toUtf8());
    const auto field = [&card](const char* member) { return card.value(QLatin1String(member)).toString(); };
    vcard.set_prefix(field("PREFIX"), true);
    vcard.set_firstName(field("FIRST"), true);
    vcard.set_lastName(field("LAST"), true);
    vcard.set_org(field("ORG"), true);
    vcard.set_title(field("TITLE"), true);
    vcard.set_email(field("EMAIL"), true);
    vcard.set_url(field("URL"), true);
    vcard.set_workPhone(field("PHONE_WORK"), true);
    vcard.set_workStreetAddress(field("ADDR_WORK_1"), true);
    vcard.set_workCity(field("ADDR_WORK_2"), true);
    vcard.set_workRegion(field("ADDR_WORK_3"), true);
    vcard.set_homePhone(field("PHONE_HOME"), true);
    vcard.set_homeStreetAddress(field("ADDR_HOME_1"), true);
    vcard.set_homeCity(field("ADDR_HOME_2"), true);
    vcard.set_homeRegion(field("ADDR_HOME_3"), true);
}

// Setup tests for "isbnPrice" alone before calling this: the other numbers then fall back to 0 and
// the texts to empty. The main text comes from the same "mainText" key that setupTexts uses for
// the plain text elements.
void setupIsbn(Elements::ISBN& isbn, const LegacyValues& values)
{
    isbn.set_prefix(values.integer("isbnPrefix", 0), true);
    isbn.set_priceType(values.integer("isbnPrice", 0), true);
    isbn.set_textType(values.integer("isbnText", 0), true);
    isbn.set_formatType(values.integer("isbnFormat", 0), true);
    isbn.set_mainText(values.text("mainText"), true);
    isbn.set_price(values.text("addonPrice"), true);
}

// The digit grouping of a dashed main text as the format list names it: "31234-5678-90" (National Drug Code
// with its leading "3", check digit optional) gives "4-4-2".
QString dashPattern(const QString& mainText)
{
    QString text = mainText.trimmed();
    // Counted on a copy, because remove works in place and the dashes are still needed for the
    // split.
    const int digits = QString(text).remove(QLatin1Char('-')).size();
    if (digits != 11 && digits != 12)
    {
        return QString();
    }
    if (digits == 12)
    {
        // Twelve means that a check digit stands at the end. With it gone both forms continue
        // alike: "31234-5678-906" becomes "31234-5678-90".
        text.chop(1);
    }
    // Shortens the first group by the leading digit, leaving "1234-5678-90", whose pieces have 4,
    // 4 and 2 characters.
    text.remove(0, 1);
    QStringList lengths;
    for (const QString& piece : text.split(QLatin1Char('-')))
    {
        lengths.append(QString::number(piece.size()));
    }
    return lengths.join(QLatin1Char('-'));
}

void setupDashFormat(Elements::ListProperty& format, const LegacyValues& values)
{
    int index = 0;
    if (values.truth("displayDashes", false))
    {
        const QString pattern = dashPattern(values.text("mainText"));
        // indexOf gives -1 for a pattern the list does not hold, and max turns that into 0. Dashes
        // switched off, a text of another length and an unknown grouping thus end at the same
        // entry 0.
        index = pattern.isEmpty() ? 0 : std::max(0, format.list().indexOf(pattern));
    }
    format.set_index(index, true);
}

// Legacy switches and the document's flag element each sets.
struct LegacySwitch
{
    const char* key;
    // Pointers to member functions carry no default arguments, so a call through this one has to
    // pass the create flag itself.
    std::shared_ptr<Elements::BoolProperty> (Main::*element)(bool);
};

// The loop in setupSwitchesAndOptions treats the rows alike, so a further flag needs a row here
// and no code. The array size must follow the row count: too small does not compile, too large
// adds rows of null pointers that the loop would call through.
constexpr std::array<LegacySwitch, 4> SWITCHES{{
    {"lightMarginIndicator", &Main::get_lightMarginIndicator},
    {"rectangularSymbols", &Main::get_squareSymbol},
    {"startStopCharacters", &Main::get_startStopCharacters},
    {"checkSymbol", &Main::get_checkDigit},
}};

// Legacy option indexes and the document's list element each selects.
struct LegacyOption
{
    const char* key;
    std::shared_ptr<Elements::ListProperty> (Main::*element)(bool);
};

constexpr std::array<LegacyOption, 10> OPTIONS{{
    {"errorCorrection", &Main::get_errorCorrection},
    {"adjustSizeTo", &Main::get_adjustSize},
    {"borderType", &Main::get_borderType},
    {"rowWidthSegment", &Main::get_rowWidth},
    {"dataColumns", &Main::get_dataColumns},
    {"multipleFormatDigits", &Main::get_humanReadableTextFormat},
    {"startSymbol", &Main::get_startSymbol},
    {"stopSymbol", &Main::get_stopSymbol},
    {"ratio", &Main::get_ratio},
    {"code128Type", &Main::get_codeSet},
}};

void setupSizes(Main& model, const LegacyValues& values)
{
    if (auto generator1D = model.get_generator1D())
    {
        // The adjustment was kept in printer dots.
        const double dots = values.integer("widthAdjustment", 0);
        // Dots divided by dots per inch give inches, and 25.4 turns those into millimetres: 12
        // dots at 300 dpi give 12 / 300 * 25.4 = 1.016. The document must already have the file's
        // resolution. An unreadable one reads as 0, but set_dpi raises that to 5, so it does not
        // become a zero divisor.
        generator1D->set_widthAdjustment(dots / model.dpi() * 25.4, true);
        model.set_scale(values.number("scale", 1.0), true);
    }
    if (auto generator2D = model.get_generator2D())
    {
        generator2D->set_symbolWidth(values.number("qrSize", 42.0), true);
        generator2D->set_automaticSetup(values.truth("autoResizing", true), true);
    }
}

void setupTexts(Main& model, const LegacyValues& values)
{
    // A missing key leaves the elements alone here, unlike in setupSizes, where a default is
    // written. The same text goes to the single-line and the multi-line element, whichever the
    // model has.
    if (values.has("mainText"))
    {
        if (auto mainText = model.get_mainText())
        {
            mainText->set_text(values.text("mainText"), true);
        }
        if (auto multiline = model.get_mainTextMultiline())
        {
            multiline->set_text(values.text("mainText"), true);
        }
    }
    auto addonText = model.get_addonText();
    if (values.has("addonText") && addonText)
    {
        addonText->set_text(values.text("addonText"), true);
    }
    auto addon = model.get_addon();
    if (values.has("justifyAddon") && addon)
    {
        addon->set_justify(values.truth("justifyAddon", false), true);
    }
}

// Setup calls this when the visibility key is present. The other three are then written even if
// the file lacks them: automatic size on, size 10, empty font family.
void setupHumanReadableText(Elements::HumanReadableText& text, const LegacyValues& values)
{
    text.set_visible(values.truth("humanReadableText", true), true);
    text.set_autoSize(values.truth("humanReadableTextAutoSize", true), true);
    text.set_size(values.number("humanReadableTextSize", 10.0), true);
    text.set_fontFamily(values.text("newFontFamily"), true);
}

void setupSwitchesAndOptions(Main& model, const LegacyValues& values)
{
    for (const auto& entry : SWITCHES)
    {
        // Passing false looks the element up without creating it, so a key for which the model has
        // no element is dropped.
        auto element = (model.*entry.element)(false);
        if (values.has(entry.key) && element)
        {
            element->set_enabled(values.truth(entry.key, false), true);
        }
    }
    auto distance = model.get_distanceToAddon();
    if (values.has("distanceMainSymbol") && distance)
    {
        distance->set_distance(values.integer("distanceMainSymbol", 0), true);
    }
    auto format = model.get_humanReadableTextFormat();
    if (values.has("displayDashes") && format)
    {
        setupDashFormat(*format, values);
    }
    auto fullAscii = model.get_fullAscii();
    if (values.has("fullASCIICharSet") && fullAscii)
    {
        fullAscii->set_enabled(values.truth("fullASCIICharSet", false), true);
    }
    auto barHeight = model.get_barHeight();
    if (values.has("autoHeight") && barHeight)
    {
        // One key opens both writes: "barHeight" without "autoHeight" is not read, and
        // "autoHeight" without "barHeight" writes 22.85.
        barHeight->set_automaticBarHeight(values.truth("autoHeight", true), true);
        barHeight->set_barHeight(values.number("barHeight", 22.85), true);
    }
    // Has to be weighed against the dash format above: "multipleFormatDigits" selects in the same
    // list, so with both keys in a file this later write stands.
    for (const auto& entry : OPTIONS)
    {
        auto element = (model.*entry.element)(false);
        if (values.has(entry.key) && element)
        {
            element->set_index(values.integer(entry.key, 0), true);
        }
    }
}

} // namespace

QVariantMap parseLegacyXml(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    QVariantMap map;
    // The root is at depth 1 and its children at 2. Deeper tags fail both tests but are still
    // counted, so that their end tags balance. A self-closing tag reports a start and an end as
    // well.
    int depth = 0;
    // A parse error ends the loop too, because atEnd turns true then.
    while (!xml.atEnd())
    {
        xml.readNext();
        if (xml.isStartElement())
        {
            ++depth;
            if (depth == 1)
            {
                map.insert(ID_KEY, xml.name().toString());
            }
            else if (depth == 2 && xml.attributes().hasAttribute(VALUE_ATTRIBUTE))
            {
                map.insert(xml.name().toString(), xml.attributes().value(VALUE_ATTRIBUTE).toString());
            }
        }
        else if (xml.isEndElement())
        {
            --depth;
        }
    }
    // A file cut off in the middle has already put its first values into the map. They are
    // dropped, so a caller gets the full set or nothing.
    if (xml.hasError())
    {
        return {};
    }
    return map;
}

LegacyBarcode::LegacyBarcode(const QByteArray& bytes) : m_values(parseLegacyXml(bytes))
{
    m_id = m_values.value(ID_KEY).toString();
    // A missing key gives an invalid variant, which converts to an empty text, so this one test
    // also covers the empty map of a failed parse.
    if (m_id.isEmpty())
    {
        throw Exception(QStringLiteral("The XML file contains no symbology information"));
    }
}

void LegacyBarcode::setup(Main& model) const
{
    if (model.symbology() != m_id)
    {
        throw Exception(QStringLiteral("Invalid model is passed for setup: symbology doesn't match"));
    }
    const LegacyValues values(m_values);

    // Colours, marks and text blocks are dereferenced untested because the constructor of Main
    // creates them. The other elements may be missing and are tested for null.
    setupColors(*model.get_colorFront(), m_values, true);
    setupColors(*model.get_colorBack(), m_values, false);
    if (values.has("dpi"))
    {
        // Must stay ahead of setupSizes, which divides by the resolution.
        model.set_dpi(values.integer("dpi", 0), true);
    }
    setupMarks(*model.get_marks(), values);
    setupTextBlocks(*model.get_texts(), values);
    setupSizes(model, values);
    setupTexts(model, values);
    if (auto vcard = model.get_vcard(); vcard && values.has("vcardJSON"))
    {
        setupVCard(*vcard, values.text("vcardJSON"));
    }
    if (auto isbn = model.get_isbn(); isbn && values.has("isbnPrice"))
    {
        setupIsbn(*isbn, values);
    }
    if (auto gs1 = model.get_gs1(); gs1 && values.has("serializedData"))
    {
        gs1->loadLegacyString(values.text("serializedData"));
    }
    setupSwitchesAndOptions(model, values);
    if (auto text = model.get_humanReadableText(); text && values.has("humanReadableText"))
    {
        setupHumanReadableText(*text, values);
    }
}

void setupColors(Elements::Color& color, const QVariantMap& legacy, bool front)
{
    const LegacyValues values(legacy);
    const char* colorKey = front ? "frontColor" : "backColor";
    const char* spotKey = front ? "frontSpotColor" : "backSpotColor";

    QColor cmyk =
        front ? QColor::fromCmyk(0, 0, 0, COMPONENT_MAX, COMPONENT_MAX) : QColor::fromCmyk(0, 0, 0, 0, COMPONENT_MAX);
    // A missing or empty text splits into one piece and so keeps the default colour. Empty pieces
    // count: "0;;0;0;255" has five, and the empty one reads as 0.
    const QStringList pieces = values.text(colorKey).split(QLatin1Char(';'));
    if (values.has(colorKey) && pieces.size() == 5)
    {
        // QColor refuses components outside 0 to 255 with an invalid colour; they are clamped instead.
        std::array<int, 5> components{};
        for (std::size_t i = 0; i < components.size(); ++i)
        {
            // toInt gives 0 for a piece that is no integer. "300;-5;x;0;255" becomes 255, 0, 0, 0,
            // 255, an opaque full cyan.
            components[i] = Model::clampUpperFirst(pieces[static_cast<int>(i)].toInt(), 0, COMPONENT_MAX);
        }
        cmyk = QColor::fromCmyk(components[0], components[1], components[2], components[3], components[4]);
    }
    color.setAsCmyk(cmyk);
    // Written without a test for the key, so a file without a spot colour clears the name the
    // element had.
    color.set_spot(values.text(spotKey), true);
}
