/*
 * Checks how a record of barcode data is read from a line of text, written back to one, filled
 * into templates and applied to documents of several symbologies. Most tests walk a table of cases
 * in one loop, with SCOPED_TRACE naming the case that fails. Tests that apply a record use a new
 * document for each case, so no case sees the edits of another, and most read the outcome from the
 * map that save() returns. The last test closes the circle: rows of one document become a record,
 * and the record must give the same rows in a second document.
 */
#include "model/DataRecord.h"

#include "common/Exception.h"
#include "model/elements/EPC.h"
#include "model/elements/GS1.h"
#include "model/elements/ISBN.h"
#include "model/elements/StringProperty.h"
#include "model/elements/VCard.h"
#include "model/elements/WiFi.h"
#include "tests/model/ModelFixtures.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

namespace
{

using Model::Main;

// The record's own data wins over a variable of the same name: "data" ends as "123" and not as
// "column". The empty second and fourth arguments add no key, so the map holds just three entries.
TEST(DataRecord, NamedFieldsAreVariablesToo)
{
    const DataRecord record(QStringLiteral("123"), QString(), QStringLiteral("9.99"), QString(),
                            {{QStringLiteral("data"), QStringLiteral("column")}, {QStringLiteral("sku"), 7}});
    const QVariantMap expected{{QStringLiteral("data"), QStringLiteral("123")},
                               {QStringLiteral("price"), QStringLiteral("9.99")},
                               {QStringLiteral("sku"), 7}};
    EXPECT_EQ(record.variables, expected);
}

struct FromStringCase
{
    const char* name;
    const char* text;
    const char* data;
    const char* addon;
};

const FromStringCase fromStringCases[] = {
    {"data only", "4006381333931", "4006381333931", ""},
    {"data and add-on trimmed, third part dropped", " 4006381333931 ; 12 ;x", "4006381333931", "12"},
    {"empty add-on", "123;", "123", ""},
    {"empty text", "", "", ""},
};

TEST(DataRecord, FromString)
{
    for (const FromStringCase& c : fromStringCases)
    {
        SCOPED_TRACE(c.name);
        const DataRecord record = DataRecord::fromString(QString::fromLatin1(c.text));
        EXPECT_EQ(record.data.toStdString(), c.data);
        EXPECT_EQ(record.addon.toStdString(), c.addon);
        // For an empty text this holds whether or not the key exists, since value() gives an
        // invalid QVariant for a missing key and that reads as an empty string.
        EXPECT_EQ(record.variables.value(QStringLiteral("data")).toString().toStdString(), c.data);
        // A third part of the line is not taken as the price either: the "x" of the second case is
        // gone.
        EXPECT_TRUE(record.price.isEmpty());
    }
}

// The overload that gets a document uses it to decide whether a semicolon separates data from
// add-on. EAN-13 and ISBN texts are split. QR Code, Code 128 and GS1-128 have no add-on and may
// hold the character as data, so "key=1;value=2" stays whole. Blanks at the ends are trimmed in
// both kinds, as the QR Code case shows.
TEST(DataRecord, FromStringSplitsOnlyForDocumentsWithAnAddOn)
{
    struct Case
    {
        const char* name;
        const char* symbology;
        const char* text;
        const char* data;
        const char* addon;
    };
    const Case cases[] = {
        {"EAN-13 add-on", "ean-13", " 4006381333931 ; 12 ;x", "4006381333931", "12"},
        {"ISBN price add-on", "isbn-13", "978-1-2345-6789-7;51234", "978-1-2345-6789-7", "51234"},
        {"QR Code keeps every part", "qr-code", " N:Doe;John;;; ", "N:Doe;John;;;", ""},
        {"Code 128 keeps every part", "code-128", "key=1;value=2", "key=1;value=2", ""},
        {"GS1-128 keeps every part", "gs1-128", "(01)09501101530003(10)A;B", "(01)09501101530003(10)A;B", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto model = newDocument(QString::fromLatin1(c.symbology));
        const DataRecord record = DataRecord::fromString(QString::fromLatin1(c.text), *model);
        EXPECT_EQ(record.data.toStdString(), c.data);
        EXPECT_EQ(record.addon.toStdString(), c.addon);
    }
}

struct ToStringCase
{
    const char* name;
    DataRecord record;
    const char* expected;
};

const ToStringCase toStringCases[] = {
    {"data and add-on", DataRecord(QStringLiteral("123"), QStringLiteral("12")), "123;12"},
    {"data and price", DataRecord(QStringLiteral("123"), QString(), QStringLiteral("9.99")), "123;9.99"},
    {"add-on before price", DataRecord(QStringLiteral("123"), QStringLiteral("12"), QStringLiteral("9.99")), "123;12"},
    {"data alone", DataRecord(QStringLiteral("123")), "123"},
    {"empty data gives the fallback", DataRecord(QString(), QStringLiteral("12")), "fallback"},
};

// At most one part follows the data: the add-on if there is one, otherwise the price. Without data
// the fallback replaces the whole line, so an add-on of "12" on its own is dropped.
TEST(DataRecord, ToString)
{
    for (const ToStringCase& c : toStringCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DataRecord::toString(c.record, QStringLiteral("fallback")).toStdString(), c.expected);
    }
}

struct SubstituteCase
{
    const char* name;
    const char* text;
    const char* data;
    // When true, the text is a template and the data steps in only if nothing was filled: "Item"
    // with data "999" gives "999", and with empty data gives an empty text. When false, data that
    // is not empty replaces the text at once, placeholders or not, and the text is filled only if
    // the data is empty.
    bool dataWhenUnchanged;
    QVariantMap variables;
    const char* expected;
};

const SubstituteCase substituteCases[] = {
    {"placeholder ignores case", "Item {SKU}", "", true, {{"sku", "4711"}}, "Item 4711"},
    {"every occurrence", "{a}-{A}", "", false, {{"a", "x"}}, "x-x"},
    {"no placeholder gives the data", "Item", "999", true, {{"sku", "4711"}}, "999"},
    {"data wins when templates are off", "Item {sku}", "999", false, {{"sku", "4711"}}, "999"},
    {"unknown placeholder stays", "{colour} {sku}", "", false, {{"sku", "1"}}, "{colour} 1"},
    {"value naming a later key is filled too", "{a}", "", false, {{"a", "{b}"}, {"b", "x"}}, "x"},
    {"value naming its own key ends", "{a}", "", false, {{"a", "<{a}>"}}, "<{a}>"},
    {"numbers as text", "n={n}", "", false, {{"n", 12.5}}, "n=12.5"},
    // Texts without an opening brace: nothing to fill, whatever the variables.
    {"no brace gives the data", "4006381333931", "590", true, {{"data", "590"}}, "590"},
    {"no brace keeps the text when templates are off", "4006381333931", "", false, {{"data", "590"}}, "4006381333931"},
    {"no brace and empty data gives empty", "Item", "", true, {{"item", "x"}}, ""},
    {"closing brace alone fills nothing", "a}b", "", false, {{"a", "x"}}, "a}b"},
    {"empty text gives the data", "", "7", true, {{"data", "7"}}, "7"},
    {"no variables keeps the placeholder", "{a}", "", false, {}, "{a}"},
};

// Values can hold placeholders themselves: with a = "{b}" and b = "x", the text "{a}" becomes
// "{b}" and then "x". A value that names its own key is put in once and not filled again, so
// "<{a}>" stays as it is and the call ends.
TEST(DataRecord, SubstituteVariables)
{
    for (const SubstituteCase& c : substituteCases)
    {
        SCOPED_TRACE(c.name);
        // The four named fields are empty and add no variables of their own. The data goes in as a
        // separate argument below, so a "data" variable exists only where the case lists one.
        const DataRecord record(QString(), QString(), QString(), QString(), c.variables);
        EXPECT_EQ(
            substituteVariables(QString::fromLatin1(c.text), QString::fromLatin1(c.data), record, c.dataWhenUnchanged)
                .toStdString(),
            c.expected);
    }
}

// Eight variables a to h, each holding `copies` placeholders of the next; h holds `last`.
QVariantMap runawayVariables(int copies, const QString& last)
{
    QVariantMap variables;
    const QString names = QStringLiteral("abcdefgh");
    for (int i = 0; i < names.size(); ++i)
    {
        // The last name has no successor and takes the plain text, which ends the chain.
        const QString next = i + 1 < names.size() ? QStringLiteral("{%1}").arg(names[i + 1]) : last;
        // Seven of the eight names multiply and h holds its text once, so the full length is
        // copies to the seventh power times the length of `last`.
        variables.insert(QString(names[i]), next.repeated(i + 1 < names.size() ? copies : 1));
    }
    return variables;
}

// The length has to be checked while filling and not on the finished text, which could exhaust
// memory before any check ran. A text of exactly the bound passes, and one more character, the
// full stop in "{a}.", is refused.
TEST(DataRecord, RunawayVariablesAreRefusedBeforeTheTextGrows)
{
    const QString tooLong = QStringLiteral(
        "Text variables make the text longer than 16384 characters (a value may hold further placeholders)");
    struct Case
    {
        const char* name;
        QVariantMap variables;
        QString text;
        int expectedLength; // -1: refused
    };
    const Case cases[] = {
        // Ten copies each would give 10^7 copies of h's value, a text of 10^8 characters.
        {"ten copies through eight variables", runawayVariables(10, QString(10, 'x')), "{a}", -1},
        {"in the middle of a text", runawayVariables(10, "x"), "Lot {A} of today", -1},
        // 273 characters of values, 34 placeholders of four levels of ten: 340,000 characters, whose labels and
        // files would take gigabytes.
        {"a few hundred characters of nested values",
         {{"a", QStringLiteral("{b}").repeated(34)},
          {"b", QStringLiteral("{c}").repeated(10)},
          {"c", QStringLiteral("{d}").repeated(10)},
          {"d", QStringLiteral("{e}").repeated(10)},
          {"e", QString(10, 'x')}},
         "{a}",
         -1},
        // Two copies each give 2^7 = 128 copies of h's value: far below the bound.
        {"two copies through eight variables", runawayVariables(2, QString(10, 'x')), "{a}", 1280},
        {"exactly at the bound", {{"a", QString(MAX_FILLED_TEXT_LENGTH, 'y')}}, "{a}", MAX_FILLED_TEXT_LENGTH},
        {"one character past the bound", {{"a", QString(MAX_FILLED_TEXT_LENGTH, 'y')}}, "{a}.", -1},
        {"a value holding its own placeholder ends", {{"a", "{a}{a}"}}, "{a}", 6},
        // A text already past the bound is refused when a value is longer than its placeholder, with or without a
        // placeholder in the text, and kept otherwise.
        {"braceless text past the bound", {{"a", "yyyy"}}, QString(MAX_FILLED_TEXT_LENGTH + 1, 'z'), -1},
        {"braceless text past the bound, short value",
         {{"a", "y"}},
         QString(MAX_FILLED_TEXT_LENGTH + 1, 'z'),
         MAX_FILLED_TEXT_LENGTH + 1},
        {"braceless text at the bound", {{"a", "yyyy"}}, QString(MAX_FILLED_TEXT_LENGTH, 'z'), MAX_FILLED_TEXT_LENGTH},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const DataRecord record(QString(), QString(), QString(), QString(), c.variables);
        // Both outcomes are checked in either branch. A text that comes back where -1 is expected
        // fails on its size, which is never negative, and an exception where a length is expected
        // fails in the handler.
        try
        {
            const QString filled = substituteVariables(c.text, QString(), record, false);
            EXPECT_EQ(filled.size(), c.expectedLength);
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(c.expectedLength, -1);
            EXPECT_EQ(e.message(), tooLong);
        }
    }
    // Through a document: the main text template of a plain barcode fails the same way.
    auto model = newDocument(QStringLiteral("code-128"));
    // static_cast checks nothing at run time, so this relies on the main text of a "code-128"
    // document being a StringProperty.
    static_cast<Model::Elements::StringProperty*>(model->mainText())->set_text(QStringLiteral("{a}"), true);
    DataRecord record(QString(), QString(), QString(), QString(), runawayVariables(10, "x"));
    // The exception passes through applyData, unlike a GS1 text that cannot be parsed, for which
    // it returns false.
    EXPECT_THROW(model->applyData(record), Exception);
}

// Text with no digit in it is an error, but blank text counts as no data and leaves the number
// alone. Of thirteen digits the first three are the prefix, so "978-1-2345-6789-7" leaves
// "1234567897" as the main text.
TEST(DataRecord, IsbnDataWithoutADigitIsRefused)
{
    struct Case
    {
        const char* name;
        QString data;
        QString refusal; // empty: taken
        QString mainText;
    };
    const Case cases[] = {
        {"letters only", "ABCDEF", "ISBN data 'ABCDEF' holds no digit", {}},
        {"hyphens only", "---", "ISBN data '---' holds no digit", {}},
        {"hyphenated", "978-1-2345-6789-7", {}, "1234567897"},
        {"spaced", "978 1 2345 6789 7", {}, "1234567897"},
        {"blank keeps the template's number", "  ", {}, "<own>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto model = newDocument(QStringLiteral("isbn-13"));
        // A refused record must change nothing, so the whole saved state is kept here and compared
        // in the handler.
        const QVariantMap before = model->save();
        // The number of a new document is known only once it exists, so the table writes "<own>"
        // and the check puts this value in its place.
        const QString own = model->get_isbn()->mainText();
        try
        {
            EXPECT_TRUE(model->applyData(DataRecord(c.data)));
            // Reached only when nothing was thrown, so it fails for a case that expects a refusal.
            EXPECT_TRUE(c.refusal.isEmpty());
            EXPECT_EQ(model->get_isbn()->mainText(), c.mainText == "<own>" ? own : c.mainText);
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.message(), c.refusal);
            EXPECT_EQ(model->save(), before);
        }
    }
}

struct ApplyCase
{
    const char* name;
    const char* symbology;
    // A plain function pointer, to which only lambdas without captures convert, so a case has to
    // carry its values in the lambda's body.
    void (*prepare)(Main&);
    DataRecord record;
    // What applyData returns: false for a record the document cannot take, such as the GS1 text
    // "ABC" or the payment amount "ten".
    bool expectedResult;
    // Keys into the saved map, separated by slashes. A number picks a row of a list, counted from
    // 0, so "gs1/1/data" is the data of the second GS1 row.
    const char* path;
    QVariant expected;
    // Undoable steps that the record leaves. Main text, GS1 rows and the ISBN number with its
    // prefix are expected to change without one, while a changed contact, network or payment field
    // makes one. The price add-on "51234" makes 1, as only the price changes to 12.34; "60599"
    // makes 2, for the price and its type.
    int expectedSteps;
};

// The loops call prepare without a null check, so a case with nothing to set up must name this
// function.
void none(Main&)
{
}

// The placeholder is in capitals while the case's variable is "sku", so matching without regard to
// case is checked through a document too.
void skuTemplate(Main& m)
{
    m.get_mainText()->set_text(QStringLiteral("Item {SKU}"), true);
}

// The amount of 5 is the mark by which cases tell kept from replaced: a blank amount keeps it,
// "12.5" replaces it and "0" is raised to 0.01. The receiver shows that a bad amount stops the
// whole record: with amount "ten" and name "X" it stays "{name}".
void payment(Main& m)
{
    m.get_epc()->set_receiver(QStringLiteral("{name}"), true);
    m.get_epc()->set_amount(5.0, true);
}

// Each row's data is a template of its own, while the identifiers "01" and "10" are fixed.
void gs1Template(Main& m)
{
    m.get_gs1()->set_generatorsLibItems({{0, "01", "{gtin}"}, {0, "10", "{lot}"}}, true);
}

QVariantMap vars(std::initializer_list<std::pair<QString, QVariant>> list)
{
    QVariantMap map;
    for (const auto& [key, value] : list)
    {
        // insert() replaces an existing entry, so of two equal keys the later one counts.
        map.insert(key, value);
    }
    return map;
}

// The data is empty unless given, so a template case has the variables as its only source.
DataRecord withVars(std::initializer_list<std::pair<QString, QVariant>> list, const QString& data = QString())
{
    return DataRecord(data, QString(), QString(), QString(), vars(list));
}

// One record applied to one kind of document; the value read back from the saved map. A record without a price
// gives an ISBN document no price (price type "None"), two undoable steps. Check digits and ISBN
// price add-ons as in the EAN/ISBN generators (GS1 General Specifications 7.9.1, Bookland EAN-5 convention).
const ApplyCase applyCases[] = {
    {"plain text template", "ean-13", skuTemplate, withVars({{"sku", "4711"}}), true, "main-text/text", "Item 4711", 0},
    {"plain text without placeholder takes the data", "ean-13", none, DataRecord(QStringLiteral("4006381333931")), true,
     "main-text/text", "4006381333931", 0},
    {"empty record empties the main text", "ean-13", none, DataRecord(), true, "main-text/text", "", 0},
    {"empty record empties the add-on", "ean-13", none, DataRecord(), true, "addon-text/text", "", 0},
    {"add-on from the record", "ean-13", none, DataRecord(QStringLiteral("1"), QStringLiteral("12")), true,
     "addon-text/text", "12", 0},
    {"multi-line template", "qr-code", [](Main& m) { m.get_mainTextMultiline()->set_text("Hi {name}", true); },
     withVars({{"name", "Bob"}}), true, "main-text-multiline/text", "Hi Bob", 0},
    {"multi-line data", "qr-code", none, DataRecord(QStringLiteral("line 1\nline 2")), true, "main-text-multiline/text",
     "line 1\nline 2", 0},
    {"ISBN with hyphens selects the prefix", "isbn-13", none, DataRecord(QStringLiteral("979-1-2345-6789-4")), true,
     "isbn/prefix", "979", 2},
    {"ISBN with hyphens keeps ten digits", "isbn-13", none, DataRecord(QStringLiteral("978-1-2345-6789-7")), true,
     "isbn/main-text", "1234567897", 2},
    {"ISBN of nine digits goes in whole", "isbn-13", none, DataRecord(QStringLiteral("987654321")), true,
     "isbn/main-text", "987654321", 2},
    {"ISBN of nine digits keeps the prefix", "isbn-13", [](Main& m) { m.get_isbn()->set_prefix(1, true); },
     DataRecord(QStringLiteral("987654321")), true, "isbn/prefix", "979", 2},
    {"price add-on 51234 is US dollars", "isbn-13", none, DataRecord(QStringLiteral("1"), QStringLiteral("51234")),
     true, "isbn/price", "12.34", 1},
    {"price add-on 60599 is Canadian dollars", "isbn-13", none,
     DataRecord(QStringLiteral("1"), QStringLiteral("60599")), true, "isbn/price-type", "Canada", 2},
    {"add-on of letters clears the price", "isbn-13", none, DataRecord(QStringLiteral("1"), QStringLiteral("abc")),
     true, "isbn/price-type", "None", 2},
    {"price field when there is no add-on", "isbn-13", none,
     DataRecord(QStringLiteral("1"), QString(), QStringLiteral("7.50")), true, "isbn/price", "7.50", 1},
    {"GS1 in round brackets", "gs1-128", none, DataRecord(QStringLiteral("(01)09506000134352 (10) ABC123")), true,
     "gs1/1/data", "ABC123", 0},
    {"GS1 in square brackets", "gs1-128", none, DataRecord(QStringLiteral("[01]09506000134352[10]ABC123")), true,
     "gs1/1/appid", "10", 0},
    {"GS1 without brackets", "gs1-128", none, DataRecord(QStringLiteral("0109506000134352")), true, "gs1/0/data",
     "09506000134352", 0},
    {"GS1 that cannot be parsed", "gs1-128", none, DataRecord(QStringLiteral("ABC")), false, "gs1/0/appid", "01", 0},
    // GS1 character set 82 holds "(" and ")": a bracket that opens no AI of the table is data.
    {"round bracket opening no AI is data", "gs1-128", none,
     DataRecord(QStringLiteral("(01)09501101530003(10)AB(C)12")), true, "gs1/1/data", "AB(C)12", 0},
    {"bracketed digits of no AI are data", "gs1-128", none,
     DataRecord(QStringLiteral("(01)09501101530003(10)LOT(99999)")), true, "gs1/1/data", "LOT(99999)", 0},
    {"square bracket opening no AI is data", "gs1-128", none,
     DataRecord(QStringLiteral("[01]09501101530003[10]AB[C]12")), true, "gs1/1/data", "AB[C]12", 0},
    {"unclosed bracket is data", "gs1-128", none, DataRecord(QStringLiteral("(01)09501101530003(10)AB(12")), true,
     "gs1/1/data", "AB(12", 0},
    {"text before the first AI fails", "gs1-128", none, DataRecord(QStringLiteral("(C)12(01)09501101530003")), false,
     "gs1/0/data", "98898765432106", 0},
    {"GS1 rows as templates", "gs1-128", gs1Template, withVars({{"gtin", "09506000134352"}, {"lot", "L1"}}), true,
     "gs1/1/data", "L1", 0},
    {"contact template", "qr-vcard-code", [](Main& m) { m.get_vcard()->set_firstName("{First}", true); },
     withVars({{"first", "Ada"}}), true, "vcard/firstName", "Ada", 1},
    {"contact field without placeholder stays", "qr-vcard-code", [](Main& m) { m.get_vcard()->set_org("ACME", true); },
     DataRecord(QStringLiteral("x")), true, "vcard/org", "ACME", 0},
    {"network name template", "qr-wifi-code", [](Main& m) { m.get_wifi()->set_ssid("{net}", true); },
     withVars({{"net", "Guests"}}), true, "wifi/ssid", "Guests", 1},
    {"payment receiver template", "qr-epc-code", payment, withVars({{"name", "ACME"}}), true, "epc/receiver", "ACME",
     1},
    {"payment without amount keeps the amount", "qr-epc-code", payment, withVars({{"name", "ACME"}}), true,
     "epc/amount", 5.0, 1},
    {"payment with a blank amount keeps the amount", "qr-epc-code", payment, withVars({{"amount", " "}}), true,
     "epc/amount", 5.0, 0},
    {"payment amount", "qr-epc-code", payment, withVars({{"Amount", "12.5"}}), true, "epc/amount", 12.5, 1},
    {"payment amount below a cent", "qr-epc-code", payment, withVars({{"amount", "0"}}), true, "epc/amount", 0.01, 1},
    {"payment amount that is no number fails", "qr-epc-code", payment, withVars({{"amount", "ten"}, {"name", "X"}}),
     false, "epc/receiver", "{name}", 0},
    {"payment amount with a decimal comma fails", "qr-epc-code", payment, withVars({{"amount", "12,50"}}), false,
     "epc/amount", 5.0, 0},
    {"payment amount that is infinite fails", "qr-epc-code", payment, withVars({{"amount", "inf"}}), false,
     "epc/amount", 5.0, 0},
};

TEST(DataRecord, ApplyDataToEachKindOfDocument)
{
    // The GS1 parse failure is logged; the log is not what this test looks at.
    const auto previous = spdlog::default_logger();
    // The default logger belongs to the whole process and must be put back after the loop, or
    // later tests would log nothing. The loop uses EXPECT for this reason too: a failing ASSERT
    // would return before the restore.
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("quiet", std::make_shared<spdlog::sinks::null_sink_mt>()));
    for (const ApplyCase& c : applyCases)
    {
        SCOPED_TRACE(c.name);
        auto model = newDocument(QString::fromLatin1(c.symbology));
        // Runs before the record is applied. The prepare functions write directly, so the steps
        // counted below come from applyData alone.
        c.prepare(*model);
        EXPECT_EQ(model->applyData(c.record), c.expectedResult);
        // Compared as text, so the number 12.5 matches whatever type the map holds it in. Trailing
        // zeros count for the prices: "7.50" is not "7.5".
        EXPECT_EQ(savedValue(model->save(), QString::fromLatin1(c.path)).toString().toStdString(),
                  c.expected.toString().toStdString());
        EXPECT_EQ(model->undo()->count(), c.expectedSteps);
    }
    spdlog::set_default_logger(previous);
}

// A document with no place for data answers with false and does not throw.
TEST(DataRecord, DocumentWithoutDataElementRefusesRecords)
{
    Main model(QStringLiteral("no-data"));
    EXPECT_FALSE(model.applyData(DataRecord(QStringLiteral("1"))));
}

struct FromModelCase
{
    const char* name;
    const char* symbology;
    void (*prepare)(Main&);
    // The record taken from the prepared document, written as one line. For ISBN the prefix and
    // the number are joined and the price follows, as in "978123456789;10"; "fallback" means that
    // the record had no data.
    const char* expectedLine;
};

const FromModelCase fromModelCases[] = {
    {"main text and add-on", "ean-13", none, "1234567890128;12345"},
    {"ISBN with prefix and price", "isbn-13", none, "978123456789;10"},
    {"multi-line text", "qr-code", none, "Sample Text"},
    {"GS1 rows trimmed in round brackets", "gs1-128",
     [](Main& m) {
         // Blanks stand around an identifier as well as before and after data, so the expected
         // line shows that both are trimmed.
         m.get_gs1()->set_generatorsLibItems({{0, " 01 ", " 09506000134352"}, {0, "10", "AB "}}, true);
     },
     "(01)09506000134352(10)AB"},
    {"no data element", "no-data", none, "fallback"},
};

TEST(DataRecord, FromModel)
{
    for (const FromModelCase& c : fromModelCases)
    {
        SCOPED_TRACE(c.name);
        // Starts with a bare document, which is replaced when the factory can create a generator
        // for the symbology. The "no-data" case is meant to keep the bare one.
        auto model = std::make_shared<Main>(QString::fromLatin1(c.symbology));
        if (testFactory()->create(c.symbology))
        {
            model = newDocument(QString::fromLatin1(c.symbology));
        }
        c.prepare(*model);
        EXPECT_EQ(DataRecord::toString(DataRecord::fromModel(*model), QStringLiteral("fallback")).toStdString(),
                  c.expectedLine);
    }
}

// The rows travel as "(01)09506000134352(17)201231" and have to be split at the same places again.
// Two documents are used, so the rows found in the target can only come from the record.
TEST(DataRecord, Gs1LineFromAModelReadsBack)
{
    auto source = newDocument(QStringLiteral("gs1-128"));
    source->get_gs1()->set_generatorsLibItems({{0, "01", "09506000134352"}, {0, "17", "201231"}}, true);
    auto target = newDocument(QStringLiteral("gs1-128"));
    // ASSERT stops here if the record is refused, since comparing the rows would then tell nothing
    // more.
    ASSERT_TRUE(target->applyData(DataRecord::fromModel(*source)));
    EXPECT_EQ(target->save().value(QStringLiteral("gs1")), source->save().value(QStringLiteral("gs1")));
}

} // namespace
