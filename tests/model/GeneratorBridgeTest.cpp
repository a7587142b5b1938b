/*
 * Checks the functions that carry settings between a document and a barcode generator: filling a
 * new document from a generator's capabilities, building a generator from a document, repairing or
 * checking the document, and reading the printed texts. The tests mostly create a document by
 * symbology id, edit its elements, call a bridge function with the shared test factory and compare
 * elements, saved map and undo stack with literals. The undo count is part of the contract: set-up
 * and checks leave it alone, while a repair adds exactly one step. Unknown symbologies either
 * throw or are logged with an empty result, depending on the function called.
 */
#include "model/GeneratorBridge.h"

#include "barcodeslib/Capabilities.h"
#include "common/Exception.h"
#include "model/GeneratorCapabilities.h"
#include "model/SavedBarcode.h"
#include "model/elements/GS1.h"
#include "model/elements/HumanReadableText.h"
#include "model/elements/ISBN.h"
#include "model/elements/ListProperty.h"
#include "model/elements/StringProperty.h"
#include "model/elements/VCard.h"
#include "model/elements/WiFi.h"
#include "tests/model/ModelFixtures.h"

#include <QMetaProperty>
#include <gtest/gtest.h>
#include <set>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Model::Main;
namespace Elements = Model::Elements;

// Sends the default logger to a string for as long as it lives.
class LogCapture
{
public:
    // The old default logger is saved in the initialiser list, before the body replaces it;
    // otherwise the destructor would have nothing to restore.
    LogCapture() : m_previous(spdlog::default_logger())
    {
        spdlog::set_default_logger(
            std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(m_stream)));
        // Only level and message are printed, with no time or thread id, so a test can compare the
        // whole captured text with a literal.
        spdlog::default_logger()->set_pattern("%l %v");
    }
    // Restoring the logger here, before the members are destroyed, keeps later log calls from
    // writing through the sink into a stream that is gone.
    ~LogCapture() { spdlog::set_default_logger(m_previous); }
    std::string text() const { return m_stream.str(); }

private:
    // The sink keeps a reference to this stream, not a copy, so the stream has to live as long as
    // the capturing logger is the default one.
    std::ostringstream m_stream;
    std::shared_ptr<spdlog::logger> m_previous;
};

// The element properties of a document that are set.
std::set<std::string> existingElements(const Main& model)
{
    std::set<std::string> names;
    const QMetaObject* meta = model.metaObject();
    // Starting at propertyOffset leaves out properties inherited from QObject, such as objectName.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
    {
        const QMetaProperty property = meta->property(i);
        // Elements are exposed as plain QObject pointers. A property declared with a subclass
        // pointer, like the QUndoStack of undo, has a type id of its own and is passed over, as
        // are numbers and strings. A null pointer means the document lacks that element.
        if (property.userType() == QMetaType::QObjectStar && property.read(&model).value<QObject*>() != nullptr)
        {
            names.insert(property.name());
        }
    }
    return names;
}

// One symbology with the exact set of elements its new document must have; an extra element fails
// the comparison just as a lacking one does.
struct ElementsCase
{
    const char* symbology;
    std::set<std::string> expected;
    bool supportsFixing;
};

// Has to stay above elementsCases: globals of one source file are initialised from top to bottom,
// and that table calls with(), which reads this set.
const std::set<std::string> EVERY_DOCUMENT{"colorFront", "colorBack", "marks", "texts", "notes"};

// Takes the set by value, so the symbology's own names can be extended in place and returned.
std::set<std::string> with(std::set<std::string> names)
{
    names.insert(EVERY_DOCUMENT.begin(), EVERY_DOCUMENT.end());
    return names;
}

// The capabilities of each generator (barcodeslib/*Generator.h) and the elements that stand for them.
const ElementsCase elementsCases[] = {
    {"ean-13",
     with({"generator1D", "mainText", "addonText", "addon", "lightMarginIndicator", "distanceToAddon", "barHeight",
           "humanReadableText"}),
     true},
    {"isbn-13",
     with(
         {"generator1D", "addon", "lightMarginIndicator", "distanceToAddon", "barHeight", "humanReadableText", "isbn"}),
     true},
    {"qr-vcard-code", with({"generator2D", "mainTextMultiline", "errorCorrection", "adjustSize", "qr", "vcard"}),
     false},
    {"gs1-128", with({"generator1D", "lightMarginIndicator", "barHeight", "humanReadableText", "simpleText", "gs1"}),
     true},
    {"upc-e", with({"generator1D", "mainText", "barHeight", "humanReadableText", "numberSystem"}), true},
};

// Compares whole sets, so a capability that is read but not expected shows up too. The undo stack
// must be empty because filling a new document is not an edit the user could take back.
TEST(GeneratorBridge, NewDocumentGetsTheElementsOfItsCapabilities)
{
    for (const ElementsCase& c : elementsCases)
    {
        SCOPED_TRACE(c.symbology);
        const auto model = newDocument(QString::fromLatin1(c.symbology));
        EXPECT_EQ(existingElements(*model), c.expected);
        EXPECT_EQ(model->supportsFixing(), c.supportsFixing);
        EXPECT_EQ(model->undo()->count(), 0);
    }
}

TEST(GeneratorBridge, NewDocumentTakesTheGeneratorDefaults)
{
    const auto ean = newDocument(QStringLiteral("ean-13"));
    EXPECT_EQ(ean->get_mainText()->text().toStdString(), "1234567890128");
    EXPECT_EQ(ean->get_addonText()->text().toStdString(), "12345");

    // "None,WEP,WPA,WPA2", WPA by default.
    const auto wifi = newDocument(QStringLiteral("qr-wifi-code"));
    EXPECT_EQ(wifi->get_wifi()->encryptions().join(',').toStdString(), "None,WEP,WPA,WPA2");
    // The index counts from 0, so 2 is WPA, the third of the four entries.
    EXPECT_EQ(wifi->get_wifi()->encryption(), 2);

    // Codabar start and stop characters arrive as "ABCD" and become four entries.
    const auto codabar = newDocument(QStringLiteral("codabar"));
    EXPECT_EQ(codabar->get_startSymbol()->list().join(',').toStdString(), "A,B,C,D");
}

// A generator whose option lists are whatever the test gives, to see how indexes are clamped on reading.
class ListsGenerator : public BarcodesLib::IGenerator, public BarcodesLib::IErrorCorrection, public BarcodesLib::IRatio
{
public:
    // The list is passed on as one comma-separated string, the form in which generators report
    // their options; the index is returned unchecked, so that any clamping seen by the test
    // happens in the bridge.
    ListsGenerator(std::string list, int index) : m_list(std::move(list)), m_index(index) {}
    BarcodesLib::Size size(BarcodesLib::ITextMeasurement*) override { return {}; }
    void draw(BarcodesLib::ICanvas*, BarcodesLib::ITextMeasurement*, const BarcodesLib::Point&) override {}
    int validate() override { return 0; }
    std::string errorCorrectionList() override { return m_list; }
    int errorCorrection() override { return m_index; }
    void setErrorCorrection(int) override {}
    std::string ratioList() override { return "2.0,2.5,3.0"; }
    // Deliberately below 0, to exercise the lower bound of the clamping while the error correction
    // index exercises the upper one.
    int ratio() override { return -4; }
    void setRatio(int) override {}

private:
    std::string m_list;
    int m_index;
};

// A raw list and index as the generator reports them, and the entry count and index the element
// must end up with.
struct ListCase
{
    const char* name;
    const char* list;
    int index;
    int expectedCount;
    int expectedIndex;
};

const ListCase listCases[] = {
    {"index inside the list", "L,M,Q,H", 1, 4, 1},
    {"index beyond the list takes the last entry", "L,M,Q,H", 7, 4, 3},
    {"empty entries are kept", "L,,H", 2, 3, 2},
    {"empty list turns an index into -1", "", 0, 0, -1},
};

// With four entries an index of 7 becomes 3, the last one. An empty string gives no entries at
// all, not one empty entry, so the last index is -1 and 0 is lowered to that. In "L,,H" the blank
// middle entry counts, otherwise index 2 would be cut to 1.
TEST(GeneratorBridge, OptionIndexesAreClampedToTheirLists)
{
    for (const ListCase& c : listCases)
    {
        SCOPED_TRACE(c.name);
        // The document is built directly and the generator handed over by the test, so the id
        // "fake" is not looked up in a factory.
        Main model(QStringLiteral("fake"));
        ListsGenerator generator(c.list, c.index);
        readCapabilitySettings(model, &generator);
        const auto element = model.get_errorCorrection();
        // An assertion, not an expectation, since the next lines dereference the element.
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->list().size(), c.expectedCount);
        EXPECT_EQ(element->index(), c.expectedIndex);
        // A negative index becomes the first entry.
        EXPECT_EQ(model.get_ratio()->index(), 0);
        EXPECT_EQ(model.undo()->count(), 0);
    }
}

TEST(GeneratorBridge, FixingIsOneUndoStep)
{
    auto model = newDocument(QStringLiteral("ean-13"));
    // 123456789012 has the check digit 8 (GS1 General Specifications 7.9.1): 0 is repaired.
    model->get_mainText()->set_text(QStringLiteral("1234567890120"), false);
    model->get_addonText()->set_text(QStringLiteral("12x"), false);
    // Read after both edits, so the comparison below counts only what the repair adds, whatever
    // the edits put on the stack.
    const int before = model->undo()->count();

    const ProblemInfo result = fixModel(*model, testFactory());

    EXPECT_EQ(result, ProblemInfo(0));
    // Weights 1 and 3 alternate from the left: 123456789012 sums to 92, and 8 brings that to 100.
    EXPECT_EQ(model->get_mainText()->text().toStdString(), "1234567890128");
    ASSERT_EQ(model->undo()->count(), before + 1);
    EXPECT_EQ(model->undo()->undoText().toStdString(), "Fixing");
    // A single undo must bring back both texts. If the repair pushed a step per element, one of
    // them would still hold its repaired value here.
    model->undo()->undo();
    EXPECT_EQ(model->get_mainText()->text().toStdString(), "1234567890120");
    EXPECT_EQ(model->get_addonText()->text().toStdString(), "12x");
}

// The defaults of these symbologies are already valid, so the saved map must be identical
// afterwards. The count of 0 also rules out an empty step, which would give the user an undo entry
// that does nothing.
TEST(GeneratorBridge, FixingAValidDocumentChangesNothing)
{
    const char* const symbologies[] = {"ean-13", "gs1-128", "isbn-13", "qr-code", "code-128"};
    for (const char* symbology : symbologies)
    {
        SCOPED_TRACE(symbology);
        auto model = newDocument(QString::fromLatin1(symbology));
        const QVariantMap before = model->save();
        EXPECT_EQ(fixModel(*model, testFactory()), ProblemInfo());
        EXPECT_EQ(model->save(), before);
        EXPECT_EQ(model->undo()->count(), 0);
    }
}

TEST(GeneratorBridge, FixingGs1RowsIsOneStep)
{
    auto model = newDocument(QStringLiteral("gs1-128"));
    // A GTIN of 13 digits with a wrong check digit: fixing pads it to 14 digits and recomputes the check digit
    // (GS1 General Specifications 7.9.1: 09506000134352).
    model->get_gs1()->set_generatorsLibItems({{0, "01", "0950600013435"}, {0, "10", "ABC123"}}, false);
    const auto rowsBefore = model->get_gs1()->rows();
    const int before = model->undo()->count();
    fixModel(*model, testFactory());
    // Two rows are set, yet the repair counts as one step, and the undo below has to restore the
    // complete row list.
    EXPECT_EQ(model->undo()->count(), before + 1);
    // The result is the 13 given digits followed by a new check digit. With weights 3 and 1
    // alternating from the left they sum to 78, so the digit is 2.
    EXPECT_EQ(model->get_gs1()->rows()[0].data.toStdString(), "09506000134352");
    model->undo()->undo();
    EXPECT_EQ(model->get_gs1()->rows(), rowsBefore);
}

// The valid row comes first on purpose: the overall result must come from the second row, and the
// message must land on that row and not on its neighbour. The correct last digit would be 2, not
// 3.
TEST(GeneratorBridge, CheckReportsTheFirstBadGs1ItemAndEachRowStatus)
{
    auto model = newDocument(QStringLiteral("gs1-128"));
    model->get_gs1()->set_generatorsLibItems({{0, "10", "ABC123"}, {0, "01", "09506000134353"}}, true);
    const QVariantMap before = model->save();

    const ProblemInfo result = checkNeedsFixing(*model, testFactory());

    EXPECT_EQ(result, ProblemInfo(BarcodesLib::InvalidCheckDigit));
    const auto& rows = model->get_gs1()->rows();
    // Stops the test before rows[1] is read if a row was lost.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].status.toStdString(), "");
    EXPECT_EQ(rows[1].status.toStdString(), "Invalid check digit");
    // A check may write row statuses, but neither the saved data nor the undo stack may show it.
    EXPECT_EQ(model->save(), before);
    EXPECT_EQ(model->undo()->count(), 0);
}

// The main and add-on texts a symbology prints for its default document; an empty add-on stands
// for a symbology that prints none.
struct FixedTextCase
{
    const char* name;
    const char* symbology;
    const char* expectedMain;
    const char* expectedAddon;
};

// Printed texts: EAN-13 and ISBN check digits per GS1 General Specifications 7.9.1, the ISBN price add-on
// "51000" ("5" US dollars, 10.00, ISBN Users' Manual), the GS1 element string in round brackets.
const FixedTextCase fixedTextCases[] = {
    {"EAN-13 data and add-on", "ean-13", "1234567890128", "12345"},
    {"ISBN digits and price add-on", "isbn-13", "9781234567897", "51000"},
    {"QR data as typed", "qr-code", "Sample Text", ""},
    {"GS1 element string", "gs1-128", "(01)98898765432106", ""},
};

// The documents are left at their defaults. The ISBN one has no main text element, so its digits
// are composed from the isbn element: 978 and 123456789 sum to 133 with weights 1 and 3, which
// gives the check digit 7.
TEST(GeneratorBridge, FixedTexts)
{
    for (const FixedTextCase& c : fixedTextCases)
    {
        SCOPED_TRACE(c.name);
        const auto model = newDocument(QString::fromLatin1(c.symbology));
        EXPECT_EQ(fixedMainText(*model, testFactory()).toStdString(), c.expectedMain);
        EXPECT_EQ(fixedAddonText(*model, testFactory()).toStdString(), c.expectedAddon);
    }
}

TEST(GeneratorBridge, GeneratorIsConfiguredFromTheDocument)
{
    auto ean = newDocument(QStringLiteral("ean-13"));
    ean->get_mainText()->set_text(QStringLiteral("400638133393"), true);
    auto generator = makeGenerator(*ean, testFactory());
    auto* text = dynamic_cast<BarcodesLib::IMainText*>(generator.get());
    ASSERT_NE(text, nullptr);
    // The 12 digits come back without a thirteenth, so building a generator copies the text and
    // does not repair or complete it.
    EXPECT_EQ(text->text(), "400638133393");

    // The prefix index reaches the generator before the main text, so the printed digits start with 979.
    auto isbn = newDocument(QStringLiteral("isbn-13"));
    // Index 1 selects 979; index 0 stands for 978.
    isbn->get_isbn()->set_prefix(1, true);
    EXPECT_EQ(fixedMainText(*isbn, testFactory()).left(3).toStdString(), "979");
}

TEST(GeneratorBridge, TextsReachTheGeneratorAsUtf8)
{
    // ASCII texts are copied unit by unit, others go through UTF-8 encoding: both must give QString's UTF-8.
    struct Case
    {
        const char* name;
        QString text;
    };
    // The cases sit on both sides of the ASCII limit: 0x7f takes one byte in UTF-8, 0x80 takes
    // two. The character outside the BMP is two units in a QString but four bytes in UTF-8. Its
    // "B" is a separate literal because a hex escape would otherwise swallow it as a further
    // digit.
    const Case cases[] = {
        {"empty", QString()},
        {"ASCII", QStringLiteral("Code 128 {x}")},
        {"ASCII longer than a short string", QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")},
        {"DEL is still ASCII", QString(QChar(0x7f))},
        {"Latin-1 at the end", QStringLiteral("Gr\u00f6\u00dfe")},
        {"first unit past ASCII", QString(QChar(0x80))},
        {"outside the BMP", QString::fromUtf8("A\xf0\x9f\x98\x80"
                                              "B")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto model = newDocument(QStringLiteral("code-128"));
        model->get_mainText()->set_text(c.text, true);
        // The font family is a second string setting that reaches the generator through another
        // interface, so both ways of copying a text are checked.
        model->get_humanReadableText()->set_fontFamily(c.text, true);
        auto generator = makeGenerator(*model, testFactory());
        // The factory's generators share one base type and offer their settings through further
        // interfaces, so a cast that yields null means the generator lacks that capability.
        auto* text = dynamic_cast<BarcodesLib::IMainText*>(generator.get());
        auto* readable = dynamic_cast<BarcodesLib::IHumanReadableText*>(generator.get());
        ASSERT_NE(text, nullptr);
        ASSERT_NE(readable, nullptr);
        const QByteArray expected = c.text.toUtf8();
        EXPECT_EQ(text->text(), std::string(expected.constData(), static_cast<std::size_t>(expected.size())));
        EXPECT_EQ(readable->textFontFamily(),
                  std::string(expected.constData(), static_cast<std::size_t>(expected.size())));
    }
}

TEST(GeneratorBridge, EverySymbologyIsConfiguredAlikeOnAFreshThreadAndAfterOthers)
{
    // Which configuring steps a generator class needs is found once per class and thread: a thread that meets a
    // symbology first and this thread, which has met every other one before (in the reverse order), must configure
    // the generators alike.
    struct Configured
    {
        // The validation code, or -1 if no generator could be made.
        int code;
        std::string text;
    };
    const auto configure = [](const std::shared_ptr<Model::Main>& document) {
        auto generator = makeGenerator(*document, testFactory());
        const int code = generator ? generator->validate() : -1;
        // The generator above is only validated; fixedMainText gets the document and the factory
        // again, so the printed text comes from a call of its own.
        return Configured{code, fixedMainText(*document, testFactory()).toStdString()};
    };
    std::vector<std::shared_ptr<Model::Main>> documents;
    for (const auto& entry : testFactory()->generators())
    {
        documents.push_back(newDocument(QString::fromStdString(entry.id)));
        // A text other than the generator's default, so that a step left out shows.
        if (auto text = documents.back()->get_mainText())
        {
            text->set_text(QStringLiteral("12345"), true);
        }
    }
    // Without this guard an empty factory would let the loops below pass without comparing
    // anything.
    ASSERT_GT(documents.size(), 10u);
    for (auto it = documents.rbegin(); it != documents.rend(); ++it)
    {
        // The result is dropped on purpose: the call only makes this thread meet the generator
        // classes before the comparison.
        configure(*it);
    }
    for (const auto& document : documents)
    {
        SCOPED_TRACE(document->symbology().toStdString());
        Configured fresh{};
        // A new thread per document starts with nothing remembered. Joining at once means that
        // fresh is written before it is read and that the document is not used by two threads
        // together.
        std::thread([&] { fresh = configure(document); }).join();
        const Configured warm = configure(document);
        EXPECT_EQ(warm.code, fresh.code);
        EXPECT_EQ(warm.text, fresh.text);
    }
}

// Differs from the test above in direction: there a generator is configured from a document, here
// a document is filled from a generator.
TEST(GeneratorBridge, EverySymbologyGetsTheSameNewDocumentOnAFreshThreadAndAfterOthers)
{
    // The reading steps a generator class needs are found once per class and thread as well: a new document made
    // on a thread that meets its symbology first must equal one made here after every other symbology.
    std::vector<std::string> ids;
    for (const auto& entry : testFactory()->generators())
    {
        ids.push_back(entry.id);
    }
    ASSERT_GT(ids.size(), 10u);
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
    {
        newDocument(QString::fromStdString(*it));
    }
    for (const std::string& id : ids)
    {
        SCOPED_TRACE(id);
        QVariantMap fresh;
        // The document is created, saved and released on the same thread; only the plain map
        // crosses over, so no QObject is used outside the thread it belongs to.
        std::thread([&] { fresh = newDocument(QString::fromStdString(id))->save(); }).join();
        const QVariantMap warm = newDocument(QString::fromStdString(id))->save();
        // Compared as JSON text so that a failure prints the differing values.
        EXPECT_EQ(mapToJson(warm).toStdString(), mapToJson(fresh).toStdString());
    }
}

// A vCard document has both a multiline text and a vcard element. Once the record has content, the
// printed text is built from it alone, and the typed text must not leak into it.
TEST(GeneratorBridge, VCardRecordWinsOverTheMultilineText)
{
    auto model = newDocument(QStringLiteral("qr-vcard-code"));
    ASSERT_NE(model->get_mainTextMultiline(), nullptr);
    model->get_mainTextMultiline()->set_text(QStringLiteral("left over"), true);
    model->get_vcard()->set_firstName(QStringLiteral("Ada"), true);
    const QString printed = fixedMainText(*model, testFactory());
    EXPECT_TRUE(printed.startsWith(QStringLiteral("BEGIN:VCARD"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Ada")));
    EXPECT_FALSE(printed.contains(QStringLiteral("left over")));
}

// A saved map that cannot be loaded, and the full message its exception must carry.
struct LoadErrorCase
{
    const char* name;
    QVariantMap saved;
    const char* expected;
};

// The id appears twice in the message. If the text were built by chained arg() calls, an id such
// as "%1%2" put in first would have its own markers replaced by the next call, which the last case
// would reveal.
const LoadErrorCase loadErrorCases[] = {
    {"no symbology", {}, "Unable to read symbology from the saved barcode"},
    {"empty symbology", {{"symbology", ""}}, "Unable to read symbology from the saved barcode"},
    {"unknown symbology",
     {{"symbology", "ean-14"}},
     "Unable to initialize barcode 'ean-14': Can't create object of type ean-14"},
    {"placeholders in the id stay as they are",
     {{"symbology", "%1%2"}},
     "Unable to initialize barcode '%1%2': Can't create object of type %1%2"},
};

TEST(GeneratorBridge, LoadSavedBarcodeRefusesUnknownSymbologies)
{
    for (const LoadErrorCase& c : loadErrorCases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            loadSavedBarcode(c.saved, testFactory());
            // Reached only if loading returns normally; without it a map that is wrongly accepted
            // would pass unnoticed.
            ADD_FAILURE() << "no exception";
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.message().toStdString(), c.expected);
        }
    }
}

TEST(GeneratorBridge, InitFromUnknownSymbologyThrowsFactoryException)
{
    // The constructor takes any id; the symbology is looked up only when a factory comes into
    // play.
    Main model(QStringLiteral("ean-14"));
    EXPECT_THROW(initFromGenerator(model, testFactory()), FactoryException);
    // For the same unknown id makeGenerator returns null where initFromGenerator throws, so its
    // callers have to test the pointer.
    EXPECT_EQ(makeGenerator(model, testFactory()), nullptr);
}

// These four calls swallow the factory's exception. fixModel returns the same value as for a valid
// document, so the log is the only sign of the failure; the literal below also pins one error line
// per call, in call order.
TEST(GeneratorBridge, FailuresAreLoggedAndGiveNeutralResults)
{
    LogCapture log;
    Main model(QStringLiteral("ean-14"));
    EXPECT_EQ(fixModel(model, testFactory()), ProblemInfo());
    EXPECT_EQ(checkNeedsFixing(model, testFactory()), ProblemInfo());
    EXPECT_TRUE(fixedMainText(model, testFactory()).isEmpty());
    EXPECT_TRUE(fixedAddonText(model, testFactory()).isEmpty());
    EXPECT_EQ(log.text(), "error Error fixing generator 'ean-14': Can't create object of type ean-14\n"
                          "error Error checking if generator 'ean-14' needs fixing: Can't create object of type "
                          "ean-14\n"
                          "error Error getting fixed main text from generator 'ean-14': Can't create object of type "
                          "ean-14\n"
                          "error Error getting fixed addon text from generator 'ean-14': Can't create object of "
                          "type ean-14\n");
    EXPECT_EQ(model.undo()->count(), 0);
}

} // namespace
