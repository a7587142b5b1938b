/*
 * Checks that barcode documents survive being saved as maps and JSON text and loaded again, and
 * that odd input is clamped, skipped or replaced by defaults. Expected values come from a stored
 * reference file, from tables of inputs and results, or from a second document loaded by another
 * route. Whole documents are compared as JSON text, so a single differing key or digit fails the
 * test. The later tests read a map once into a SavedBarcode and load several documents from it,
 * also from parallel threads, which relies on loading to leave that object unchanged.
 */
#include "model/SavedBarcode.h"

#include "model/GeneratorBridge.h"
#include "model/elements/Color.h"
#include "model/elements/ListProperty.h"
#include "model/elements/TextBlocks.h"
#include "tests/model/ModelFixtures.h"

#include <QFontDatabase>
#include <QLocale>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Model::Main;

// The 36 generator ids that saved barcodes name.
const char* const SYMBOLOGIES[] = {
    "australian-post",
    "aztec-code",
    "bc412",
    "codabar",
    "code-128",
    "code-39",
    "code-93",
    "databar-expanded",
    "databar-expanded-stacked",
    "databar-limited",
    "databar-omnidirectional",
    "databar-stacked",
    "databar-stacked-omnidirectional",
    "databar-truncated",
    "datamatrix",
    "ean-13",
    "ean-8",
    "gs1-128",
    "gs1-datamatrix",
    "i25",
    "isbn-13",
    "itf-14",
    "kix",
    "ndc",
    "onecode",
    "pdf-417",
    "pharmacode",
    "planet",
    "postnet",
    "qr-code",
    "qr-epc-code",
    "qr-vcard-code",
    "qr-wifi-code",
    "royalmail",
    "upc-a",
    "upc-e",
};

// A colour that the locale test does not expect, so a refused text cannot pass for a parsed one.
const QColor FALLBACK_COLOUR = QColor::fromRgb(1, 2, 3);

// Collects the ids into a set so that the round-trip test can look up each symbology before it
// builds a document for it.
std::set<std::string> registeredIds()
{
    std::set<std::string> ids;
    for (const auto& generator : testFactory()->generators())
    {
        ids.insert(generator.id);
    }
    return ids;
}

TEST(SavedBarcode, NewEan13IsTheReferenceFileByteForByte)
{
    // tests/data/model/ean-13.json: the file of a new EAN-13 barcode as the library stores it.
    const QByteArray expected = testData(QStringLiteral("ean-13.json"));
    // testData() returns an empty array when the resource cannot be opened; stopping here reports
    // that case instead of a confusing text difference.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(mapToJson(newDocument(QStringLiteral("ean-13"))->save()).toStdString(), expected.toStdString());
}

TEST(SavedBarcode, EveryNewDocumentLoadsBackToTheSameText)
{
    const auto known = registeredIds();
    for (const char* id : SYMBOLOGIES)
    {
        SCOPED_TRACE(id);
        // A missing generator is recorded as a failure and skipped, so the remaining symbologies
        // are still tested and no document is built from an id the registry lacks.
        if (known.count(id) == 0)
        {
            ADD_FAILURE() << "no generator registered for " << id;
            continue;
        }
        const QByteArray saved = mapToJson(newDocument(QString::fromLatin1(id))->save());
        // Goes through JSON text rather than handing over the map, so a value that the text form
        // loses or changes shows up in the second save.
        const auto loaded = loadSavedBarcode(mapFromJson(saved), testFactory());
        EXPECT_EQ(mapToJson(loaded->save()).toStdString(), saved.toStdString());
        // Loading is not an edit by the user: a freshly loaded document must have nothing to undo.
        EXPECT_EQ(loaded->undo()->count(), 0);
    }
}

TEST(SavedBarcode, EditedDocumentLoadsBackToTheSameText)
{
    auto model = newDocument(QStringLiteral("ean-13"));
    const QVariantMap edits = mapFromJson(R"({"version": 2, "scale": 2.5, "dpi": 600,
        "main-text": {"text": "4006381333931"}, "addon-text": {"text": "12"},
        "color-front": {"color": "0.2;0.4;0.6;1"}, "color-back": {"color": "0.1;0.2;0.3;0.4;0.5", "spot": "PANTONE 300 C"},
        "texts": [{"text": "{data}", "bold": true, "font-family": "Liberation Serif", "font-style": "Bold"}],
        "metadata": {"last-export-path": "/tmp/a.pdf", "batch-settings": {"mode": 1}}})");
    model->load(edits);
    // The first save is the reference, not the edits themselves, because loading may normalise
    // values: the CMYK part 0.1 is stored in 16 bits and written as 0.100008. From then on the
    // text has to stay the same.
    const QByteArray saved = mapToJson(model->save());
    const auto loaded = loadSavedBarcode(mapFromJson(saved), testFactory());
    EXPECT_EQ(mapToJson(loaded->save()).toStdString(), saved.toStdString());
}

TEST(SavedBarcode, NumbersIgnoreTheUserLocale)
{
    // German writes 0,5; the file and the colour texts keep the full stop.
    const QLocale previous;
    // The default locale belongs to the whole process. Saving, parsing and formatting therefore
    // run between this call and the one that restores it, and the checks come afterwards, so later
    // tests do not inherit the German setting.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QByteArray saved = mapToJson(newDocument(QStringLiteral("ean-13"))->save());
    const QColor half = colorFromString(QStringLiteral("0.5;0;0;1"), FALLBACK_COLOUR);
    const QString text = colorToString(QColor::fromCmykF(0.25, 0, 0, 1, 1));
    QLocale::setDefault(previous);
    EXPECT_EQ(saved.toStdString(), testData(QStringLiteral("ean-13.json")).toStdString());
    // If the parser had followed the German locale, the full stop would have been refused and the
    // fallback colour returned, which differs from this one.
    EXPECT_EQ(half, QColor::fromRgbF(0.5, 0, 0, 1));
    // 0.25 is stored as 16384 of 65535 and so reads back as 0.250004, with a full stop even under
    // the German locale.
    EXPECT_EQ(text.toStdString(), "0.250004;0;0;1;1");
}

// One row of the load table: the JSON is loaded into a new document of the symbology, and the
// value at the path of its next save is compared. For example, dpi "many" reads as 0 and is raised
// to the lower limit 5; a version 1 crop mark width of 6 at scale 2 becomes 12 and is cut to 10.
struct LoadCase
{
    const char* name;
    const char* symbology;
    const char* json;
    // Parts are separated by slashes, and a number picks a list entry: "texts/0/width" is the
    // width of the first text block.
    const char* path;
    // An invalid QVariant means that the path must be absent from the saved map, which is not the
    // same as an empty string: the row for a GS1 entry with only an appid expects "" as its data.
    QVariant expected;
};

// Each row loads a map into a new document and reads one value back from its saved map. Limits are the setters'
// (scale 0.1..10, dpi 5..3000, QR empty space 0..177, add-on gap 5..50 modules, text block sizes 1..1000).
const LoadCase loadCases[] = {
    {"scale 0 clamps to 0.1", "ean-13", R"({"version": 2, "scale": 0})", "scale", 0.1},
    {"dpi 10000 clamps to 3000", "ean-13", R"({"version": 2, "dpi": 10000})", "dpi", 3000.0},
    {"number in a string converts", "ean-13", R"({"version": 2, "dpi": "600"})", "dpi", 600.0},
    {"text that is no number reads 0", "ean-13", R"({"version": 2, "dpi": "many"})", "dpi", 5.0},
    {"reduce-empty-space 500 clamps to 177", "qr-code", R"({"version": 2, "qr": {"reduce-empty-space": 500}})",
     "qr/reduce-empty-space", 177},
    {"distance 3 clamps to 5", "ean-13", R"({"version": 2, "distance-to-addon": {"distance": 3}})",
     "distance-to-addon/distance", 5},
    {"element value of the wrong type is an empty map", "ean-13", R"({"version": 2, "bar-height": [1, 2]})",
     "bar-height/height", 22.85},
    {"absent element keeps the default", "ean-13", R"({"version": 2})", "human-readable-text/size", 8.0},
    {"absent field keeps the default", "ean-13", R"({"version": 2, "bar-height": {"auto": false}})",
     "bar-height/height", 22.85},
    {"element the model lacks is ignored", "ean-13", R"({"version": 2, "qr": {"reduce-empty-space": 9}})", "qr",
     QVariant()},
    {"unknown key is not written again", "ean-13", R"({"version": 2, "colour": "red"})", "colour", QVariant()},
    {"unknown field is not written again", "ean-13", R"({"version": 2, "notes": {"author": "x"}})", "notes/author",
     QVariant()},
    {"item selects by text", "code-128", R"({"version": 2, "code-set": {"item": "B"}})", "code-set/item", "B"},
    {"item not in the list keeps the default", "code-128", R"({"version": 2, "code-set": {"item": "b"}})",
     "code-set/item", "Auto"},
    {"mask selects by text", "qr-code", R"({"version": 2, "qr": {"mask": "3"}})", "qr/mask", "3"},
    {"CMYK colour text", "ean-13", R"({"version": 2, "color-front": {"color": "0.2;0;0;1;1"}})", "color-front/color",
     "0.2;0;0;1;1"},
    {"RGB colour text", "ean-13", R"({"version": 2, "color-front": {"color": "1;0;0;1"}})", "color-front/color",
     "1;0;0;1"},
    {"colour of three numbers is refused", "ean-13", R"({"version": 2, "color-front": {"color": "1;0;0"}})",
     "color-front/color", "0;0;0;1;1"},
    {"colour with an empty piece is refused", "ean-13", R"({"version": 2, "color-front": {"color": "1;0;;0;1"}})",
     "color-front/color", "0;0;0;1;1"},
    {"colour with a word is refused", "ean-13", R"({"version": 2, "color-front": {"color": "x;0;0;1"}})",
     "color-front/color", "0;0;0;1;1"},
    {"colour above 1 is refused", "ean-13", R"({"version": 2, "color-front": {"color": "2;0;0;1"}})",
     "color-front/color", "0;0;0;1;1"},
    {"spot name", "ean-13", R"({"version": 2, "color-back": {"spot": "Gold"}})", "color-back/spot", "Gold"},
    {"metadata keeps unknown keys", "ean-13", R"({"version": 2, "metadata": {"future": {"a": [1, 2]}}})",
     "metadata/future/a/1", 2.0},
    {"GS1 symbology without gs1 has no rows", "gs1-128", R"({"version": 2})", "gs1/0", QVariant()},
    {"GS1 entry {} is skipped", "gs1-128", R"({"version": 2, "gs1": [{}, {"appid": "10"}]})", "gs1/0/appid", "10"},
    {"GS1 entry with only appid has empty data", "gs1-128", R"({"version": 2, "gs1": [{"appid": "10"}]})", "gs1/0/data",
     ""},
    {"text entry that is a number is skipped", "ean-13", R"({"version": 2, "texts": [5, {"text": "a"}]})",
     "texts/0/text", "a"},
    {"empty text entry has size 12", "ean-13", R"({"version": 2, "texts": [{}]})", "texts/0/font-size", 12.0},
    {"empty text entry has width 50", "ean-13", R"({"version": 2, "texts": [{}]})", "texts/0/width", 50.0},
    {"empty text entry has leading 12", "ean-13", R"({"version": 2, "texts": [{}]})", "texts/0/leading", 12.0},
    {"leading follows the font size", "ean-13", R"({"version": 2, "texts": [{"font-size": 30}]})", "texts/0/leading",
     30.0},
    {"font size 5000 clamps to 1000", "ean-13", R"({"version": 2, "texts": [{"font-size": 5000}]})",
     "texts/0/font-size", 1000.0},
    {"leading of a clamped size", "ean-13", R"({"version": 2, "texts": [{"font-size": 5000}]})", "texts/0/leading",
     1000.0},
    {"bold false is not written", "ean-13", R"({"version": 2, "texts": [{"bold": false}]})", "texts/0/bold",
     QVariant()},
    {"bold true is written", "ean-13", R"({"version": 2, "texts": [{"bold": true}]})", "texts/0/bold", true},
    // Version folding: sizes of version-1 files are multiplied by their scale.
    {"version 1 folds the crop mark width (clamped)", "ean-13", R"({"scale": 2, "marks": {"crop-mark-width": 6}})",
     "marks/crop-mark-width", 10.0},
    {"version 1 folds the margins", "ean-13", R"({"scale": 2, "marks": {"left-margin": 3}})", "marks/left-margin", 6.0},
    {"version 1 leaves the canvas", "ean-13", R"({"scale": 2, "marks": {"canvas-width": 30}})", "marks/canvas-width",
     30.0},
    {"version 1 folds block offsets", "ean-13", R"({"scale": 2, "texts": [{"offset-h": 3, "offset-v": 4}]})",
     "texts/0/offset-v", 8.0},
    {"version 1 folds block sizes", "ean-13", R"({"scale": 2, "texts": [{"font-size": 9}]})", "texts/0/font-size",
     18.0},
    {"version 1 leaves the block width", "ean-13", R"({"scale": 2, "texts": [{"width": 20}]})", "texts/0/width", 20.0},
    {"version 1 keeps the scale", "ean-13", R"({"scale": 2})", "scale", 2.0},
    {"version 1 gives the add-on the text's font", "ean-13",
     R"({"human-readable-text": {"font-family": "Liberation Sans"}})", "addon/font-family", "Liberation Sans"},
    {"version 2 is not folded", "ean-13", R"({"version": 2, "scale": 2, "marks": {"crop-mark-width": 6}})",
     "marks/crop-mark-width", 6.0},
    {"version 3 is not folded", "ean-13", R"({"version": 3, "scale": 2, "marks": {"crop-mark-width": 6}})",
     "marks/crop-mark-width", 6.0},
    {"saved version is always 2", "ean-13", R"({"version": 7})", "version", 2},
};

TEST(SavedBarcode, LoadConvertsClampsAndKeepsDefaults)
{
    for (const LoadCase& c : loadCases)
    {
        SCOPED_TRACE(c.name);
        // A new document for each row, so that defaults are really defaults and not values left by
        // the row before.
        auto model = newDocument(QString::fromLatin1(c.symbology));
        const QVariantMap map = mapFromJson(c.json);
        // mapFromJson() answers malformed text with an empty map. Without this check a typing
        // error in a row would load nothing, and a row that expects a default would pass for the
        // wrong reason. Each row therefore needs at least one key.
        ASSERT_FALSE(map.isEmpty());
        model->load(map);
        const QVariant actual = savedValue(model->save(), QString::fromLatin1(c.path));
        // Rows that expect absence are finished here and do not reach the undo check below.
        if (!c.expected.isValid())
        {
            EXPECT_FALSE(actual.isValid()) << actual.toString().toStdString();
            continue;
        }
        // Compared as text, so that an integer and a double of the same value match: 5 in the
        // saved map equals the 5.0 of a row.
        EXPECT_EQ(actual.toString().toStdString(), c.expected.toString().toStdString());
        EXPECT_EQ(model->undo()->count(), 0);
    }
}

TEST(SavedBarcode, LoadSignalsChangedValuesOnly)
{
    auto model = newDocument(QStringLiteral("ean-13"));
    // The spies are attached after newDocument(), so signals sent while the defaults are filled in
    // are not counted.
    QSignalSpy scale(model.get(), &Main::scale_changed);
    QSignalSpy dpi(model.get(), &Main::dpi_changed);
    model->load(mapFromJson(R"({"version": 2, "scale": 3, "dpi": 300})"));
    EXPECT_EQ(scale.count(), 1);
    // The map does name dpi, but with the value a new document is expected to hold already, so no
    // signal may be sent.
    EXPECT_EQ(dpi.count(), 0);
}

TEST(SavedBarcode, ColourModelFollowsTheText)
{
    auto model = newDocument(QStringLiteral("ean-13"));
    model->load(mapFromJson(R"({"version": 2, "color-front": {"color": "1;0;0;1"}})"));
    // Four numbers in the text switch the front colour to RGB. The back colour is not in the map
    // and has to keep its own colour model, which shows that the two are independent.
    EXPECT_TRUE(model->get_colorFront()->isRgb());
    EXPECT_EQ(model->get_colorFront()->storedColor(), QColor::fromRgbF(1, 0, 0, 1));
    EXPECT_FALSE(model->get_colorBack()->isRgb());
}

// One row of the formatting table. RGB colours give four numbers and CMYK colours five, with the
// opacity last, so the count alone tells the parser which model to use. A third is stored as 21845
// of 65535 and written as 0.333333.
struct ColorTextCase
{
    const char* name;
    QColor color;
    const char* expected;
};

// Six significant digits, printf's %g, whatever the user's locale.
const ColorTextCase colorTextCases[] = {
    {"opaque CMYK black", QColor::fromCmykF(0, 0, 0, 1, 1), "0;0;0;1;1"},
    {"a third", QColor::fromCmykF(1.0 / 3.0, 0, 0, 0, 1), "0.333333;0;0;0;1"},
    {"RGB", QColor::fromRgbF(1, 0.5, 0, 0), "1;0.500008;0;0"},
    {"HSV is written as RGB", QColor::fromHsv(0, 255, 255), "1;0;0;1"},
};

TEST(SavedBarcode, ColorToString)
{
    for (const ColorTextCase& c : colorTextCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(colorToString(c.color).toStdString(), c.expected);
    }
}

// One row of the parsing table. A text that is refused as a whole expects FALLBACK, even if some
// of its pieces are valid numbers.
struct ColorParseCase
{
    const char* name;
    const char* text;
    QColor expected;
};

// Has to stay above colorParseCases: objects at namespace scope are initialised in the order of
// their definition within a file, and the table copies this colour. No accepted row yields it, so
// a refusal cannot be mistaken for a parsed colour.
const QColor FALLBACK = QColor::fromRgb(1, 2, 3);

const ColorParseCase colorParseCases[] = {
    {"five numbers are CMYK", "0;0;0;1;1", QColor::fromCmykF(0, 0, 0, 1, 1)},
    {"four numbers are RGB", "1;0;0;1", QColor::fromRgbF(1, 0, 0, 1)},
    {"blanks around numbers", " 1 ; 0;0 ;1", QColor::fromRgbF(1, 0, 0, 1)},
    {"exponent form", "1e-05;0;0;1", QColor::fromRgbF(1e-05, 0, 0, 1)},
    {"three numbers", "1;0;0", FALLBACK},
    {"six numbers", "0;0;0;0;0;1", FALLBACK},
    {"empty piece", "1;0;;0;1", FALLBACK},
    {"word", "x;0;0;1", FALLBACK},
    {"comma decimal", "0,5;0;0;1", FALLBACK},
    {"negative", "-0.1;0;0;1", FALLBACK},
    {"empty text", "", FALLBACK},
};

TEST(SavedBarcode, ColorFromString)
{
    for (const ColorParseCase& c : colorParseCases)
    {
        SCOPED_TRACE(c.name);
        // QColor equality also compares the colour model, so a CMYK text that came back as the
        // matching RGB colour would fail.
        EXPECT_EQ(colorFromString(QString::fromLatin1(c.text), FALLBACK), c.expected);
    }
}

TEST(SavedBarcode, ColourTextSurvivesALoadToItsSixthDigit)
{
    // QColor keeps 16 bits per component: 0.5 comes back as 32768 / 65535 = 0.500008, and stays so from then on.
    const QString text = QStringLiteral("0.123457;0.654321;0.5;0.25;1");
    const QString once = colorToString(colorFromString(text, FALLBACK));
    // Each part moves to the nearest multiple of 1/65535: 0.123457 * 65535 is about 8090.75, which
    // rounds to 8091, and 8091 / 65535 prints as 0.123461.
    EXPECT_EQ(once.toStdString(), "0.123461;0.654322;0.500008;0.250004;1");
    // The second pass changes nothing, because six digits are finer than the 16-bit step of about
    // 0.000015: 0.123461 * 65535 is about 8091.02 and rounds to 8091 again.
    EXPECT_EQ(colorToString(colorFromString(once, FALLBACK)).toStdString(), once.toStdString());
}

TEST(SavedBarcode, MapFromJsonRefusesWhatIsNoObject)
{
    // Covers an empty text, a text that is no JSON, valid JSON whose top level is an array or a
    // string, an object that is not closed, and an object followed by more text. Each must give an
    // empty map, not a partly filled one.
    const char* const inputs[] = {"", "not json", "[1, 2]", "\"text\"", "{\"a\": 1", "{\"a\": 1} trailing"};
    for (const char* input : inputs)
    {
        SCOPED_TRACE(input);
        EXPECT_TRUE(mapFromJson(input).isEmpty());
    }
}

// Maps with unusual or missing values: wrong JSON types, texts for numbers, values past their limits, no version
// (folded by its scale). Each is loaded into every symbology with its "symbology" added.
const char* const UNUSUAL_MAPS[] = {
    R"({})",
    R"({"version": 2})",
    R"({"scale": 3, "dpi": "many", "marks": {"crop-mark-width": 6, "left-margin": "4"}, "texts": [{"font-size": 9}, 3]})",
    R"({"version": 1.5, "scale": null, "generator-1d": [], "generator-2d": "x", "main-text": {"text": 5},
        "addon-text": {"text": null}})",
    R"({"version": 2, "marks": {"border": "yes", "border-width": -1, "canvas-width": 1e9, "canvas": 1}, "notes": 5,
        "metadata": []})",
    R"({"version": 2, "color-front": {"color": 7}, "color-back": {"color": "0.1;0.2;0.3;0.4;0.5", "spot": null}})",
    R"({"version": 2, "color-front": {"color": "1;0;0;1", "spot": "Gold"}, "color-back": {"color": "1;0;0"}})",
    R"({"version": 2, "gs1": [{"appid": "01", "data": "09501101530003"}, 5, {}], "texts": {}})",
    R"({"version": 2, "gs1": "x", "qr": {"mask": 3, "reduce-empty-space": 500}, "error-correction": {"item": "H"}})",
    R"({"version": 2, "code-set": {"item": "C"}, "ratio": {"item": 2.5}, "numberSystem": {"item": "1"},
        "check-digit": {"enabled": "true"}, "full-ascii": {"enabled": 0}})",
    R"({"version": 2, "human-readable-text": {"visible": false, "size": 0, "font-family": "Liberation Sans"},
        "addon": {"font-size": 500, "justify": 1}})",
    R"({"version": 2, "vcard": {"first-name": 5, "zzz": 1}, "wifi": {"ssid": true}, "epc": {"amount": "12,5"},
        "isbn": {"isbn": 978}})",
    R"({"version": 2, "bar-height": {"auto": false, "height": "22"}, "distance-to-addon": {"distance": 1e12},
        "border-width": {"width": -3}})",
};

// Every leaf of a saved map changed: switches flipped, numbers moved, texts lengthened (an option text so becomes
// one that is no option).
QVariant altered(const QVariant& value)
{
    // Recurses through maps and lists and changes only the leaves; keys, nesting and list lengths
    // stay, so the result still addresses the same elements. It works on copies, and the caller's
    // value is left alone.
    switch (value.type())
    {
    case QVariant::Map: {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
        {
            it.value() = altered(it.value());
        }
        return map;
    }
    case QVariant::List: {
        QVariantList list = value.toList();
        for (QVariant& entry : list)
        {
            entry = altered(entry);
        }
        return list;
    }
    case QVariant::Bool:
        return !value.toBool();
    case QVariant::String:
        return value.toString() + QStringLiteral("7");
    // Numbers, and values of no other listed type, come out as doubles: 300 becomes 900.5. The
    // added 0.5 makes sure that 0 changes too, as a multiplication alone would leave it at 0.
    default:
        return value.toDouble() * 3.0 + 0.5;
    }
}

// The unusual maps, the symbology's own saved map, that map altered, and the altered map without its version.
std::vector<QVariantMap> loadCorpus(const QString& symbology)
{
    const QVariantMap own = newDocument(symbology)->save();
    QVariantMap changed = altered(own).toMap();
    // altered() has also changed these two entries, giving an id such as "ean-137" and turning
    // version 2 into 6.5. Both are put back so that the map names a real symbology and is read as
    // version 2.
    changed.insert(QStringLiteral("symbology"), symbology);
    changed.insert(QStringLiteral("version"), 2);
    QVariantMap unversioned = changed;
    // Without a version the same values take the version 1 path, where sizes are multiplied by the
    // scale.
    unversioned.remove(QStringLiteral("version"));
    // The order matters: the thread test below takes the altered map by its index 1.
    std::vector<QVariantMap> corpus{own, changed, unversioned};
    for (const char* json : UNUSUAL_MAPS)
    {
        QVariantMap map = mapFromJson(json);
        // The unusual maps do not name a symbology themselves, so the same texts serve for each
        // one.
        map.insert(QStringLiteral("symbology"), symbology);
        corpus.push_back(map);
    }
    return corpus;
}

// Compares two routes to the same document: load() on a new document, and a SavedBarcode read once
// and then loaded. The corpus has 3 maps made from the symbology and 13 unusual ones, so each of
// the 36 symbologies is checked with 16 maps.
TEST(SavedBarcode, ReadOnceLoadsEveryDocumentAsItsMapLoads)
{
    for (const char* id : SYMBOLOGIES)
    {
        const QString symbology = QString::fromLatin1(id);
        const std::vector<QVariantMap> corpus = loadCorpus(symbology);
        for (std::size_t i = 0; i < corpus.size(); ++i)
        {
            // Indices 0 to 2 are the own, altered and unversioned maps; from 3 on, subtracting 3
            // gives the entry of UNUSUAL_MAPS.
            SCOPED_TRACE(std::string(id) + " map " + std::to_string(i));
            auto reference = newDocument(symbology);
            reference->load(corpus[i]);
            const std::string expected = mapToJson(reference->save()).toStdString();
            // The second document checks that loading leaves the read map as it was.
            const Model::SavedBarcode saved(corpus[i]);
            for (int copy = 0; copy < 2; ++copy)
            {
                const auto loaded = loadSavedBarcode(saved, testFactory());
                EXPECT_EQ(mapToJson(loaded->save()).toStdString(), expected);
                EXPECT_EQ(loaded->undo()->count(), 0);
            }
        }
    }
}

// Eight threads load from one const SavedBarcode and one registry at the same time, without a
// lock, and each result must equal a load made beforehand on the test's own thread. This holds
// only while loading does not write to either shared object.
TEST(SavedBarcode, ReadOnceLoadsTheSameDocumentsOnEightThreads)
{
    const char* const ids[] = {"ean-13", "gs1-128", "qr-vcard-code"};
    for (const char* id : ids)
    {
        SCOPED_TRACE(id);
        const std::vector<QVariantMap> corpus = loadCorpus(QString::fromLatin1(id));
        // The altered map, every element given, with a text block.
        QVariantMap map = corpus[1];
        // Replaces whatever list the altered map holds, so that the parallel loads also build a
        // text block.
        map.insert(QStringLiteral("texts"), QVariantList{QVariantMap{{QStringLiteral("text"), QStringLiteral("{data}")},
                                                                     {QStringLiteral("bold"), true}}});
        const Model::SavedBarcode saved(map);
        const QByteArray expected = mapToJson(loadSavedBarcode(saved, testFactory())->save());
        constexpr int THREADS = 8;
        constexpr int LOADS = 20;
        // Sized before the threads start: each load writes to its own slot, so the vector never
        // grows or moves while threads use it, and no lock is needed. There are 8 * 20 = 160
        // slots.
        std::vector<QByteArray> results(THREADS * LOADS);
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t)
        {
            // The thread number is captured by value because the loop goes on changing t while the
            // thread runs. The rest is captured by reference and has to outlive the threads, which
            // the joins below ensure.
            threads.emplace_back([&, t] {
                for (int i = 0; i < LOADS; ++i)
                {
                    // Thread 3 in its load 5 writes slot 3 * 20 + 5 = 65; no two threads share a
                    // slot.
                    results[static_cast<std::size_t>(t * LOADS + i)] =
                        mapToJson(loadSavedBarcode(saved, testFactory())->save());
                }
            });
        }
        // The results may be read only after the joins. They are also needed because destroying a
        // std::thread that is still joinable ends the program.
        for (std::thread& thread : threads)
        {
            thread.join();
        }
        for (const QByteArray& result : results)
        {
            // Stops at the first difference instead of printing up to 160 long texts that would
            // probably differ in the same way.
            ASSERT_EQ(result.toStdString(), expected.toStdString());
        }
    }
}

struct StyleCase
{
    const char* name;
    const char* json;
    // A QString and not a literal, since one row takes its expected style from the font database
    // at run time.
    QString expected;
};

TEST(SavedBarcode, BlockWithoutStyleTakesItFromItsFlags)
{
    // Liberation Serif (fonts-liberation) has the styles Regular, Bold, Italic and Bold Italic.
    const QString family = QStringLiteral("Liberation Serif");
    const QStringList styles = QFontDatabase().styles(family);
    // The style list of a family that is not installed lacks this name, so the test is skipped
    // there rather than failed.
    if (!styles.contains(QStringLiteral("Bold Italic")))
    {
        GTEST_SKIP() << "Liberation Serif is not installed";
    }
    const StyleCase cases[] = {
        {"bold and italic", R"([{"font-family": "Liberation Serif", "bold": true, "italic": true}])",
         QStringLiteral("Bold Italic")},
        {"no flag takes the first style", R"([{"font-family": "Liberation Serif"}])", styles.value(0)},
        {"a given style wins", R"([{"font-family": "Liberation Serif", "font-style": "Fancy", "bold": true}])",
         QStringLiteral("Fancy")},
        {"unknown family", R"([{"font-family": "No Such Family 42", "bold": true}])", QString()},
    };
    for (const StyleCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Built without newDocument(): the rows need only the text blocks, which the model has
        // without a generator's elements.
        Main model(QStringLiteral("ean-13"));
        // The row's JSON is the list alone and is wrapped into a whole document here. Naming
        // version 2 keeps the version 1 folding out of the test.
        const QVariantMap map = mapFromJson(QByteArray(R"({"version": 2, "texts": )") + c.json + "}");
        model.load(map);
        // Guards the access to entry 0 below, which would be out of range if the block had been
        // skipped.
        ASSERT_EQ(model.get_texts()->texts().size(), 1);
        EXPECT_EQ(model.get_texts()->texts()[0].fontStyle.toStdString(), c.expected.toStdString());
    }
}

} // namespace
