// Preparing one batch row: its label and lines, templates filled from the row, fixing, and the exported bytes of a
// row prepared again after other rows.
#include "batch/RowProcessing.h"

#include "model/Main.h"
#include "model/SavedBarcode.h"
#include "model/elements/StringProperty.h"
#include "rendering/Export.h"
#include "tests/batch/BatchTestSupport.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <map>

namespace Batch
{
namespace
{

// One factory is built on the first call and kept until the program ends, so templates, prepared
// rows and exports in both tests share the same generators.
const GeneratorsFactoryPtr& factory()
{
    static const GeneratorsFactoryPtr shared = std::make_shared<BarcodesLib::GeneratorsFactory>();
    return shared;
}

// An EAN-13 template whose main text is `mainText` (its default when null).
QVariantMap eanTemplate(const QString& mainText)
{
    auto model = std::make_shared<Model::Main>(QStringLiteral("ean-13"));
    // The generator's setup runs before the optional text is set, so a caller's text is what ends
    // up in the saved map.
    initFromGenerator(*model, factory());
    // Null and empty differ here: a null string leaves the main text alone, while an empty
    // non-null one would be written to the model.
    if (!mainText.isNull())
        model->get_mainText()->set_text(mainText, true);
    return model->save();
}

TEST(RowProcessing, LinesAndTextsOfRows)
{
    struct Case
    {
        const char* name;
        const char* mainText; // nullptr: the generator's default
        // The first entry holds the column names, and `row` counts from 0 below it. Row 1 of the
        // second case is therefore {"", "b"}, and its label '#2' counts from 1.
        GridRows rows;
        int row;
        QStringList lines;
        const char* text; // the main text after the row
    };
    // A row that could be fixed still counts as prepared, so cases with ERROR lines expect no
    // failure. In the '%1%L2' case the digits 1 and 2 survive and are filled up with zeros to
    // twelve digits. The label must come through unchanged, although QString::arg() would replace
    // such markers if it ran over text that already held the label.
    const Case cases[] = {
        {"plain data",
         nullptr,
         table({{"data"}, {"400638133393"}}),
         0,
         {"Processing barcode '400638133393'..."},
         "400638133393"},
        {"empty data labelled by its row number",
         nullptr,
         table({{"data", "sku"}, {"1", "a"}, {"", "b"}}),
         1,
         {"Processing barcode '#2'...", " - ERROR: Not enough data", " - FIXED TO: \"000000000000\""},
         "000000000000"},
        {"label holding a placeholder of arg()",
         nullptr,
         table({{"data"}, {"%1%L2"}}),
         0,
         {"Processing barcode '%1%L2'...", " - ERROR: Incorrect symbols", " - FIXED TO: \"120000000000\""},
         "120000000000"},
        {"add-on in the label",
         nullptr,
         table({{"data", "addon"}, {"400638133393", "12"}}),
         0,
         {"Processing barcode '400638133393;12'..."},
         "400638133393"},
        {"fixed check digit",
         nullptr,
         table({{"data"}, {"4006381333932"}}),
         0,
         {"Processing barcode '4006381333932'...", " - ERROR: Invalid check digit", " - FIXED TO: \"4006381333931\""},
         "4006381333931"},
        {"template filled from a column",
         "{sku}",
         table({{"sku", "data"}, {"400638133393", "x"}}),
         0,
         {"Processing barcode 'x'..."},
         "400638133393"},
        {"template filled, case ignored",
         "40063{SKU}",
         table({{"Sku", "data"}, {"8133393", "7"}}),
         0,
         {"Processing barcode '7'..."},
         "400638133393"},
        {"braceless template takes the data",
         "590123412345",
         table({{"data", "sku"}, {"400638133393", "1"}}),
         0,
         {"Processing barcode '400638133393'..."},
         "400638133393"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Model::SavedBarcode saved(eanTemplate(c.mainText ? QString::fromUtf8(c.mainText) : QString()));
        const auto grid = makeGrid(c.rows);
        QString text;
        // The callback receives the prepared model, and the text is copied out there. If it is not
        // called, `text` stays empty and the comparison below fails, because each case expects
        // some text.
        const RowOutcome outcome = prepareRow(
            c.row, saved, *grid, factory(), FixFailure::WithMessage, [&](const std::shared_ptr<Model::Main>& model) {
                // The cast is unchecked and relies on the main text of an EAN-13 model being a
                // StringProperty.
                text = static_cast<Model::Elements::StringProperty*>(model->mainText())->text();
            });
        EXPECT_FALSE(outcome.failed) << outcome.failure.toStdString();
        EXPECT_EQ(outcome.lines, c.lines);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
}

TEST(RowProcessing, RowsGiveTheSameBytesInAnyOrder)
{
    // Each row exported from a fresh thread's first row, then again after every other row in reverse order.
    const Model::SavedBarcode saved(eanTemplate(QStringLiteral("{sku}")));
    // The template reads `sku`, so `data` does not supply the main text. The rows mix no add-on, a
    // two-digit and a five-digit one, a wrong check digit (4006381333932) and a text that is too
    // short (97), so that anything carried over from one row would show in another.
    const auto grid = makeGrid(table({{"data", "sku", "addon"},
                                      {"a", "400638133393", ""},
                                      {"b", "4006381333932", "12"},
                                      {"c", "590123412345", "12345"},
                                      {"d", "97", ""}}));
    // The outcome is not looked at here: a row whose callback does not run gives empty bytes,
    // which the second loop reports.
    const auto exportRow = [&](int row) {
        QByteArray bytes;
        prepareRow(row, saved, *grid, factory(), FixFailure::WithMessage,
                   [&](const std::shared_ptr<Model::Main>& model) {
                       bytes = Rendering::exportBarcode(*model, factory(), QStringLiteral("svg"));
                   });
        return bytes;
    };
    std::map<int, QByteArray> first;
    for (int row = 0; row < grid->rowCount(); ++row)
        first[row] = exportRow(row);
    // Going backwards gives each row another predecessor than before: row 1 first followed row 0
    // and now follows row 2, and row 3 first followed row 2 and now follows itself.
    for (int row = grid->rowCount() - 1; row >= 0; --row)
    {
        SCOPED_TRACE(row);
        // Without this check, two empty exports would compare equal and pass.
        EXPECT_FALSE(first[row].isEmpty());
        EXPECT_EQ(exportRow(row), first[row]);
    }
}

} // namespace
} // namespace Batch
