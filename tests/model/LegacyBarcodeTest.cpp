/*
 * Checks the conversion of old XML barcode files into documents. The bytes go into a
 * LegacyBarcode, which yields a symbology id; a new document is made for that id, setup writes the
 * legacy values into it, and the saved map is compared by path. That order is required, since
 * setup refuses a document of another symbology. Files without a usable id are refused on
 * construction, while an id that names no generator is noticed only when the document is
 * initialised.
 */
#include "model/LegacyBarcode.h"

#include "common/Exception.h"
#include "model/elements/Color.h"
#include "tests/model/ModelFixtures.h"

#include <gtest/gtest.h>

namespace
{

using Model::Main;

// An inline legacy file: the symbology as root tag around the given children.
QByteArray inlineFile(const char* symbology, const char* children)
{
    // The children are inserted as raw XML without escaping, so callers must pass well-formed
    // elements. An empty string gives a root without children, which is how the cases test
    // defaults.
    return QByteArray("<?xml version=\"1.0\"?><") + symbology + ">" + children + "</" + symbology + ">";
}

// A fixture of tests/data/model/legacy by name; the bytes themselves are read when a test runs, after the
// resources are registered.
const QByteArray EAN13("legacy/ean-13.xml");
const QByteArray VCARD("legacy/qr-vcard-code.xml");
const QByteArray GS1("legacy/gs1-128.xml");
const QByteArray NDC("legacy/ndc.xml");

// Tells fixture names from inline files by their prefix. Inline files begin with an angle bracket,
// so they cannot be mistaken for a name; empty bytes are passed through as they are.
QByteArray bytesOf(const QByteArray& source)
{
    return source.startsWith("legacy/") ? testData(QString::fromLatin1(source)) : source;
}

// The saved map of a new document of the file's symbology after the legacy setup.
QVariantMap convert(const QByteArray& bytes)
{
    const LegacyBarcode legacy(bytes);
    // The document is made from the id the file reports, which need not be the root tag: an id
    // child replaces it.
    auto model = newDocument(legacy.id());
    legacy.setup(*model);
    // Checked here so that it holds for all file cases: a converted document starts with no undo
    // steps.
    EXPECT_EQ(model->undo()->count(), 0);
    return model->save();
}

// Tests the flat map alone, before values are interpreted: main text and add-on are still strings,
// and the id stands beside them as an ordinary key.
TEST(LegacyBarcode, ParseTakesTheValuesOfTheRootsChildren)
{
    const QVariantMap map = parseLegacyXml(bytesOf(EAN13));
    EXPECT_EQ(map.value(QStringLiteral("id")).toString().toStdString(), "ean-13");
    // The later of two children wins; children without a value and nested elements are ignored.
    EXPECT_EQ(map.value(QStringLiteral("addonText")).toString().toStdString(), "13");
    EXPECT_EQ(map.value(QStringLiteral("mainText")).toString().toStdString(), "400638133393");
    EXPECT_FALSE(map.contains(QStringLiteral("comment")));
    // The value belongs to the root's own child; an element nested deeper must not overwrite it.
    EXPECT_EQ(map.value(QStringLiteral("nested")).toString().toStdString(), "outer");
}

// One legacy value and where it ends up. The path leads through the nested saved map with slashes,
// a number selecting an entry as in "texts/0/text". An expected value that is invalid means the
// path must not exist.
struct FileCase
{
    const char* name;
    QByteArray file;
    const char* path;
    QVariant expected;
};

// Legacy colours are CMYK integers 0..255; sizes are clamped as the setters clamp them (text block offsets to
// +-10000, crop mark length to 100, add-on gap to 50 modules, 1D width adjustment to +-1 mm).
const FileCase fileCases[] = {
    {"front colour", EAN13, "color-front/color", "1;0;0;0;1"},
    {"spot colour", EAN13, "color-front/spot", "PANTONE 485 C"},
    {"back colour of four pieces stays white", EAN13, "color-back/color", "0;0;0;0;1"},
    {"no colours: black front", inlineFile("ean-13", ""), "color-front/color", "0;0;0;1;1"},
    {"no colours: white back", inlineFile("ean-13", ""), "color-back/color", "0;0;0;0;1"},
    {"black front", inlineFile("ean-13", R"(<frontColor value="0;0;0;255;255"/>)"), "color-front/color", "0;0;0;1;1"},
    {"component above 255 is clamped", inlineFile("ean-13", R"(<frontColor value="999;0;0;0;255"/>)"),
     "color-front/color", "1;0;0;0;1"},
    {"dpi", EAN13, "dpi", 600},
    {"fractional dpi reads 0 and clamps to 5", inlineFile("ean-13", R"(<dpi value="300.5"/>)"), "dpi", 5},
    {"width adjustment 12 dots at 600 dpi", EAN13, "generator-1d/width-adjustment", 0.508},
    {"width adjustment clamps to 1 mm", inlineFile("ean-13", R"(<widthAdjustment value="100"/>)"),
     "generator-1d/width-adjustment", 1},
    {"scale of a linear symbol", EAN13, "scale", 1.5},
    {"scale of a 2D symbol is ignored", VCARD, "scale", 1},
    {"border switch", EAN13, "marks/border", true},
    {"border width", EAN13, "marks/border-width", 0.5},
    {"margins switch 0", EAN13, "marks/margins", false},
    {"left margin", EAN13, "marks/left-margin", 4},
    {"absent margin takes 2", EAN13, "marks/top-margin", 2},
    {"crop mark length clamps", EAN13, "marks/crop-mark-length", 100},
    {"text block text", EAN13, "texts/0/text", "Price {price}"},
    {"text block font", EAN13, "texts/0/font-family", "Liberation Sans"},
    {"text block size", EAN13, "texts/0/font-size", 9.5},
    {"text block position", EAN13, "texts/0/offset-h", -3},
    {"text block offset clamps", EAN13, "texts/0/offset-v", 10000},
    {"text block leading", EAN13, "texts/0/leading", 19},
    {"text block width", EAN13, "texts/0/width", 100},
    {"text block without size gets 1", EAN13, "texts/1/font-size", 1},
    {"a gap in the numbering ends the blocks", EAN13, "texts/2", QVariant()},
    {"main text", EAN13, "main-text/text", "400638133393"},
    {"add-on text, later child", EAN13, "addon-text/text", "13"},
    {"justify in capitals", EAN13, "addon/justify", true},
    {"light margin indicator", EAN13, "light-margin-indicator/enabled", true},
    {"distance clamps to 50", EAN13, "distance-to-addon/distance", 50},
    {"bar height switch", EAN13, "bar-height/auto", false},
    {"bar height", EAN13, "bar-height/height", 30.5},
    {"human-readable text size", EAN13, "human-readable-text/size", 9},
    {"human-readable text without font has none", EAN13, "human-readable-text/font-family", ""},
    {"symbol width", VCARD, "generator-2d/symbol-width", 25.5},
    {"automatic setup", VCARD, "generator-2d/automatic-setup", false},
    {"vCard first name", VCARD, "vcard/firstName", "Ada"},
    {"vCard home city", VCARD, "vcard/home-city", "London"},
    {"invalid vCard clears the fields", inlineFile("qr-vcard-code", R"(<vcardJSON value="[1]"/>)"), "vcard/firstName",
     ""},
    {"error correction index", VCARD, "error-correction/item", "~55% (Level Q)"},
    {"GS1 first row", GS1, "gs1/0/appid", "21"},
    {"GS1 data keeps its blank", GS1, "gs1/1/data", "AB 7"},
    {"GS1 without braces has no rows", inlineFile("gs1-128", R"(<serializedData value="0112345"/>)"), "gs1/0",
     QVariant()},
    {"human-readable text switched off", GS1, "human-readable-text/visible", false},
    {"dashes with check digit select 4-4-2", NDC, "human-readable-text-format/item", "4-4-2"},
    {"dashes of another pattern select the first entry",
     inlineFile("ndc", R"(<mainText value="3-1234-5678-90"/><displayDashes value="true"/>)"),
     "human-readable-text-format/item", "No dashes"},
    {"dashes switched off", inlineFile("ndc", R"(<mainText value="31234-5678-90"/><displayDashes value="0"/>)"),
     "human-readable-text-format/item", "No dashes"},
    {"format index overrides the dashes",
     inlineFile("ndc", R"(<mainText value="31234-5678-90"/><displayDashes value="1"/>)"
                       R"(<multipleFormatDigits value="3"/>)"),
     "human-readable-text-format/item", "5-4-1"},
    {"ISBN values need the price type", inlineFile("isbn-13", R"(<isbnPrefix value="1"/>)"), "isbn/prefix", "978"},
    {"ISBN prefix", inlineFile("isbn-13", R"(<isbnPrefix value="1"/><isbnPrice value="0"/>)"), "isbn/prefix", "979"},
    {"ISBN price", inlineFile("isbn-13", R"(<isbnPrice value="1"/><addonPrice value="4.99"/>)"), "isbn/price", "4.99"},
    {"ISBN main text", inlineFile("isbn-13", R"(<isbnPrice value="1"/><mainText value="123456789"/>)"),
     "isbn/main-text", "123456789"},
    {"code set index", inlineFile("code-128", R"(<code128Type value="3"/>)"), "code-set/item", "C"},
    {"option index beyond the list takes the last", inlineFile("code-128", R"(<code128Type value="9"/>)"),
     "code-set/item", "C"},
    {"full ASCII", inlineFile("code-39", R"(<fullASCIICharSet value="yes"/>)"), "full-ascii/enabled", true},
    {"check digit word false", inlineFile("code-39", R"(<checkSymbol value="False"/>)"), "check-digit/enabled", false},
    {"square symbol from rectangular symbols", inlineFile("datamatrix", R"(<rectangularSymbols value="1"/>)"),
     "square-symbol/enabled", true},
    {"a child id renames the symbology", inlineFile("old-name", R"(<id value="ean-8"/>)"), "symbology", "ean-8"},
};

// Legacy sizes in dots are turned into millimetres: 12 dots at 600 dpi are 12 / 600 * 25.4 =
// 0.508. Out-of-range input is clamped and not refused, so a colour component of 999 counts as 255
// and becomes 1, and option index 9 selects the last code set.
TEST(LegacyBarcode, SetupAppliesEachLegacyValue)
{
    for (const FileCase& c : fileCases)
    {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = bytesOf(c.file);
        // A fixture that cannot be read would otherwise show up only as a confusing conversion
        // error.
        ASSERT_FALSE(bytes.isEmpty());
        const QVariant actual = savedValue(convert(bytes), QString::fromLatin1(c.path));
        // An invalid expectation has to be handled first: turned into a string it would be empty
        // and could not be told from a value that exists but is blank.
        if (!c.expected.isValid())
        {
            EXPECT_FALSE(actual.isValid());
            continue;
        }
        // Both sides are compared as text, so an integer in the table matches a double in the map:
        // 600 and 600.0 both read "600".
        EXPECT_EQ(actual.toString().toStdString(), c.expected.toString().toStdString());
    }
}

// The document is switched to RGB first and the file names no colour. Setup must still write the
// default front colour as CMYK, so it may not skip colours that the file leaves out.
TEST(LegacyBarcode, ConvertedColoursAreCmyk)
{
    const LegacyBarcode legacy(inlineFile("ean-13", ""));
    auto model = newDocument(legacy.id());
    model->get_colorFront()->setRgb(1, 0, 0, 1);
    legacy.setup(*model);
    EXPECT_FALSE(model->get_colorFront()->isRgb());
}

// Input that yields no symbology, given as a fixture name or as the bytes themselves.
struct BrokenCase
{
    const char* name;
    QByteArray file;
};

// Covers broken XML, XML without a root and a well-formed file whose empty id child cancels the
// name of the root tag. Two roots are not well-formed XML, so the first one may not be used
// either.
const BrokenCase brokenCases[] = {
    {"truncated", "legacy/truncated.xml"},
    {"not XML", "legacy/not-xml.xml"},
    {"empty", QByteArray()},
    {"declaration only", QByteArray("<?xml version=\"1.0\"?>")},
    {"two roots", QByteArray("<ean-13/><ean-8/>")},
    {"empty id child", QByteArray("<ean-13><id value=\"\"/></ean-13>")},
};

// The constructor throws, so no LegacyBarcode without an id can exist. The cause does not show:
// syntax errors and an empty id give the same message.
TEST(LegacyBarcode, FilesWithoutSymbologyAreRefused)
{
    for (const BrokenCase& c : brokenCases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            LegacyBarcode legacy(bytesOf(c.file));
            // Prints the id that was wrongly taken, which tells which part of the file was read.
            ADD_FAILURE() << "accepted as " << legacy.id().toStdString();
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.message().toStdString(), "The XML file contains no symbology information");
        }
    }
}

// Neither LegacyBarcode nor the document's constructor knows the list of symbologies; a
// well-formed file with an unknown id passes both, and only the factory lookup throws.
TEST(LegacyBarcode, UnknownSymbologyIsRefusedWhenTheModelIsMade)
{
    const LegacyBarcode legacy(inlineFile("ean-14", ""));
    Main model(legacy.id());
    EXPECT_THROW(initFromGenerator(model, testFactory()), FactoryException);
}

// EAN-13 values are offered to an EAN-8 document. The message alone would not be enough: the saved
// map is compared too, because the symbology has to be checked before the first value is written.
TEST(LegacyBarcode, SetupRefusesAModelOfAnotherSymbology)
{
    const LegacyBarcode legacy(bytesOf(EAN13));
    auto model = newDocument(QStringLiteral("ean-8"));
    const QVariantMap before = model->save();
    try
    {
        legacy.setup(*model);
        ADD_FAILURE() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.message().toStdString(), "Invalid model is passed for setup: symbology doesn't match");
    }
    EXPECT_EQ(model->save(), before);
}

} // namespace
