/*
 * Turns a barcode document into a map that can be stored as JSON, and applies such a map to a
 * document. Two tables pair saved keys with functions that save an element or read its map, so
 * saving and loading walk the same entries. Loading has two phases: a SavedBarcode parses the map
 * into plain values and loader functions, then Main::load runs these on a document whose elements
 * must already exist. Values of version 1 are converted last, because that step works on the
 * scale, marks, texts and fonts just loaded.
 */
#include "model/SavedBarcode.h"

#include "model/Main.h"
#include "model/SavedFields.h"
#include "model/elements/Addon.h"
#include "model/elements/BarHeight.h"
#include "model/elements/BoolProperty.h"
#include "model/elements/BorderWidth.h"
#include "model/elements/Color.h"
#include "model/elements/DistanceToAddon.h"
#include "model/elements/EPC.h"
#include "model/elements/GS1.h"
#include "model/elements/Generator1D.h"
#include "model/elements/Generator2D.h"
#include "model/elements/HumanReadableText.h"
#include "model/elements/ISBN.h"
#include "model/elements/ListProperty.h"
#include "model/elements/Marks.h"
#include "model/elements/Notes.h"
#include "model/elements/QR.h"
#include "model/elements/SimpleText.h"
#include "model/elements/StringProperty.h"
#include "model/elements/TextBlocks.h"
#include "model/elements/VCard.h"
#include "model/elements/WiFi.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <array>
#include <cmath>
#include <optional>

using Model::Main;
namespace Elements = Model::Elements;

namespace
{

// The saved format written by this version; files without the key are version 1.
constexpr int SAVED_VERSION = 2;

// These keys are shared by Main::save and the SavedBarcode constructor. Changing a string makes
// files already written lose that value on loading, since an absent key is no error.
const QString SYMBOLOGY_KEY = QStringLiteral("symbology");
const QString VERSION_KEY = QStringLiteral("version");
const QString SCALE_KEY = QStringLiteral("scale");
const QString DPI_KEY = QStringLiteral("dpi");
const QString GS1_KEY = QStringLiteral("gs1");
const QString TEXTS_KEY = QStringLiteral("texts");
const QString METADATA_KEY = QStringLiteral("metadata");

// One element that is saved as a map of its own: its key, the element's save, and `find`, which reads the element's
// map once into a loader for the element of any document (the loader does nothing when the document lacks it).
struct SavedElement
{
    QString key;
    // An empty optional means that the document lacks the element, and its key is then left out of
    // the saved map.
    std::optional<QVariantMap> (*save)(const Main&);
    std::function<void(const Main&)> (*find)(const QVariantMap&);
};

// The getter is a template argument because the outer lambdas must capture nothing to convert to
// the plain function pointers of SavedElement. The getters return QObject*, so the static_cast
// relies on the table naming the element's real type as E; a wrong but QObject-derived type would
// compile and be undefined behaviour.
template <typename E, QObject* (Main::*Get)() const> SavedElement element(const QString& key)
{
    return {key,
            [](const Main& model) -> std::optional<QVariantMap> {
                const auto* e = static_cast<const E*>((model.*Get)());
                if (e == nullptr)
                {
                    return std::nullopt;
                }
                return e->save();
            },
            [](const QVariantMap& map) -> std::function<void(const Main&)> {
                // The parsed result is stored in the loader itself, so one loader can be run on
                // several documents. The document is const here, yet its getter returns a
                // non-const QObject*, which is how the element can be changed.
                return [found = E::find(map)](const Main& model) {
                    if (auto* e = static_cast<E*>((model.*Get)()))
                    {
                        e->load(found);
                    }
                };
            }};
}

// The element keys of the saved format in their load order; the GS1 rows and text blocks come between the two
// groups. Key names are those of files already written, "numberSystem" among them.
const std::array<SavedElement, 32> CAPABILITY_ELEMENTS{{
    element<Elements::Generator1D, &Main::generator1D>(QStringLiteral("generator-1d")),
    element<Elements::Generator2D, &Main::generator2D>(QStringLiteral("generator-2d")),
    element<Elements::StringProperty, &Main::mainText>(QStringLiteral("main-text")),
    element<Elements::StringProperty, &Main::mainTextMultiline>(QStringLiteral("main-text-multiline")),
    element<Elements::StringProperty, &Main::addonText>(QStringLiteral("addon-text")),
    element<Elements::Addon, &Main::addon>(QStringLiteral("addon")),
    element<Elements::BoolProperty, &Main::lightMarginIndicator>(QStringLiteral("light-margin-indicator")),
    element<Elements::DistanceToAddon, &Main::distanceToAddon>(QStringLiteral("distance-to-addon")),
    element<Elements::BarHeight, &Main::barHeight>(QStringLiteral("bar-height")),
    element<Elements::HumanReadableText, &Main::humanReadableText>(QStringLiteral("human-readable-text")),
    // 10
    element<Elements::ListProperty, &Main::humanReadableTextFormat>(QStringLiteral("human-readable-text-format")),
    element<Elements::SimpleText, &Main::simpleText>(QStringLiteral("simple-text")),
    element<Elements::ListProperty, &Main::errorCorrection>(QStringLiteral("error-correction")),
    element<Elements::ListProperty, &Main::adjustSize>(QStringLiteral("adjust-size")),
    element<Elements::QR, &Main::qr>(QStringLiteral("qr")),
    element<Elements::ListProperty, &Main::ratio>(QStringLiteral("ratio")),
    element<Elements::ListProperty, &Main::numberSystem>(QStringLiteral("numberSystem")),
    element<Elements::BoolProperty, &Main::startStopCharacters>(QStringLiteral("start-stop-characters")),
    element<Elements::ListProperty, &Main::startSymbol>(QStringLiteral("start-symbol")),
    element<Elements::ListProperty, &Main::stopSymbol>(QStringLiteral("stop-symbol")),
    // 20
    element<Elements::ListProperty, &Main::codeSet>(QStringLiteral("code-set")),
    element<Elements::BoolProperty, &Main::checkDigit>(QStringLiteral("check-digit")),
    element<Elements::BoolProperty, &Main::fullAscii>(QStringLiteral("full-ascii")),
    element<Elements::BoolProperty, &Main::squareSymbol>(QStringLiteral("square-symbol")),
    element<Elements::ListProperty, &Main::borderType>(QStringLiteral("border-type")),
    element<Elements::BorderWidth, &Main::borderWidth>(QStringLiteral("border-width")),
    element<Elements::ListProperty, &Main::dataColumns>(QStringLiteral("data-columns")),
    element<Elements::ListProperty, &Main::rowWidth>(QStringLiteral("row-width")),
    element<Elements::VCard, &Main::vcard>(QStringLiteral("vcard")),
    element<Elements::WiFi, &Main::wifi>(QStringLiteral("wifi")),
    // 30
    element<Elements::EPC, &Main::epc>(QStringLiteral("epc")),
    element<Elements::ISBN, &Main::isbn>(QStringLiteral("isbn")),
}};

// Loaded after the text blocks. The array size must equal the number of entries, here and in the
// table above: too large a size compiles but leaves entries with null function pointers, which
// saveElements would call.
const std::array<SavedElement, 4> COMMON_ELEMENTS{{
    element<Elements::Marks, &Main::marks>(QStringLiteral("marks")),
    element<Elements::Notes, &Main::notes>(QStringLiteral("notes")),
    element<Elements::Color, &Main::colorFront>(QStringLiteral("color-front")),
    element<Elements::Color, &Main::colorBack>(QStringLiteral("color-back")),
}};

// A value of the wrong JSON type reads as an empty object or array.
QVariantMap objectValue(const QVariantMap& map, const QString& key)
{
    // An absent key gives an invalid QVariant, so it ends as an empty map just like a value of the
    // wrong type.
    const QVariant value = map.value(key);
    return value.type() == QVariant::Map ? value.toMap() : QVariantMap();
}

QVariantList arrayValue(const QVariantMap& map, const QString& key)
{
    // The exact type is tested: a JSON array becomes a QVariantList in mapFromJson, while a
    // QStringList would read as empty.
    const QVariant value = map.value(key);
    return value.type() == QVariant::List ? value.toList() : QVariantList();
}

template <std::size_t N>
void saveElements(const Main& model, QVariantMap& map, const std::array<SavedElement, N>& table)
{
    for (const auto& entry : table)
    {
        if (auto saved = entry.save(model))
        {
            map.insert(entry.key, *saved);
        }
    }
}

// Loaders for the elements given as a map only: a value of the wrong JSON type reads as an empty map, and an empty
// map loads nothing.
template <std::size_t N>
std::vector<std::function<void(const Main&)>> findElements(const QVariantMap& map,
                                                           const std::array<SavedElement, N>& table)
{
    std::vector<std::function<void(const Main&)>> loaders;
    // Walking the table rather than the map fixes the load order; the map itself is sorted by key.
    for (const auto& entry : table)
    {
        const QVariant value = map.value(entry.key);
        if (value.type() == QVariant::Map)
        {
            loaders.push_back(entry.find(value.toMap()));
        }
    }
    return loaders;
}

QString colorComponent(double fraction)
{
    // QString::number ignores the user's locale, so the decimal separator is a point everywhere.
    // Six significant digits are kept: one third becomes 0.333333 and full intensity becomes 1.
    return QString::number(fraction, 'g', 6);
}

// The lengths of the marks that a version-1 file stored before scaling; their setters clamp the products.
struct FoldedMark
{
    double (Elements::Marks::*get)() const;
    void (Elements::Marks::*set)(double, bool);
};

// Each getter must stand beside the setter of the same length, as foldScale writes the scaled
// result of the one through the other.
constexpr std::array<FoldedMark, 8> FOLDED_MARKS{{
    {&Elements::Marks::cropMarkWidth, &Elements::Marks::set_cropMarkWidth},
    {&Elements::Marks::cropMarkLength, &Elements::Marks::set_cropMarkLength},
    {&Elements::Marks::cropMarkOffset, &Elements::Marks::set_cropMarkOffset},
    {&Elements::Marks::borderWidth, &Elements::Marks::set_borderWidth},
    {&Elements::Marks::leftMargin, &Elements::Marks::set_leftMargin},
    {&Elements::Marks::rightMargin, &Elements::Marks::set_rightMargin},
    {&Elements::Marks::topMargin, &Elements::Marks::set_topMargin},
    {&Elements::Marks::bottomMargin, &Elements::Marks::set_bottomMargin},
}};

} // namespace

// The number of components tells the colour models apart: five for CMYK with alpha, four for
// everything else, written as RGB with alpha. Opaque red is 1;0;0;1 and opaque CMYK black is
// 0;0;0;1;1.
QString colorToString(const QColor& color)
{
    if (color.spec() == QColor::Cmyk)
    {
        return QStringList{colorComponent(color.cyanF()), colorComponent(color.magentaF()),
                           colorComponent(color.yellowF()), colorComponent(color.blackF()),
                           colorComponent(color.alphaF())}
            .join(QLatin1Char(';'));
    }
    return QStringList{colorComponent(color.redF()), colorComponent(color.greenF()), colorComponent(color.blueF()),
                       colorComponent(color.alphaF())}
        .join(QLatin1Char(';'));
}

// Reverses colorToString. Any malformed piece or a count other than four or five gives the
// fallback as a whole, never a partly read colour: 1;0;0 has three valid numbers and still returns
// it.
QColor colorFromString(const QString& text, const QColor& fallback)
{
    // The pieces are read in place: a document loads two colour texts.
    std::array<double, 5> numbers{};
    std::size_t count = 0;
    int start = 0;
    for (;;)
    {
        // Tested before a piece is read, so a sixth one cannot be written past the array. A
        // separator after the fifth number counts as starting a sixth piece.
        if (count == numbers.size())
        {
            return fallback;
        }
        const int end = text.indexOf(QLatin1Char(';'), start);
        bool ok = false;
        // A length of -1 takes the rest of the text after the last separator. An empty piece fails
        // to convert. The text nan does convert, which is why the range test below is negated:
        // every comparison with NaN is false.
        const double number = text.midRef(start, end < 0 ? -1 : end - start).toDouble(&ok);
        // QColor refuses components outside 0 to 1 with an invalid colour, which no output can draw.
        if (!ok || !(number >= 0.0 && number <= 1.0))
        {
            return fallback;
        }
        numbers[count++] = number;
        if (end < 0)
        {
            break;
        }
        start = end + 1;
    }
    if (count == 5)
    {
        return QColor::fromCmykF(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4]);
    }
    if (count == 4)
    {
        return QColor::fromRgbF(numbers[0], numbers[1], numbers[2], numbers[3]);
    }
    return fallback;
}

// JSON has a single number type, so integers may come back from mapFromJson as another numeric
// QVariant type; readers have to convert rather than test for int.
QByteArray mapToJson(const QVariantMap& map)
{
    return QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Indented);
}

QVariantMap mapFromJson(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Unparsable input and a root that is not an object both give an empty map, which the caller
    // cannot tell from a stored empty object. Loaded as a barcode, an empty map counts as version
    // 1.
    if (error.error != QJsonParseError::NoError || !document.isObject())
    {
        return {};
    }
    return document.object().toVariantMap();
}

// Must run after all elements are loaded, and once per load, since each run multiplies again. It
// uses the document's clamped scale: with scale 2 a left margin of 10 becomes 20, while a stored
// scale of 20 was limited to 10 and multiplies by 10. The scale itself stays as it is.
void foldScale(Main& model)
{
    const double scale = model.scale();
    if (scale != 1.0)
    {
        // Marks and texts are dereferenced unchecked because every document has them from its
        // constructor on.
        auto marks = model.get_marks();
        for (const auto& mark : FOLDED_MARKS)
        {
            ((*marks).*mark.set)(((*marks).*mark.get)() * scale, true);
        }
        model.get_texts()->scaleLoaded(scale);
    }
    // Version 1 drew the add-on in the font of the human-readable text.
    auto addon = model.get_addon();
    // Either element may be missing, depending on the generator, so the font is copied only when
    // both exist.
    auto humanReadableText = model.get_humanReadableText();
    if (addon && humanReadableText)
    {
        addon->set_fontFamily(humanReadableText->fontFamily(), true);
    }
}

namespace Model
{

QVariantMap Main::save() const
{
    QVariantMap map{
        {SYMBOLOGY_KEY, m_symbology},
        {VERSION_KEY, SAVED_VERSION},
        {SCALE_KEY, m_scale},
        {DPI_KEY, m_dpi},
    };
    saveElements(*this, map, CAPABILITY_ELEMENTS);
    // GS1 rows are a list rather than a map, so they cannot go through the element tables.
    if (m_gs1)
    {
        map.insert(GS1_KEY, m_gs1->save());
    }
    map.insert(TEXTS_KEY, m_texts->save());
    saveElements(*this, map, COMMON_ELEMENTS);
    map.insert(METADATA_KEY, m_metadata);
    return map;
}

// Does all the reading of the map, so that one SavedBarcode can be applied repeatedly without
// parsing again. Only a missing version key means version 1; a present one is converted whatever
// its type.
SavedBarcode::SavedBarcode(const QVariantMap& saved)
    : m_symbology(saved.value(SYMBOLOGY_KEY).toString()),
      m_version(saved.contains(VERSION_KEY) ? variantToInt(saved.value(VERSION_KEY)) : 1),
      m_capabilityElements(findElements(saved, CAPABILITY_ELEMENTS)), m_gs1(arrayValue(saved, GS1_KEY)),
      m_texts(arrayValue(saved, TEXTS_KEY)), m_commonElements(findElements(saved, COMMON_ELEMENTS)),
      m_metadata(objectValue(saved, METADATA_KEY))
{
    // The scale stays unset when absent, so that load keeps the document's own value. A present
    // value that is no number converts to 0, which set_scale then raises to 0.1.
    if (saved.contains(SCALE_KEY))
    {
        m_scale = saved.value(SCALE_KEY).toDouble();
    }
    if (saved.contains(DPI_KEY))
    {
        m_dpi = saved.value(DPI_KEY).toDouble();
    }
}

// Parses the map for this one call; to fill several documents from one map, build the SavedBarcode
// once and use the other overload.
void Main::load(const QVariantMap& map)
{
    load(SavedBarcode(map));
}

// Every setter called here gets direct = true, so the undo stack is left alone. The saved
// symbology is not applied or compared: the caller must have created the document for the right
// generator.
void Main::load(const SavedBarcode& saved)
{
    if (saved.m_scale)
    {
        set_scale(*saved.m_scale, true);
    }
    if (saved.m_dpi)
    {
        set_dpi(*saved.m_dpi, true);
    }
    for (const auto& loader : saved.m_capabilityElements)
    {
        loader(*this);
    }
    // Runs even when the file had no rows: the empty list then replaces those already present.
    if (m_gs1)
    {
        m_gs1->load(saved.m_gs1);
    }
    m_texts->load(saved.m_texts);
    for (const auto& loader : saved.m_commonElements)
    {
        loader(*this);
    }
    // Replaces the whole map at once and bypasses setMetadata, which would push an undo step for
    // each entry.
    m_metadata = saved.m_metadata;
    if (saved.m_version == 1)
    {
        foldScale(*this);
    }
}

} // namespace Model
