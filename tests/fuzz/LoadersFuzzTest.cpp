// Fuzz-style tests of the barcode loaders: truncated, corrupted and randomly typed input must give a document or an
// Exception with a message, never a crash. The generator is seeded, so a failure repeats.
#include "common/Exception.h"
#include "model/LegacyBarcode.h"
#include "model/SavedBarcode.h"
#include "tests/model/ModelFixtures.h"

#include <QVariantList>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

namespace
{

using Model::Main;

// Symbologies whose saved maps cover every element class: linear with add-on, ISBN, GS1 rows, every QR payload,
// option lists and start/stop characters.
const char* const SEEDS[] = {
    "ean-13", "isbn-13", "gs1-128", "qr-vcard-code",           "qr-wifi-code", "qr-epc-code", "codabar",
    "itf-14", "upc-e",   "pdf-417", "databar-expanded-stacked"};

// What a load ended in. Something thrown that is not an Exception is caught by neither loader
// below, so GoogleTest reports it as a failure of the running test.
enum class Outcome
{
    Document,
    // An Exception came from some step of the try block, which in loadJson includes the reload of
    // the saved text.
    Refused,
};

// Loads a JSON text as the library does and, when a document results, uses it the way the editor does.
Outcome loadJson(const QByteArray& json)
{
    try
    {
        const auto model = loadSavedBarcode(mapFromJson(json), testFactory());
        checkNeedsFixing(*model, testFactory());
        // The first save is the reference, not the json given: accepted input may be damaged, so
        // its own text need not match what the model writes.
        const QByteArray saved = mapToJson(model->save());
        // What was loaded once saves to a text that loads back unchanged.
        EXPECT_EQ(mapToJson(loadSavedBarcode(mapFromJson(saved), testFactory())->save()), saved);
        return Outcome::Document;
    }
    catch (const Exception& e)
    {
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // so cannot stand in a function that returns an Outcome.
        EXPECT_FALSE(e.message().isEmpty());
        return Outcome::Refused;
    }
}

// Takes a legacy text through construction, generator defaults, the legacy values and the fixing
// check. Unlike loadJson it does not save the model, so it says nothing about a round trip.
Outcome loadXml(const QByteArray& xml)
{
    try
    {
        const LegacyBarcode legacy(xml);
        auto model = std::make_shared<Main>(legacy.id());
        // Comes before setup so that the values of the legacy file are applied last, on top of
        // what the generator sets.
        initFromGenerator(*model, testFactory());
        legacy.setup(*model);
        checkNeedsFixing(*model, testFactory());
        return Outcome::Document;
    }
    catch (const Exception& e)
    {
        EXPECT_FALSE(e.message().isEmpty());
        return Outcome::Refused;
    }
}

// A value of any JSON type, with the awkward ones (huge, negative, fractional, texts of numbers) well represented.
QVariant randomValue(std::mt19937& random, int depth)
{
    // The null QVariant stands for JSON's null. 2147483648.0 is one more than a 32-bit int can
    // hold, and 1e300 is far outside any integer type.
    const QVariant simple[] = {
        QVariant(),
        true,
        false,
        0,
        -1,
        3,
        1e300,
        -1e300,
        std::numeric_limits<double>::max(),
        0.5,
        2147483648.0,
        QStringLiteral(""),
        QStringLiteral("nan"),
        QStringLiteral("-inf"),
        QStringLiteral("12,5"),
        QStringLiteral("0;0;0;1;1"),
        QStringLiteral("1;0;;0"),
        QStringLiteral("{data}"),
        QStringLiteral("\u00e9\u4e2d\U0001F600"),
        QStringLiteral("(01)09506000134352"),
    };
    // With depth left, two more choices follow the 20 simple values: 20 makes a list and 21 a map.
    // At depth 0 only 0 to 19 can come up, which ends the recursion; a call with depth 2 thus
    // nests containers at most two deep.
    const int choice = static_cast<int>(random() % (std::size(simple) + (depth > 0 ? 2 : 0)));
    if (choice < static_cast<int>(std::size(simple)))
    {
        return simple[choice];
    }
    if (choice == static_cast<int>(std::size(simple)))
    {
        QVariantList list;
        // Zero to two entries, so empty lists occur as well.
        for (unsigned i = random() % 3; i > 0; --i)
        {
            list.append(randomValue(random, depth - 1));
        }
        return list;
    }
    QVariantMap map;
    for (unsigned i = random() % 3; i > 0; --i)
    {
        // The keys are k0 to k3. When the same one is drawn twice the later value replaces the
        // earlier, leaving a single member.
        map.insert(QStringLiteral("k%1").arg(random() % 4), randomValue(random, depth - 1));
    }
    return map;
}

// Replaces one value somewhere in the tree (a member of an object or an entry of an array) by a random one.
QVariant mutate(const QVariant& value, std::mt19937& random)
{
    if (value.type() == QVariant::Map)
    {
        QVariantMap map = value.toMap();
        // There is no member to pick, and the modulo below would divide by zero, so the empty map
        // is itself replaced.
        if (map.isEmpty())
        {
            return randomValue(random, 2);
        }
        auto it = std::next(map.begin(), static_cast<long>(random() % static_cast<unsigned>(map.size())));
        // One time in three the member is replaced whole, even if it is a container; otherwise the
        // walk goes down into it. A map with members therefore stays a map with the same keys,
        // which keeps the top level an object through repeated edits.
        it.value() = (random() % 3 == 0) ? randomValue(random, 2) : mutate(it.value(), random);
        return map;
    }
    // An empty list fails this test and falls through to the last line, where it is replaced like
    // a simple value.
    if (value.type() == QVariant::List && !value.toList().isEmpty())
    {
        QVariantList list = value.toList();
        const int i = static_cast<int>(random() % static_cast<unsigned>(list.size()));
        list[i] = mutate(list[i], random);
        return list;
    }
    return randomValue(random, 2);
}

// Discards what is written to spdlog's process-wide default logger for as long as the object
// lives. It has to be a named local: a temporary would restore the old logger at the end of its
// own statement.
class QuietLog
{
public:
    QuietLog() : m_previous(spdlog::default_logger())
    {
        spdlog::set_default_logger(
            std::make_shared<spdlog::logger>("quiet", std::make_shared<spdlog::sinks::null_sink_mt>()));
    }
    ~QuietLog() { spdlog::set_default_logger(m_previous); }

private:
    // Shared ownership keeps the earlier logger alive while it is not the default.
    std::shared_ptr<spdlog::logger> m_previous;
};

TEST(LoadersFuzz, TruncatedJson)
{
    QuietLog quiet;
    for (const char* id : SEEDS)
    {
        SCOPED_TRACE(id);
        const QByteArray json = mapToJson(newDocument(QString::fromLatin1(id))->save());
        // Every cut before the closing brace.
        const int closing = json.lastIndexOf('}');
        // Cuts at 0, 7, 14 and so on, always before the outermost closing brace; length 0 is the
        // empty text.
        for (int length = 0; length < closing; length += 7)
        {
            // A cut JSON text is no JSON at all: the map is empty and the symbology missing.
            EXPECT_EQ(loadJson(json.left(length)), Outcome::Refused) << length;
        }
        // The whole text must load, which shows that the refusals above come from the cut and not
        // from the seed.
        EXPECT_EQ(loadJson(json), Outcome::Document);
    }
}

TEST(LoadersFuzz, CorruptedJsonBytes)
{
    QuietLog quiet;
    // One generator serves all the seeds in turn, so adding or moving an entry of SEEDS changes
    // the cases of those after it.
    std::mt19937 random(20240611);
    for (const char* id : SEEDS)
    {
        SCOPED_TRACE(id);
        const QByteArray json = mapToJson(newDocument(QString::fromLatin1(id))->save());
        for (int round = 0; round < 40; ++round)
        {
            QByteArray corrupted = json;
            // One to four writes; they may hit the same position or write the byte already there.
            for (unsigned flips = 1 + random() % 4; flips > 0; --flips)
            {
                corrupted[static_cast<int>(random() % static_cast<unsigned>(corrupted.size()))] =
                    static_cast<char>(random() % 256);
            }
            // The outcome is left open, since a changed letter or digit can still be valid JSON.
            // The checks inside loadJson still apply.
            loadJson(corrupted);
        }
    }
    for (int round = 0; round < 200; ++round)
    {
        QByteArray noise(static_cast<int>(random() % 64), '\0');
        for (char& c : noise)
        {
            c = static_cast<char>(random() % 256);
        }
        EXPECT_EQ(loadJson(noise), Outcome::Refused);
    }
}

TEST(LoadersFuzz, RandomlyTypedValues)
{
    QuietLog quiet;
    std::mt19937 random(7);
    for (const char* id : SEEDS)
    {
        SCOPED_TRACE(id);
        const QVariantMap saved = newDocument(QString::fromLatin1(id))->save();
        for (int round = 0; round < 150; ++round)
        {
            // Each round starts again from the undamaged map, while the one to five edits within
            // it build on each other and may land in a value put there by an earlier edit.
            QVariant mutated = saved;
            for (unsigned edits = 1 + random() % 5; edits > 0; --edits)
            {
                mutated = mutate(mutated, random);
            }
            // The symbology itself may have been replaced too: then the load is refused.
            loadJson(mapToJson(mutated.toMap()));
        }
    }
}

TEST(LoadersFuzz, TruncatedAndCorruptedLegacyXml)
{
    QuietLog quiet;
    std::mt19937 random(1999);
    const QString fixtures[] = {QStringLiteral("legacy/ean-13.xml"), QStringLiteral("legacy/qr-vcard-code.xml"),
                                QStringLiteral("legacy/gs1-128.xml"), QStringLiteral("legacy/ndc.xml")};
    for (const QString& fixture : fixtures)
    {
        SCOPED_TRACE(fixture.toStdString());
        const QByteArray xml = testData(fixture);
        // Must stop the test here: with an empty text the corruption below would take a remainder
        // by zero.
        ASSERT_FALSE(xml.isEmpty());
        EXPECT_EQ(loadXml(xml), Outcome::Document);
        // No outcome is demanded, because a cut that removes only white space after the closing
        // root tag leaves a complete document.
        for (int length = 0; length < xml.size(); length += 5)
        {
            loadXml(xml.left(length));
        }
        for (int round = 0; round < 60; ++round)
        {
            QByteArray corrupted = xml;
            for (unsigned flips = 1 + random() % 4; flips > 0; --flips)
            {
                corrupted[static_cast<int>(random() % static_cast<unsigned>(corrupted.size()))] =
                    static_cast<char>(random() % 256);
            }
            loadXml(corrupted);
        }
    }
}

TEST(LoadersFuzz, LegacyValuesOfAnyText)
{
    QuietLog quiet;
    std::mt19937 random(42);
    // Every key that a legacy file may hold, each given texts that are no valid value for it.
    const char* const keys[] = {"frontColor",
                                "backColor",
                                "dpi",
                                "widthAdjustment",
                                "scale",
                                "border",
                                "marginLeft",
                                "cropmarksLength",
                                "textblock_text_0",
                                "textblock_size_0",
                                "textblock_pos_0",
                                "qrSize",
                                "autoResizing",
                                "mainText",
                                "addonText",
                                "vcardJSON",
                                "isbnPrice",
                                "isbnPrefix",
                                "serializedData",
                                "distanceMainSymbol",
                                "displayDashes",
                                "barHeight",
                                "autoHeight",
                                "errorCorrection",
                                "code128Type",
                                "startSymbol",
                                "humanReadableTextSize",
                                "humanReadableText",
                                "multipleFormatDigits"};
    // These are pasted unescaped into a quoted attribute, so each must already be legal there: a
    // raw quote or "<" would break the XML itself and the load would no longer test the value.
    const char* const texts[] = {"",  "-1",    "99999999999",        "1e308",     "nan",          "0.5",       "true",
                                 "{", "{01}{", "255;255;255;255;-9", "&lt;&amp;", "-5-5-5-5-5-5", "2147483648"};
    const char* const roots[] = {"ean-13",  "qr-code",    "isbn-13",       "gs1-128", "ndc",     "code-128",
                                 "codabar", "datamatrix", "qr-vcard-code", "itf-14",  "pdf-417", "aztec-code"};
    for (const char* root : roots)
    {
        SCOPED_TRACE(root);
        for (int round = 0; round < 20; ++round)
        {
            // Builds, for example, <ean-13><dpi value="nan"/><scale value="-1"/></ean-13>, with
            // each key present about half the time and in the order of the list.
            QByteArray xml = QByteArray("<") + root + ">";
            for (const char* key : keys)
            {
                if (random() % 2 == 0)
                {
                    xml += QByteArray("<") + key + " value=\"" + texts[random() % std::size(texts)] + "\"/>";
                }
            }
            xml += QByteArray("</") + root + ">";
            // Stricter than the corruption test: the XML is well formed here, so a bad value must
            // not make the load throw, whatever keys it is combined with.
            EXPECT_EQ(loadXml(xml), Outcome::Document) << xml.toStdString();
        }
    }
}

} // namespace
