/*
 * Checks the document class itself, without a generator: which elements it offers as Qt
 * properties, which of them exist from the start, how the others are created on demand, and which
 * writes can be undone. One table lists the elements in declaration order with their class, and
 * three tests walk through it, so property order, new documents and creating getters are held to
 * the same list. The remaining tests cover ownership of elements, default colours, metadata and
 * writes through the meta-object.
 */
#include "model/Main.h"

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

#include <QMetaProperty>
#include <gtest/gtest.h>
#include <string>

namespace
{

using Model::Main;

// The element properties of a document in declaration order, with the class each one holds.
struct ElementCase
{
    // The property name as the meta-object reports it, used both for lookup and for the order
    // check.
    const char* name;
    const char* expectedClass;
    // True for the elements a document has without any generator; the others appear when a getter
    // is asked to create them.
    bool expectedInNewDocument;
};

// The order is part of the test: it must match the declaration order of the properties and the
// list of getters in CreatingGettersMakeEveryElementWithItsClass. A new element has to be added at
// the same position in both lists.
const ElementCase elements[] = {
    {"generator1D", "Model::Elements::Generator1D", false},
    {"generator2D", "Model::Elements::Generator2D", false},
    {"mainText", "Model::Elements::StringProperty", false},
    {"mainTextMultiline", "Model::Elements::StringProperty", false},
    {"addonText", "Model::Elements::StringProperty", false},
    {"addon", "Model::Elements::Addon", false},
    {"lightMarginIndicator", "Model::Elements::BoolProperty", false},
    {"distanceToAddon", "Model::Elements::DistanceToAddon", false},
    {"barHeight", "Model::Elements::BarHeight", false},
    {"humanReadableText", "Model::Elements::HumanReadableText", false},
    // 10
    {"humanReadableTextFormat", "Model::Elements::ListProperty", false},
    {"simpleText", "Model::Elements::SimpleText", false},
    {"errorCorrection", "Model::Elements::ListProperty", false},
    {"adjustSize", "Model::Elements::ListProperty", false},
    {"qr", "Model::Elements::QR", false},
    {"ratio", "Model::Elements::ListProperty", false},
    {"numberSystem", "Model::Elements::ListProperty", false},
    {"startStopCharacters", "Model::Elements::BoolProperty", false},
    {"startSymbol", "Model::Elements::ListProperty", false},
    {"stopSymbol", "Model::Elements::ListProperty", false},
    // 20
    {"codeSet", "Model::Elements::ListProperty", false},
    {"checkDigit", "Model::Elements::BoolProperty", false},
    {"fullAscii", "Model::Elements::BoolProperty", false},
    {"squareSymbol", "Model::Elements::BoolProperty", false},
    {"borderType", "Model::Elements::ListProperty", false},
    {"borderWidth", "Model::Elements::BorderWidth", false},
    {"dataColumns", "Model::Elements::ListProperty", false},
    {"rowWidth", "Model::Elements::ListProperty", false},
    {"vcard", "Model::Elements::VCard", false},
    {"wifi", "Model::Elements::WiFi", false},
    // 30
    {"epc", "Model::Elements::EPC", false},
    {"isbn", "Model::Elements::ISBN", false},
    {"gs1", "Model::Elements::GS1", false},
    {"colorFront", "Model::Elements::Color", true},
    {"colorBack", "Model::Elements::Color", true},
    {"marks", "Model::Elements::Marks", true},
    {"texts", "Model::Elements::TextBlocks", true},
    {"notes", "Model::Elements::Notes", true},
};

QObject* elementOf(const Main& doc, const char* name)
{
    // Reads through the property system and not through a getter, so looking at an element cannot
    // create it. The result is null if the document lacks it.
    return doc.property(name).value<QObject*>();
}

TEST(Main, ElementPropertiesInDeclarationOrder)
{
    const QMetaObject& meta = Main::staticMetaObject;
    const int first = meta.indexOfProperty("undo");
    // indexOfProperty returns -1 for an unknown name, and the positions below would then be
    // counted from the wrong place.
    ASSERT_GE(first, 0);
    EXPECT_EQ(meta.indexOfProperty("scale"), first + 1);
    EXPECT_EQ(meta.indexOfProperty("dpi"), first + 2);
    // The elements start behind undo, scale and dpi, hence the offset of 3.
    int i = first + 3;
    for (const ElementCase& c : elements)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::string(meta.property(i).name()), c.name);
        // A constant property has no change signal, so a QML binding is not told about an element
        // that is created after it was read.
        EXPECT_TRUE(meta.property(i).isConstant());
        ++i;
    }
    // After the loop the index stands just behind the last table entry. Finding supportsFixing
    // there shows that no element was added to the class without a line in the table.
    EXPECT_EQ(std::string(meta.property(i).name()), "supportsFixing");
}

TEST(Main, NewDocumentHasOnlyTheElementsEveryDocumentHas)
{
    Main doc("ean-13");
    for (const ElementCase& c : elements)
    {
        SCOPED_TRACE(c.name);
        QObject* element = elementOf(doc, c.name);
        // Works in both directions: a required element that is null fails, and so does an optional
        // one that already exists.
        EXPECT_EQ(element != nullptr, c.expectedInNewDocument);
        if (element != nullptr)
        {
            EXPECT_EQ(std::string(element->metaObject()->className()), c.expectedClass);
        }
    }
    EXPECT_EQ(doc.symbology(), "ean-13");
    EXPECT_EQ(doc.scale(), 1.0);
    EXPECT_EQ(doc.dpi(), 300.0);
    EXPECT_FALSE(doc.supportsFixing());
    EXPECT_FALSE(doc.needsFixing());
    EXPECT_TRUE(doc.problem().isEmpty());
    EXPECT_TRUE(doc.textVariables().isEmpty());
    EXPECT_TRUE(doc.metadata().isEmpty());
    EXPECT_EQ(doc.undo()->count(), 0);
    // The property must hand out the very stack the getter returns, not another one.
    EXPECT_EQ(doc.property("undo").value<QUndoStack*>(), doc.undo());
}

TEST(Main, CreatingGettersMakeEveryElementWithItsClass)
{
    Main doc("qr-code");
    // The getters return shared pointers that are gone once each raw pointer is taken. The raw
    // pointers stay usable because the document keeps its own share of the elements. Braced lists
    // are evaluated from left to right, so creation follows the table.
    const std::vector<QObject*> created{
        doc.get_generator1D(true).get(),
        doc.get_generator2D(true).get(),
        doc.get_mainText(true).get(),
        doc.get_mainTextMultiline(true).get(),
        doc.get_addonText(true).get(),
        doc.get_addon(true).get(),
        doc.get_lightMarginIndicator(true).get(),
        doc.get_distanceToAddon(true).get(),
        doc.get_barHeight(true).get(),
        doc.get_humanReadableText(true).get(),
        doc.get_humanReadableTextFormat(true).get(),
        doc.get_simpleText(true).get(),
        doc.get_errorCorrection(true).get(),
        doc.get_adjustSize(true).get(),
        doc.get_qr(true).get(),
        doc.get_ratio(true).get(),
        doc.get_numberSystem(true).get(),
        doc.get_startStopCharacters(true).get(),
        doc.get_startSymbol(true).get(),
        doc.get_stopSymbol(true).get(),
        doc.get_codeSet(true).get(),
        doc.get_checkDigit(true).get(),
        doc.get_fullAscii(true).get(),
        doc.get_squareSymbol(true).get(),
        doc.get_borderType(true).get(),
        doc.get_borderWidth(true).get(),
        doc.get_dataColumns(true).get(),
        doc.get_rowWidth(true).get(),
        doc.get_vcard(true).get(),
        doc.get_wifi(true).get(),
        doc.get_epc(true).get(),
        doc.get_isbn(true).get(),
        doc.get_gs1(true).get(),
        doc.get_colorFront(true).get(),
        doc.get_colorBack(true).get(),
        doc.get_marks(true).get(),
        doc.get_texts(true).get(),
        doc.get_notes(true).get(),
    };
    // Stops before the loop, which uses one index for both lists and would otherwise read past the
    // shorter one.
    ASSERT_EQ(created.size(), std::size(elements));
    for (size_t i = 0; i < created.size(); ++i)
    {
        SCOPED_TRACE(elements[i].name);
        ASSERT_NE(created[i], nullptr);
        // The property must lead to the object the getter created, not to a second instance.
        EXPECT_EQ(elementOf(doc, elements[i].name), created[i]);
        EXPECT_EQ(std::string(created[i]->metaObject()->className()), elements[i].expectedClass);
    }
    // Creating elements is not an edit, so even all of them together leave the undo stack empty.
    EXPECT_EQ(doc.undo()->count(), 0);
}

// Callers use the argument false to ask whether an element exists, so the question itself must not
// create it. After one creating call both forms return the same object, which starts with its
// class defaults.
TEST(Main, GetterWithoutCreateLeavesAMissingElementMissing)
{
    Main doc("qr-code");
    EXPECT_EQ(doc.get_qr(false), nullptr);
    EXPECT_EQ(doc.qr(), nullptr);
    const auto qr = doc.get_qr(true);
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(doc.get_qr(false), qr);
    EXPECT_EQ(qr->reduceEmptySpace(), 4);
    EXPECT_TRUE(qr->centerEmptySpace());
}

// The pointer is declared outside the inner block, so the document is destroyed first. The element
// must neither be deleted with it nor lose its value, which matters to code that still holds an
// element while a document is closed.
TEST(Main, ElementsOutliveTheirDocumentWhileShared)
{
    std::shared_ptr<Model::Elements::QR> qr;
    {
        auto doc = std::make_shared<Main>("qr-code");
        qr = doc->get_qr(true);
        qr->set_reduceEmptySpace(9, false);
    }
    EXPECT_EQ(qr->reduceEmptySpace(), 9);
}

TEST(Main, DefaultColoursAreBlackOnWhite)
{
    Main doc("code-39");
    const auto front = doc.get_colorFront();
    const auto back = doc.get_colorBack();
    // Black and white differ only in the fourth of the five values: 1 for the front, 0 for the
    // back.
    EXPECT_EQ(front->cmyk(), (QList<double>{0, 0, 0, 1, 1}));
    EXPECT_FALSE(front->supportsTransparency());
    EXPECT_EQ(back->cmyk(), (QList<double>{0, 0, 0, 0, 1}));
    EXPECT_TRUE(back->supportsTransparency());
}

// Writing the same value twice gives two steps: metadata writes are not compared with the current
// value and not merged.
TEST(Main, MetadataIsAlwaysAStep)
{
    Main doc("code-39");
    doc.setMetadata("last-export-path", "/tmp/a.pdf");
    doc.setMetadata("last-export-path", "/tmp/a.pdf");
    EXPECT_EQ(doc.undo()->count(), 2);
    EXPECT_EQ(doc.metadata("last-export-path"), QVariant("/tmp/a.pdf"));

    doc.undo()->undo();
    doc.undo()->undo();
    // Undoing the first write keeps the key, with an invalid value.
    EXPECT_TRUE(doc.metadata().contains("last-export-path"));
    // An undone first write and a key that was never set both read as an invalid value; only
    // contains() on the whole map can tell them apart.
    EXPECT_FALSE(doc.metadata("last-export-path").isValid());
    EXPECT_FALSE(doc.metadata("absent").isValid());
}

TEST(Main, WritesFromTheMetaObjectAreUndoable)
{
    Main doc("code-39");
    // setProperty returns false if the class declares no such property, in which case it would
    // only attach a dynamic one; the assertion therefore catches a renamed property.
    ASSERT_TRUE(doc.setProperty("problem", QString("Invalid check digit")));
    ASSERT_TRUE(doc.setProperty("needsFixing", true));
    EXPECT_EQ(doc.undo()->count(), 2);
    // Undo runs backwards: the first call takes back needsFixing, the second the problem text.
    doc.undo()->undo();
    doc.undo()->undo();
    EXPECT_TRUE(doc.problem().isEmpty());
    EXPECT_FALSE(doc.needsFixing());
}

} // namespace
