/*
 * Table-driven tests of the property setters of a document and its elements, reached by name
 * through Qt's meta-object system instead of by direct calls. A table row names an element and a
 * property; target() turns the element name into an object, and the test then reads or writes the
 * property as a QVariant. The tests on real properties start from fullDocument(), which first asks
 * for the optional elements so that the lookup finds them. They check starting values, the names
 * of change signals, and clamping together with its undo step. The last test calls the clamping
 * function by itself, without a document.
 */
#include "model/Setters.h"

#include "model/Main.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <string>

namespace
{

using Model::Main;

// A document that holds every element, fresh from the constructors.
std::unique_ptr<Main> fullDocument()
{
    // The getters below are called for their effect and their results are dropped: a test that
    // looks up an element by name needs it to exist already. The tests also look up marks, notes
    // and colorFront, which are not requested here.
    auto doc = std::make_unique<Main>("qr-code");
    doc->get_generator1D(true);
    doc->get_generator2D(true);
    doc->get_mainText(true);
    doc->get_addon(true);
    doc->get_distanceToAddon(true);
    doc->get_barHeight(true);
    doc->get_humanReadableText(true);
    doc->get_simpleText(true);
    doc->get_qr(true);
    doc->get_borderWidth(true);
    doc->get_vcard(true);
    doc->get_wifi(true);
    doc->get_epc(true);
    doc->get_isbn(true);
    doc->get_checkDigit(true);
    return doc;
}

// Finds the object a table row speaks about. The name "main" means the document itself; another
// name is read as a property of the document that holds a QObject pointer. A name that is no such
// property gives an invalid variant and so a null pointer, which the table tests check before they
// use it.
QObject* target(Main& doc, const char* element)
{
    // The conversion to std::string makes this a comparison of text; two const char pointers would
    // be compared by address.
    return std::string(element) == "main" ? &doc : doc.property(element).value<QObject*>();
}

// One expected starting value. The row is only data, so covering another property needs a new row
// and no new test code.
struct DefaultCase
{
    // Label that SCOPED_TRACE adds to a failure message, so that the failing row can be told from
    // the others in the loop.
    const char* name;
    // Either "main" or the name of a document property, as target() expects it.
    const char* element;
    // Looked up at run time: a misspelt name compiles and shows up only as an invalid variant in
    // the test.
    const char* property;
    // The literal in the row sets the type held here: 7 is stored as an int, 300.0 as a double and
    // true as a bool.
    QVariant expected;
};

// Has to stay above the table that copies it, because the objects of one source file are
// initialised from top to bottom.
const QString EMPTY;

// The constructor defaults of every element property (option lists and their indexes come from the generator).
const DefaultCase defaults[] = {
    {"scale", "main", "scale", 1.0},
    {"dpi", "main", "dpi", 300.0},
    {"width adjustment", "generator1D", "widthAdjustment", 0.0},
    {"symbol width", "generator2D", "symbolWidth", 4.2},
    {"automatic setup", "generator2D", "automaticSetup", true},
    {"main text", "mainText", "text", EMPTY},
    {"switch", "checkDigit", "enabled", false},
    {"addon justify", "addon", "justify", false},
    {"addon auto size", "addon", "autoSize", true},
    {"addon font size", "addon", "fontSize", 10.0},
    // 10
    {"addon font family", "addon", "fontFamily", EMPTY},
    {"addon font style", "addon", "fontStyle", EMPTY},
    {"distance to addon", "distanceToAddon", "distance", 7},
    {"automatic bar height", "barHeight", "automaticBarHeight", true},
    {"bar height", "barHeight", "barHeight", 22.85},
    {"text visible", "humanReadableText", "visible", true},
    {"text auto size", "humanReadableText", "autoSize", true},
    {"text font family", "humanReadableText", "fontFamily", EMPTY},
    {"text font style", "humanReadableText", "fontStyle", EMPTY},
    {"text size", "humanReadableText", "size", 10.0},
    // 20
    {"simple text below", "simpleText", "below", true},
    {"simple text distance", "simpleText", "distance", 1.0},
    {"QR masks", "qr", "bitMasks", QStringList()},
    {"QR reserve", "qr", "reserveEmptySpace", false},
    {"QR centre", "qr", "centerEmptySpace", true},
    {"QR reduce", "qr", "reduceEmptySpace", 4},
    {"border width", "borderWidth", "width", 4.8},
    {"vCard prefix", "vcard", "prefix", EMPTY},
    {"vCard home country", "vcard", "homeCountry", EMPTY},
    {"Wi-Fi SSID", "wifi", "ssid", EMPTY},
    // 30
    {"Wi-Fi password", "wifi", "password", EMPTY},
    {"Wi-Fi hidden", "wifi", "hidden", false},
    {"Wi-Fi encryptions", "wifi", "encryptions", QStringList()},
    {"EPC receiver", "epc", "receiver", EMPTY},
    {"EPC amount", "epc", "amount", 1.0},
    {"EPC notes", "epc", "notes", EMPTY},
    {"ISBN main text", "isbn", "mainText", EMPTY},
    {"ISBN price", "isbn", "price", EMPTY},
    {"ISBN prefixes", "isbn", "prefixes", QStringList()},
    {"ISBN format types", "isbn", "formatTypes", QStringList()},
    // 40
    {"border", "marks", "border", false},
    {"border line", "marks", "borderWidth", 0.1},
    {"border follows canvas", "marks", "borderFollowsCanvas", false},
    {"border padding", "marks", "borderCanvasPadding", 0.0},
    {"margins", "marks", "margins", true},
    {"left margin", "marks", "leftMargin", 2.0},
    {"right margin", "marks", "rightMargin", 2.0},
    {"top margin", "marks", "topMargin", 2.0},
    {"bottom margin", "marks", "bottomMargin", 2.0},
    {"crop marks", "marks", "cropMarks", false},
    // 50
    {"crop mark offset", "marks", "cropMarkOffset", 1.0},
    {"crop mark width", "marks", "cropMarkWidth", 0.1},
    {"crop mark length", "marks", "cropMarkLength", 20.0},
    {"canvas", "marks", "canvas", false},
    {"canvas width", "marks", "canvasWidth", 100.0},
    {"canvas height", "marks", "canvasHeight", 50.0},
    {"canvas offset H", "marks", "canvasOffsetH", 0.0},
    {"canvas offset V", "marks", "canvasOffsetV", 0.0},
    {"customer", "notes", "customer", EMPTY},
    {"comments", "notes", "comments", EMPTY},
    // 60
    {"spot colour", "colorFront", "spot", EMPTY},
};

// Only reads, so one document serves all rows and their order does not matter.
TEST(Setters, ConstructorDefaults)
{
    auto doc = fullDocument();
    for (const DefaultCase& c : defaults)
    {
        SCOPED_TRACE(c.name);
        QObject* object = target(*doc, c.element);
        // ASSERT leaves the whole test, so the rows after a failing one are not run. It is needed
        // here because the next statement dereferences the pointer.
        ASSERT_NE(object, nullptr);
        const QVariant value = object->property(c.property);
        // Tells an unknown property name apart from a wrong default: property() returns an invalid
        // variant for a name the object does not have.
        ASSERT_TRUE(value.isValid());
        EXPECT_EQ(value, c.expected);
    }
}

// Checks the declarations of the properties and sets no value. A property that is not constant
// must have a notify signal, and a writable one must follow the naming rule: widthAdjustment needs
// a signal called widthAdjustment_changed.
TEST(Setters, EveryWritablePropertyAnnouncesItsChanges)
{
    auto doc = fullDocument();
    // Kept by hand: the properties of a new element are checked only after its name is added here.
    const char* elementNames[] = {"main",
                                  "generator1D",
                                  "generator2D",
                                  "mainText",
                                  "checkDigit",
                                  "addon",
                                  "distanceToAddon",
                                  "barHeight",
                                  "humanReadableText",
                                  "simpleText",
                                  "qr",
                                  "borderWidth",
                                  "vcard",
                                  "wifi",
                                  "epc",
                                  "isbn",
                                  "marks",
                                  "notes",
                                  "colorFront"};
    for (const char* elementName : elementNames)
    {
        QObject* object = target(*doc, elementName);
        const QMetaObject* meta = object->metaObject();
        // Starting at propertyOffset() skips inherited properties. Starting at 0 would include
        // objectName from QObject, whose signal objectNameChanged does not follow the naming rule
        // and would fail the test.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        {
            const QMetaProperty property = meta->property(i);
            SCOPED_TRACE(std::string(elementName) + "." + property.name());
            // A constant property keeps its value for the life of the object, so it has nothing to
            // announce.
            if (property.isConstant())
            {
                continue;
            }
            // This comes before the check for writable properties, so read-only ones need a signal
            // too.
            ASSERT_TRUE(property.hasNotifySignal());
            const QByteArray notify = property.notifySignal().name();
            // The name of the signal is free for a read-only property, so it may share a signal
            // with other values.
            if (!property.isWritable())
            {
                continue;
            }
            EXPECT_EQ(notify, QByteArray(property.name()) + "_changed");
        }
    }
}

// One write beyond a limit and the value that must be stored for it. For example, writing 20.0 to
// scale stores 10.0, and the write is clamped, not refused.
struct LimitCase
{
    const char* name;
    const char* element;
    const char* property;
    // Passed to setProperty() as it stands, so its type should suit the property: an int for
    // distance, a double for width.
    QVariant input;
    // The limit itself, which is also what decides whether the write counts as a change.
    QVariant expected;
};

// The limits of every number property: the stored value for an input beyond each end.
const LimitCase limits[] = {
    {"scale below", "main", "scale", 0.0, 0.1},
    {"scale above", "main", "scale", 20.0, 10.0},
    {"dpi below", "main", "dpi", 1.0, 5.0},
    {"dpi above", "main", "dpi", 5000.0, 3000.0},
    {"width adjustment below", "generator1D", "widthAdjustment", -1.5, -1.0},
    {"width adjustment above", "generator1D", "widthAdjustment", 1.5, 1.0},
    {"symbol width below", "generator2D", "symbolWidth", 0.5, 1.0},
    {"symbol width above", "generator2D", "symbolWidth", 2000.0, 1000.0},
    {"addon font size below", "addon", "fontSize", 0.0, 1.0},
    {"addon font size above", "addon", "fontSize", 101.0, 100.0},
    // 10
    {"distance to addon below", "distanceToAddon", "distance", 3, 5},
    {"distance to addon above", "distanceToAddon", "distance", 80, 50},
    {"bar height below", "barHeight", "barHeight", 0.5, 1.0},
    {"bar height above", "barHeight", "barHeight", 150.0, 100.0},
    {"text size below", "humanReadableText", "size", -3.0, 1.0},
    {"text size above", "humanReadableText", "size", 1000.0, 100.0},
    {"simple text distance below", "simpleText", "distance", -1.0, 0.0},
    {"simple text distance above", "simpleText", "distance", 101.0, 100.0},
    {"QR reduce below", "qr", "reduceEmptySpace", -3, 0},
    {"QR reduce above", "qr", "reduceEmptySpace", 200, 177},
    // 20
    {"border width below", "borderWidth", "width", 0.001, 0.01},
    {"border width above", "borderWidth", "width", 11.0, 10.0},
    {"amount below", "epc", "amount", 0.0, 0.01},
    {"amount above", "epc", "amount", 1e12, 999999999.99},
    {"border line below", "marks", "borderWidth", 0.0, 0.001},
    {"border line above", "marks", "borderWidth", 20.0, 10.0},
    {"border padding below", "marks", "borderCanvasPadding", -1.0, 0.0},
    {"border padding above", "marks", "borderCanvasPadding", 200.0, 100.0},
    {"left margin below", "marks", "leftMargin", -1.0, 0.0},
    {"left margin above", "marks", "leftMargin", 101.0, 100.0},
    // 30
    {"right margin below", "marks", "rightMargin", -1.0, 0.0},
    {"right margin above", "marks", "rightMargin", 101.0, 100.0},
    {"top margin below", "marks", "topMargin", -1.0, 0.0},
    {"top margin above", "marks", "topMargin", 101.0, 100.0},
    {"bottom margin below", "marks", "bottomMargin", -1.0, 0.0},
    {"bottom margin above", "marks", "bottomMargin", 101.0, 100.0},
    {"crop mark offset below", "marks", "cropMarkOffset", -1.0, 0.0},
    {"crop mark offset above", "marks", "cropMarkOffset", 101.0, 100.0},
    {"crop mark width below", "marks", "cropMarkWidth", 0.0, 0.001},
    {"crop mark width above", "marks", "cropMarkWidth", 11.0, 10.0},
    // 40
    {"crop mark length below", "marks", "cropMarkLength", 0.0, 0.001},
    {"crop mark length above", "marks", "cropMarkLength", 101.0, 100.0},
    {"canvas width below", "marks", "canvasWidth", 5.0, 10.0},
    {"canvas width above", "marks", "canvasWidth", 1001.0, 1000.0},
    {"canvas height below", "marks", "canvasHeight", 5.0, 10.0},
    {"canvas height above", "marks", "canvasHeight", 1001.0, 1000.0},
    {"canvas offset H below", "marks", "canvasOffsetH", -5000.0, -1000.0},
    {"canvas offset H above", "marks", "canvasOffsetH", 5000.0, 1000.0},
    {"canvas offset V below", "marks", "canvasOffsetV", -5000.0, -1000.0},
    {"canvas offset V above", "marks", "canvasOffsetV", 5000.0, 1000.0},
};

// Writes each input by name, then checks the stored value, the number of undo steps and the way
// back.
TEST(Setters, LimitsOfEveryNumberProperty)
{
    for (const LimitCase& c : limits)
    {
        SCOPED_TRACE(c.name);
        // A new document for each row gives an empty undo stack, so the count below belongs to
        // this one write.
        auto doc = fullDocument();
        QObject* object = target(*doc, c.element);
        ASSERT_NE(object, nullptr);
        // Needed twice: to predict the number of steps and to check the value after undo.
        const QVariant before = object->property(c.property);
        // True means that the property exists and took the type of the input. It does not tell
        // whether the value was clamped.
        ASSERT_TRUE(object->setProperty(c.property, c.input));
        EXPECT_EQ(object->property(c.property), c.expected);
        // The clamped value, not the input, is compared with the current one. Border padding
        // starts at 0.0, so writing -1.0 stores 0.0 again and makes no step; writing 200.0 stores
        // 100.0 and makes one.
        EXPECT_EQ(doc->undo()->count(), before == c.expected ? 0 : 1);
        // QUndoStack::undo() does nothing on an empty stack, so the rows without a step need no
        // special case.
        doc->undo()->undo();
        EXPECT_EQ(object->property(c.property), before);
    }
}

// One call of the clamping function, described by the length of an option list instead of by the
// limits.
struct OptionCase
{
    const char* name;
    int index;
    // The upper limit passed on is count - 1, so 3 options allow 0 to 2 and an empty list gives
    // the limit -1.
    int count;
    int expected;
};

// Index limits: 0 .. count - 1, upper limit first, so an empty list stores -1 for 0 and above.
const OptionCase options[] = {
    {"inside", 1, 3, 1},
    {"above", 9, 3, 2},
    {"below", -4, 3, 0},
    {"empty list, zero", 0, 0, -1},
    {"empty list, above", 5, 0, -1},
    {"empty list, negative", -2, 0, 0},
};

// Fixes the result when the upper limit lies below the lower one, a case in which std::clamp has
// undefined behaviour.
TEST(Setters, ClampUpperFirst)
{
    for (const OptionCase& c : options)
    {
        SCOPED_TRACE(c.name);
        // With no options the limits are 0 and -1. Index 5 is above -1 and gives -1, which is not
        // raised to 0 afterwards; index -2 is not above -1 but is below 0, so it gives 0.
        EXPECT_EQ(Model::clampUpperFirst(c.index, 0, c.count - 1), c.expected);
    }
}

} // namespace
