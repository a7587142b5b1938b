// Naming strategies: counter widths and 64-bit counters, data names as printed, columns, sanitising, duplicates.
#include "batch/FileNaming.h"

#include "batch/ExportNameScript.h"
#include "common/Exception.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "model/elements/WiFi.h"
#include "tests/batch/BatchRunFixtures.h"
#include "tests/batch/BatchTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <limits>

namespace Batch
{
namespace
{

// Reads back the paths that the naming functions store in the grid. The five characters of "/out/"
// are cut off to keep the expected lists short; a path that does not start with them is returned
// whole, which the empty pattern case needs.
QStringList fileNames(const BatchSourceGrid& grid)
{
    QStringList names;
    const int column = grid.columns().indexOf(BatchSourceGrid::FILE_NAME_COLUMN);
    for (const QString& path : grid.columnValues(column))
        names.append(path.startsWith(QLatin1String("/out/")) ? path.mid(5) : path);
    return names;
}

// The cells are just 0, 1, 2 and so on; for the counter only the number of rows matters.
std::shared_ptr<BatchSourceGrid> rowsGrid(int count)
{
    QStringList data;
    for (int i = 0; i < count; ++i)
        data.append(QString::number(i));
    return dataGrid(data);
}

// The pattern holds the folder, an optional prefix and the extension, and the number goes between
// prefix and extension. Starting at 99 with two rows, the last number is 100, so the width is
// three and the first name is label-099.eps. Starting at 0 with ten rows, the last is 9 and
// nothing is padded.
TEST(FileNaming, Counter)
{
    struct Case
    {
        const char* name;
        int rows;
        qint64 start;
        const char* pattern;
        QStringList expected;
    };
    const qint64 intMax = std::numeric_limits<int>::max();
    // The second name of this case is one more than a qint64 can hold, so neither the numbers nor
    // the width may be computed with a signed 64-bit sum.
    const qint64 int64Max = std::numeric_limits<qint64>::max();
    // Width: the digits of the last number, start + rows - 1.
    const Case cases[] = {
        {"from 8 with 3 rows", 3, 8, "/out/.png", {"08.png", "09.png", "10.png"}},
        {"from 0 with one row", 1, 0, "/out/.png", {"0.png"}},
        {"from 0 with 10 rows",
         10,
         0,
         "/out/.svg",
         {"0.svg", "1.svg", "2.svg", "3.svg", "4.svg", "5.svg", "6.svg", "7.svg", "8.svg", "9.svg"}},
        {"from 1 with 10 rows",
         10,
         1,
         "/out/.svg",
         {"01.svg", "02.svg", "03.svg", "04.svg", "05.svg", "06.svg", "07.svg", "08.svg", "09.svg", "10.svg"}},
        {"with a prefix", 2, 99, "/out/label-.eps", {"label-099.eps", "label-100.eps"}},
        {"a negative start counts as 0", 2, -5, "/out/.png", {"0.png", "1.png"}},
        {"past the int limit without wrapping",
         3,
         intMax,
         "/out/.png",
         {"2147483647.png", "2147483648.png", "2147483649.png"}},
        {"at the 64-bit limit without wrapping",
         2,
         int64Max,
         "/out/.png",
         {"9223372036854775807.png", "9223372036854775808.png"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto grid = rowsGrid(c.rows);
        // The names are written into the grid that is passed in. The last argument switches the
        // logging of the settings, which has its own test below.
        makeFileNamesFromCounter(grid, c.pattern, c.start, false);
        EXPECT_EQ(fileNames(*grid), c.expected);
    }
}

TEST(FileNaming, Column)
{
    struct Case
    {
        const char* name;
        const char* column;
        const char* pattern;
        QStringList expected;
        // A non-empty text marks a case that must throw, and is the exact message; expected is
        // then unused.
        const char* error;
    };
    const GridRows rows =
        table({{"Data", "Name"}, {"1", "first"}, {"2", "a/b:c?"}, {"3", "  spaced  "}, {"4", "first"}});
    // Cleaning works on the whole base name after the prefix is joined. Thus "  spaced  " alone
    // loses the blanks on both sides, but after x- only the trailing ones, as the leading ones are
    // now in the middle. With an empty pattern the cells are taken as complete paths and stay
    // untouched, slashes and blanks included. Equal cells give equal names; no number is added.
    const Case cases[] = {
        {"column found ignoring case", "NAME", "/out/.png", {"first.png", "a_b_c_.png", "spaced.png", "first.png"}, ""},
        {"prefix before the cell",
         "name",
         "/out/x-.tiff",
         {"x-first.tiff", "x-a_b_c_.tiff", "x-  spaced.tiff", "x-first.tiff"},
         ""},
        {"empty pattern: the cells are the paths", "name", "", {"first", "a/b:c?", "  spaced  ", "first"}, ""},
        {"missing column", "label", "/out/.png", {}, "Unable to find column 'label' in the data source"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto grid = std::make_shared<BatchSourceGrid>();
        grid->initFromRows(rows, true);
        if (*c.error)
        {
            try
            {
                makeFileNamesFromColumn(grid, c.pattern, c.column, false);
                // ADD_FAILURE does not return, so the remaining cases still run.
                ADD_FAILURE() << "no exception";
            }
            catch (const Exception& e)
            {
                EXPECT_EQ(e.message(), c.error);
            }
            continue;
        }
        makeFileNamesFromColumn(grid, c.pattern, c.column, false);
        EXPECT_EQ(fileNames(*grid), c.expected);
    }
}

TEST(FileNaming, Data)
{
    struct Case
    {
        const char* name;
        const char* symbology;
        // The EAN-13 cells have twelve digits and the name has thirteen. For 400638133393 the
        // digits weighted 1, 3, 1, 3 and so on add up to 89, and 1 is missing to the next multiple
        // of ten, so the name ends in 1.
        QStringList data;
        const char* pattern;
        // Characters are replaced one by one, so :// turns into three underscores, while = is
        // kept. A cell of blanks counts as empty and takes its row number, counted from 1: the
        // third row becomes 3.png.
        QStringList expected;
    };
    // EAN-13 check digits per ISO/IEC 15420 (400638133393 -> 1); the printed text is the name.
    const Case cases[] = {
        {"EAN-13 named with its check digit",
         "ean-13",
         {"400638133393", "978020137962"},
         "/out/.png",
         {"4006381333931.png", "9780201379624.png"}},
        {"duplicates keep the same name",
         "ean-13",
         {"400638133393", "400638133393"},
         "/out/.png",
         {"4006381333931.png", "4006381333931.png"}},
        {"prefix", "ean-13", {"400638133393"}, "/out/ean-.svg", {"ean-4006381333931.svg"}},
        {"QR text sanitised",
         "qr-code",
         {"https://example.com/a?b=1", "a\tb"},
         "/out/.png",
         {"https___example.com_a_b=1.png", "a_b.png"}},
        {"empty data gives the row number", "qr-code", {"", "x", "   "}, "/out/.png", {"1.png", "x.png", "3.png"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto grid = dataGrid(c.data);
        makeFileNamesFromData(grid, c.pattern, templateOf(c.symbology), "Label", batchFactory(), false);
        EXPECT_EQ(fileNames(*grid), c.expected);
    }
}

TEST(FileNaming, WiFiDataNamesHoldTheNetworkNotThePassword)
{
    // A Wi-Fi template whose network and password come from the row.
    const auto model = loadSavedBarcode(templateOf("qr-wifi-code"), batchFactory());
    model->get_wifi()->set_ssid(QStringLiteral("{ssid}"), true);
    model->get_wifi()->set_password(QStringLiteral("{password}"), true);
    // The data column repeats the password, so a name taken from the data, as for other
    // symbologies, would put the password into a file name. The second row has no network and must
    // use "Lobby", the name passed to the call.
    const GridRows rows = table({{"ssid", "password", "data"},
                                 {"Cafe Guest", "p@ss;word", "p@ss;word"},
                                 {"", "hunter22", "hunter22"},
                                 {"Cafe Guest", "other", "other"}});
    auto grid = std::make_shared<BatchSourceGrid>();
    grid->initFromRows(rows, true);
    makeFileNamesFromData(grid, "/out/wifi-.png", model->save(), "Lobby", batchFactory(), false);
    // The network's name, the barcode's own name without one; the same network twice keeps one name.
    EXPECT_EQ(fileNames(*grid), (QStringList{"wifi-Cafe Guest.png", "wifi-Lobby.png", "wifi-Cafe Guest.png"}));
}

// The limit is 255 bytes of UTF-8 for the name with its extension. Of the 300 letters 251 remain,
// and ".png" takes the other 4: the cut must shorten the base name and never the extension.
TEST(FileNaming, LongNamesFitTheFileSystem)
{
    const auto grid = dataGrid({QString(300, QLatin1Char('x'))});
    makeFileNamesFromColumn(grid, "/out/.png", "data", false);
    const QString name = fileNames(*grid).first();
    EXPECT_EQ(name.toUtf8().size(), 255);
    EXPECT_TRUE(name.endsWith(QLatin1String("x.png")));
}

TEST(FileNaming, SettingsAreLoggedOnRequest)
{
    // The capture has to exist before the call, since it sees only what is logged while it is
    // alive.
    LogCapture log;
    makeFileNamesFromCounter(rowsGrid(2), "/out/n-.png", 7, true);
    const std::string text = log.text();
    EXPECT_NE(text.find(" - target directory: /out"), std::string::npos);
    EXPECT_NE(text.find(" - output prefix: n-"), std::string::npos);
    EXPECT_NE(text.find(" - output extension: PNG"), std::string::npos);
    EXPECT_NE(text.find(" - starting index: 7"), std::string::npos);
}

TEST(FileNaming, DataNamesPassThroughTheUserScript)
{
    // The script lives in the application's data folder; test mode keeps it out of the user's own.
    QStandardPaths::setTestModeEnabled(true);
    const QString script = exportNameScriptPath();
    // The test-mode folder may not exist yet, and QFile does not create missing folders.
    QDir().mkpath(QFileInfo(script).absolutePath());
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("function exportName(params) {\n"
               "  var sized = params['barcode-width'] > 0 && params['canvas-width'] >= params['barcode-width'];\n"
               "  return params['symbology'] + ' ' + params['data'].toUpperCase() + (sized ? '' : ' unsized');\n"
               "}\n");
    file.close();
    const auto grid = dataGrid({"abc", "x/y"});
    makeFileNamesFromData(grid, "/out/.png", templateOf("qr-code"), "Label", batchFactory(), false);
    // The script is removed while test mode is still described by the path taken above, and both
    // are undone before the check, so a wrong name does not leave them behind for later tests.
    QFile::remove(script);
    QStandardPaths::setTestModeEnabled(false);
    // X_Y shows the order of the steps: the script gets x/y and returns a slash, and cleaning
    // comes after it. The missing " unsized" shows that the script received a barcode width above
    // 0 and a canvas at least as wide.
    EXPECT_EQ(fileNames(*grid), (QStringList{"QR Code ABC.png", "QR Code X_Y.png"}));
}

} // namespace
} // namespace Batch
