// Damaged input for the data-file readers: truncated, bit-flipped and random bytes give a table or an Exception.
#include "batch/DelimitedReader.h"
#include "batch/XlsxArchive.h"
#include "batch/XlsxReader.h"
#include "common/Exception.h"
#include "tests/batch/BatchTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace Batch
{
namespace
{

// Runs the reader; only a table or an Exception with a message is acceptable (a crash ends the test run).
void expectTableOrException(const std::function<GridRows(const QByteArray&)>& reader, const QByteArray& bytes,
                            const std::string& what)
{
    try
    {
        const GridRows rows = reader(bytes);
        // A table must be rectangular, whatever the damage: each row is as wide as the first.
        for (const QStringList& row : rows)
            ASSERT_EQ(row.size(), rows.front().size()) << what;
    }
    catch (const Exception& e)
    {
        EXPECT_FALSE(e.message().trimmed().isEmpty()) << what;
    }
    catch (const std::exception& e)
    {
        // Standard exceptions of another type, such as std::out_of_range, must not leave a reader,
        // so they count as failures.
        ADD_FAILURE() << what << ": not an Exception: " << e.what();
    }
}

// Gives three kinds of damage in a fixed order: cut-off copies, copies with one to four
// overwritten bytes, and pure noise of 1 to 1814 bytes.
std::vector<QByteArray> damagedVersions(const QByteArray& original, std::mt19937& random)
{
    std::vector<QByteArray> versions;
    // About 64 cuts are spread over the input: 1000 bytes give a step of 15 and 67 lengths from 0
    // to 990. The lower bound of 1 keeps the loop from standing still for inputs under 64 bytes.
    const int step = std::max(1, static_cast<int>(original.size()) / 64);
    for (int length = 0; length < original.size(); length += step)
        versions.push_back(original.left(length));
    // An empty original would make the upper bound -1, which the distribution does not allow; the
    // loop below then skips the overwriting.
    std::uniform_int_distribution<int> position(0, std::max(0, static_cast<int>(original.size()) - 1));
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 200; ++i)
    {
        QByteArray flipped = original;
        for (int flips = 1 + i % 4; flips > 0 && !flipped.isEmpty(); --flips)
            flipped[position(random)] = static_cast<char>(byte(random));
        versions.push_back(flipped);
    }
    for (int i = 0; i < 50; ++i)
    {
        QByteArray noise(1 + i * 37, '\0');
        for (char& c : noise)
            c = static_cast<char>(byte(random));
        versions.push_back(noise);
    }
    return versions;
}

TEST(ReadersFuzz, XlsxReaderGivesATableOrAnException)
{
    // The fixed seed repeats the same damage in each run with the same standard library, so a
    // reported version number can be found again. The generator is shared by all fixtures: a
    // change to their order or number alters the versions that follow.
    std::mt19937 random(20240315);
    const char* fixtures[] = {"basic.xlsx", "dates.xlsx", "merged.xlsx", "active.xlsx", "sparse.xlsx"};
    for (const char* name : fixtures)
    {
        const std::vector<QByteArray> versions = damagedVersions(fixture(QString::fromUtf8(name)), random);
        for (size_t i = 0; i < versions.size(); ++i)
            expectTableOrException(readXlsx, versions[i], std::string(name) + " version " + std::to_string(i));
    }
}

TEST(ReadersFuzz, DamagedWorkbookPartsGiveATableOrAnException)
{
    // Damage inside the XML of a well-formed archive reaches the parsers rather than the ZIP checksums.
    std::mt19937 random(1904);
    const QStringList partNames = {"[Content_Types].xml",        "_rels/.rels",   "xl/workbook.xml",
                                   "xl/_rels/workbook.xml.rels", "xl/styles.xml", "xl/sharedStrings.xml",
                                   "xl/worksheets/sheet1.xml"};
    // Odd rounds draw from these characters, which keep the text close to XML and so reach further
    // into the parsers than random bytes.
    const QByteArray markup = "<>\"=/:0123456789AZrstv_x;[]$-";
    std::uniform_int_distribution<int> byte(0, 255);
    for (const char* name : {"basic.xlsx", "dates.xlsx", "merged.xlsx"})
    {
        XlsxArchive archive(fixture(QString::fromUtf8(name)));
        std::vector<std::pair<QString, QByteArray>> parts;
        for (const QString& part : partNames)
            parts.push_back({part, archive.read(part)});
        for (int i = 0; i < 100; ++i)
        {
            auto damaged = parts;
            // Picks one of the parts 2 to 6, from the workbook to the sheet; the first two stay
            // intact, so the order of partNames matters. Round 7, for example, overwrites four
            // bytes of xl/styles.xml with markup characters.
            QByteArray& target = damaged[static_cast<size_t>(2 + i % 5)].second;
            // The part must not be empty, or the range would end at -1.
            std::uniform_int_distribution<int> position(0, static_cast<int>(target.size()) - 1);
            for (int flips = 1 + i % 4; flips > 0; --flips)
                target[position(random)] =
                    i % 2 ? markup[byte(random) % markup.size()] : static_cast<char>(byte(random));
            expectTableOrException(readXlsx, makeZip(damaged),
                                   std::string(name) + " part version " + std::to_string(i));
        }
    }
}

TEST(ReadersFuzz, DelimitedReaderGivesATable)
{
    std::mt19937 random(4006381);
    // The sample joins what the parser treats specially: doubled quotes, a line break inside
    // quotes, colons in a URL and a time, and a three-byte character that a cut can split.
    const QByteArray sample = "data;name;\"quoted; \"\"cell\"\"\"\r\n4006381333931;Pencil;\"line\nbreak\"\r\n"
                              "https://example.com:8080/x;12:30;\xE2\x82\xAC\r\n";
    const std::vector<QByteArray> versions = damagedVersions(sample, random);
    for (size_t i = 0; i < versions.size(); ++i)
        expectTableOrException(readDelimited, versions[i], "version " + std::to_string(i));
}

} // namespace
} // namespace Batch
