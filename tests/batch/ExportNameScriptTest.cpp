// The export naming script: found or absent, its argument and globals, and every way it can fail.
#include "batch/ExportNameScript.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "common/Exception.h"
#include "model/Main.h"
#include "tests/batch/BatchTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace Batch
{
namespace
{

using namespace std::chrono_literals;

// Stands in for the barcode document: the script reads its objectName through the global "model".
ExportNameDocument fakeDocument(const QVariantMap& saved)
{
    // The key "broken" in the saved map makes the loader throw, so a case can test a document that
    // fails to load without a real damaged barcode.
    if (saved.value(QStringLiteral("broken")).toBool())
        throw Exception(QStringLiteral("Unknown symbology"));
    ExportNameDocument document;
    document.model = std::make_shared<QObject>();
    document.model->setObjectName(QStringLiteral("document"));
    document.symbology = QStringLiteral("QR Code");
    // One size has a fraction and the others are whole, so the joined script result also fixes how
    // numbers reach JavaScript: 30.5 keeps its fraction and 40 has no decimals.
    document.canvasWidth = 30.5;
    document.canvasHeight = 40;
    document.barcodeWidth = 25;
    document.barcodeHeight = 25;
    return document;
}

// The first argument picks the proposed name: the data when true, the barcode's name when false. A
// script that does not exist is a normal state and not an error, so the log must stay empty.
TEST(ExportNameScript, WithoutScriptTheProposedNameIsUsed)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("export.js"));
    LogCapture log;
    EXPECT_EQ(processExportName(true, "4006381333931", "Label", {}, fakeDocument, missing), "4006381333931");
    EXPECT_EQ(processExportName(false, "4006381333931", "Label", {}, fakeDocument, missing), "Label");
    EXPECT_EQ(log.text(), "");
    EXPECT_TRUE(exportNameScriptPath().endsWith(QLatin1String("/export.js")));
}

// Whatever goes wrong in the script, the caller gets the proposed name back and the reason goes to
// the log. Thus the failing cases expect abc-1 when the data names the file and Label when it does
// not. In the case with all members, p.name is Label because useData is false, while p.data is
// still abc-1.
TEST(ExportNameScript, ScriptsAndTheirFailures)
{
    struct Case
    {
        const char* name;
        const char* source;
        bool useData;
        QVariantMap saved;
        const char* expected;
        // %1 stands for the script's path, which is known only at run time.
        const char* logged; // the error line after "Error while processing exported name with js:\n", or ""
    };
    const Case cases[] = {
        {"upper-cased data",
         "function exportName(params) {\n  return params[\"data\"].toUpperCase();\n}\n",
         true,
         {},
         "ABC-1",
         ""},
        {"every member and global",
         "function exportName(p) {\n"
         "  return [p.name, p.barcode, p.data, p['use-data-for-naming'], p.symbology, p['canvas-width'],\n"
         "          p['canvas-height'], p['barcode-width'], p['barcode-height'], model.objectName,\n"
         "          settings.get('Missing/Key', 'fallback')].join('|');\n}\n",
         false,
         {},
         "Label|Label|abc-1|false|QR Code|30.5|40|25|25|document|fallback",
         ""},
        {"syntax error in the third line",
         "// naming\nfunction exportName(params) {\n  return params.data +;\n}\n",
         true,
         {},
         "abc-1",
         "Error loading %1 at line 3:\nSyntaxError"},
        {"no function", "var exportName = 42;\n", true, {}, "abc-1", "Can't find function 'exportName(params)' in %1"},
        {"empty result",
         "function exportName(params) { return ''; }\n",
         false,
         {},
         "Label",
         "Function 'exportName()' returned empty string"},
        {"function throws",
         "function exportName(params) {\n  throw new Error('boom');\n}\n",
         true,
         {},
         "abc-1",
         "Error calling 'exportName()' at line 2:\nError: boom"},
        {"endless function is interrupted",
         "function exportName(params) { for (;;) {} }\n",
         true,
         {},
         "abc-1",
         "Function 'exportName()' did not return within 300 ms"},
        {"endless script body is interrupted",
         "while (true) {}\n",
         true,
         {},
         "abc-1",
         "Script '%1' did not finish loading within 300 ms"},
        {"document that does not load",
         "function exportName(params) { return 'x'; }\n",
         true,
         {{QStringLiteral("broken"), true}},
         "abc-1",
         "Unknown symbology"},
    };
    // All cases share one path in a temporary folder, and the file is rewritten for each.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.js"));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.source);
        // The file must be closed before the call, or the script could still sit in the write
        // buffer.
        file.close();

        LogCapture log;
        // The short limit keeps the two endless cases quick, and its value is part of their
        // expected messages.
        EXPECT_EQ(processExportName(c.useData, "abc-1", "Label", c.saved, fakeDocument, path, 300ms),
                  QString::fromUtf8(c.expected));
        std::string expectedLog =
            QStringLiteral("info Found file '%1' - exported file name will be processed with it\n")
                .arg(path)
                .toStdString();
        if (*c.logged)
        {
            QString logged = QString::fromUtf8(c.logged);
            // QString::arg warns when a text has no placeholder, so it is applied only to the
            // messages that name the path.
            if (logged.contains(QLatin1String("%1")))
                logged = logged.arg(path);
            expectedLog += "error Error while processing exported name with js:\n" + logged.toStdString();
        }
        // Only the start of the log is compared, because the JavaScript engine words the rest of
        // its messages: the syntax error case fixes the line number and the error type but not the
        // explanation.
        EXPECT_EQ(log.text().substr(0, expectedLog.size()), expectedLog);
    }
}

TEST(ExportNameScript, SavedBarcodeLoaderGivesTheDisplayNameAndTheSizes)
{
    LogCapture log;
    const auto factory = std::make_shared<BarcodesLib::GeneratorsFactory>();
    const QVariantMap saved = Model::Main(QStringLiteral("qr-code")).save();
    const ExportNameDocumentLoader load =
        savedBarcodeLoader(factory, [](const Model::Main&, const GeneratorsFactoryPtr&) {
            // Fixed sizes take the place of measuring the barcode. All four differ, so a mix-up of
            // width and height, or of canvas and barcode, changes the result.
            return ExportNameSizes{30, 40, 25, 26};
        });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.js"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // typeof model.undo shows that the script sees the loaded barcode model: the expected "object"
    // would be "undefined" for an object without that property, such as the plain QObject of
    // fakeDocument.
    file.write("function exportName(p) {\n"
               "  return [p.symbology, p['canvas-width'], p['canvas-height'], p['barcode-width'],\n"
               "          p['barcode-height'], typeof model.undo].join('|');\n}\n");
    file.close();
    // The symbology is the display name of the generator, not its id.
    EXPECT_EQ(processExportName(true, "x", "Label", saved, load, path),
              QString::fromStdString(factory->name("qr-code")) + "|30|40|25|26|object");
    // Guards the check above: if name and id were the same, it could not tell which of them the
    // script received.
    EXPECT_NE(factory->name("qr-code"), "qr-code");
    // A map without a symbology does not load: the proposed name is used.
    EXPECT_EQ(processExportName(true, "x", "Label", QVariantMap(), load, path), "x");
    // The empty map must leave its reason in the log as well as fall back to the proposed name x.
    EXPECT_NE(log.text().find("Unable to read symbology from the saved barcode"), std::string::npos);
}

} // namespace
} // namespace Batch
