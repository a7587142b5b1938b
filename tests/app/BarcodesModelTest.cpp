/*
 * Tests the list model that shows the saved barcodes with their previews. The fixture builds a
 * BarcodesModel on the test application's generator factory and storage, so each test calls
 * createServices before makeModel. Rows come from reload() or onBarcodeAdded() and at first carry
 * a placeholder image; the previews are rendered in a pool and reach the model through the event
 * loop. Tests that check images therefore wait until no placeholder is left, while the others rely
 * on the event loop not having run yet.
 */
#include "app/BarcodesModel.h"

#include "TestApplication.h"
#include "app/Application.h"
#include "app/BarcodeStorage.h"
#include "common/FileUtils.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "model/SavedBarcode.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// Two minutes is an upper limit for a slow machine, not a delay: qWaitFor returns as soon as its
// condition holds.
constexpr int PREVIEW_DEADLINE_MS = 120000;

class BarcodesModelTest : public LibraryFixture
{
protected:
    std::unique_ptr<BarcodesModel> makeModel()
    {
        return std::make_unique<BarcodesModel>(testApplication()->generatorsFactory(),
                                               testApplication()->barcodeStorage());
    }

    static QVariant value(const BarcodesModel& model, int row, int role)
    {
        return model.data(model.index(row), role);
    }

    static QStringList names(const BarcodesModel& model)
    {
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names.append(value(model, row, BarcodesModel::NameRole).toString());
        return names;
    }

    static QImage preview(const BarcodesModel& model, int row)
    {
        return value(model, row, BarcodesModel::PreviewRole).value<QImage>();
    }

    // A placeholder is 100 x 100 pixels with a fully transparent centre. The pixel test tells it
    // from a real preview that happens to have the same size, and the size tells it from the 10 x
    // 10 error square.
    static bool isPlaceholder(const QImage& image)
    {
        return image.size() == QSize(100, 100) && image.format() == QImage::Format_ARGB32 &&
               image.pixel(50, 50) == qRgba(255, 255, 255, 0);
    }

    // An error square counts as arrived, so waiting on this also ends for unreadable files. A
    // model without rows gives true at once, so the rows must be loaded before the wait.
    static bool allPreviewsArrived(const BarcodesModel& model)
    {
        for (int row = 0; row < model.rowCount(); ++row)
        {
            if (isPlaceholder(preview(model, row)))
                return false;
        }
        return true;
    }

    // Starts from the generator's default settings, so the file is a complete barcode, and then
    // sets the resolution that is to be saved.
    void writeBarcode(const QString& fileName, const QString& symbology, double dpi = 300)
    {
        Model::Main model(symbology);
        initFromGenerator(model, testApplication()->generatorsFactory());
        model.set_dpi(dpi, true);
        writeFile(libraryPath(fileName), mapToJson(model.save()));
    }
};

} // namespace

TEST_F(BarcodesModelTest, RowsAreSortedByNameIgnoringCase)
{
    createServices({{"Seed", "ean-13"}});
    struct Case
    {
        const char* name;
        QStringList added; // file names, in the order reported
        QStringList rows;  // names, top to bottom
    };
    // A new row goes before the rows equal to it: "zed" is put before "Zed", then "ZED" before
    // both, which gives ZED, zed, Zed. In the last case the second "x" is dropped because its path
    // is already listed.
    const Case cases[] = {
        {"mixed case", {"b", "A", "C", "a2"}, {"A", "a2", "b", "C"}},
        {"equal ignoring case goes before", {"Zed", "zed", "ZED"}, {"ZED", "zed", "Zed"}},
        {"a listed path is not added twice", {"x", "y", "x"}, {"x", "y"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The model is not reloaded, so it starts empty and "Seed" from the library does not show
        // up among the rows.
        auto model = makeModel();
        for (const QString& name : c.added)
        {
            writeBarcode(name + ".json", "ean-13");
            model->onBarcodeAdded(libraryPath(name + ".json"));
        }
        EXPECT_EQ(names(*model), c.rows);
        for (int row = 0; row < model->rowCount(); ++row)
            EXPECT_EQ(value(*model, row, BarcodesModel::PathRole).toString(), libraryPath(c.rows.at(row) + ".json"));
        // Lets the previews still being rendered finish before the model is destroyed and the next
        // case writes its files.
        model->waitForPreviews();
    }
}

TEST_F(BarcodesModelTest, RolesAndTheirValues)
{
    createServices({{"Locked", "ean-13"}});
    setFileLocked(libraryPath("Locked.json"), true);
    auto model = makeModel();
    model->reload();

    // The role numbers are written out because they are part of what is tested: Qt::UserRole is
    // 256, so the first role is 257. Views look the roles up by these names.
    const QHash<int, QByteArray> roles = {{257, "name"}, {258, "path"}, {259, "preview"}, {260, "locked"}, {261, "hint"}};
    EXPECT_EQ(model->roleNames(), roles);
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(value(*model, 0, 257), QVariant("Locked"));
    EXPECT_EQ(value(*model, 0, 258), QVariant(libraryPath("Locked.json")));
    // No event loop has run since reload(), so the preview is still the placeholder and the hint,
    // which comes with the rendered image, is still empty.
    EXPECT_TRUE(isPlaceholder(preview(*model, 0)));
    EXPECT_EQ(value(*model, 0, 260), QVariant(true));
    EXPECT_EQ(value(*model, 0, 261), QVariant(""));
    // 262 is one past the last role, and row 1 lies behind the only row; in these cases an invalid
    // QVariant is expected, not a default value.
    EXPECT_FALSE(value(*model, 0, 262).isValid());
    EXPECT_FALSE(value(*model, 0, Qt::DisplayRole).isValid());
    EXPECT_FALSE(model->data(model->index(1), 257).isValid());
}

TEST_F(BarcodesModelTest, PreviewsAreRenderedAt300DpiWhateverTheSavedDpi)
{
    createServices({{"Seed", "ean-13"}});
    writeBarcode("At 150 dpi.json", "ean-13", 150);
    writeBarcode("At 600 dpi.json", "ean-13", 600);
    auto model = makeModel();
    model->reload();
    // Without this wait the size checks would compare placeholders, which are all 100 x 100, and
    // would pass without testing anything.
    ASSERT_TRUE(QTest::qWaitFor([&] { return allPreviewsArrived(*model); }, PREVIEW_DEADLINE_MS));

    ASSERT_EQ(names(*model), QStringList({"At 150 dpi", "At 600 dpi", "Seed"}));
    const QImage reference = preview(*model, 2);
    // If the saved resolution were used, the 600 dpi file would give an image about four times as
    // wide as the 150 dpi one.
    EXPECT_EQ(preview(*model, 0).size(), reference.size());
    EXPECT_EQ(preview(*model, 1).size(), reference.size());
    EXPECT_LE(std::max(reference.width(), reference.height()), 1024);
    // The hint is the information list of the rendered image.
    EXPECT_FALSE(value(*model, 2, BarcodesModel::HintRole).toString().isEmpty());
    EXPECT_EQ(value(*model, 2, BarcodesModel::HintRole).toString(), reference.text("hint"));
}

TEST_F(BarcodesModelTest, AnUnreadableFileShowsARedSquareAndAWarning)
{
    createServices({{"Good", "qr-code"}});
    struct Case
    {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        {"corrupt JSON", "{ \"symbology\": "},
        {"unknown symbology", "{ \"symbology\": \"no-such\", \"version\": 2 }"},
        {"empty file", ""},
    };
    auto model = makeModel();
    model->reload();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString path = libraryPath(QString::fromLatin1(c.name) + ".json");
        writeFile(path, c.content);
        model->onBarcodeAdded(path);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return allPreviewsArrived(*model); }, PREVIEW_DEADLINE_MS));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The rows are sorted by name and not in the order of the cases, so the row has to be
        // looked up.
        const int row = names(*model).indexOf(c.name);
        ASSERT_GE(row, 0);
        const QImage image = preview(*model, row);
        EXPECT_EQ(image.size(), QSize(10, 10));
        // The value is opaque red as alpha, red, green, blue. The first and the last pixel of the
        // 10 x 10 image stand for the whole square.
        EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u);
        EXPECT_EQ(image.pixel(9, 9), 0xFFFF0000u);
        const std::string path = libraryPath(QString::fromLatin1(c.name) + ".json").toStdString();
        EXPECT_NE(log().find("warning Barcode rendering error: "), std::string::npos);
        EXPECT_NE(log().find(" for path: " + path + "\n"), std::string::npos) << log();
    }
    EXPECT_NE(preview(*model, names(*model).indexOf("Good")).size(), QSize(10, 10));
}

TEST_F(BarcodesModelTest, TheWholeDefaultLibraryIsListedAtOnceAndPreviewsFollow)
{
    createServices();
    auto model = makeModel();
    QSignalSpy rendered(model.get(), &BarcodesModel::dataChanged);

    model->reload();

    // Every row answers at once with its placeholder: the previews come from the pool through the event loop,
    // which has not run yet.
    ASSERT_EQ(model->rowCount(), 36);
    for (int row = 0; row < model->rowCount(); ++row)
    {
        SCOPED_TRACE(row);
        EXPECT_TRUE(isPlaceholder(preview(*model, row)));
        EXPECT_FALSE(value(*model, row, BarcodesModel::NameRole).toString().isEmpty());
    }
    EXPECT_EQ(rendered.count(), 0);

    // The GUI thread stays free: the event loop runs (and answers) while the previews arrive one by one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return allPreviewsArrived(*model); }, PREVIEW_DEADLINE_MS));
    // One dataChanged per row: a row that is rendered twice, or previews announced in one batch,
    // would change this count.
    EXPECT_EQ(rendered.count(), 36);
    for (int row = 0; row < model->rowCount(); ++row)
    {
        SCOPED_TRACE(value(*model, row, BarcodesModel::NameRole).toString().toStdString());
        const QImage image = preview(*model, row);
        EXPECT_NE(image.size(), QSize(10, 10));
        EXPECT_LE(std::max(image.width(), image.height()), 1024);
        EXPECT_FALSE(value(*model, row, BarcodesModel::HintRole).toString().isEmpty());
    }
    EXPECT_EQ(log().find("Barcode rendering error"), std::string::npos) << log();
}

TEST_F(BarcodesModelTest, ReportsForUnlistedPaths)
{
    createServices({{"Listed", "ean-13"}});
    // The file is written after the services were created and no event loop runs before reload(),
    // so it exists on disk while the model does not list it.
    writeBarcode("Unlisted.json", "ean-13");
    auto model = makeModel();
    model->reload();
    QSignalSpy changes(model.get(), &BarcodesModel::dataChanged);

    model->onBarcodeChanged(libraryPath("Unlisted.json"));
    model->onBarcodeChanged(libraryPath("Missing.json"));
    model->onBarcodeRemoved(libraryPath("Missing.json"));
    // Stands for a preview that finishes after its barcode has left the list. It must be dropped
    // without a signal or a log line.
    model->onPreviewRendered(libraryPath("Missing.json"), QImage(5, 5, QImage::Format_ARGB32));

    EXPECT_EQ(names(*model), QStringList({"Listed"}));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_NE(log().find("error BarcodesModel got updateBarcode() signal, but can't find barcode '" +
                         libraryPath("Unlisted.json").toStdString() + "' in the list"),
              std::string::npos);
    // Only the unlisted file that exists is reported as an error; the reports for the path without
    // a file stay silent.
    EXPECT_EQ(log().find("Missing.json"), std::string::npos);
    model->waitForPreviews();
}
