// The barcode editor: locked and unlocked saves, failed saves, export, copy, drag, print, undo grouping, previews.
#include "app/BarcodeEditor.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "common/FileUtils.h"
#include "common/Settings.h"
#include "model/DataRecord.h"
#include "model/SavedBarcode.h"
#include "model/elements/WiFi.h"
#include "rendering/Export.h"
#include "tests/app/TestApplication.h"
#include "tests/support/FileSizeLimit.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJSEngine>
#include <QMimeData>
#include <QPrinterInfo>
#include <QProcess>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <csignal>
#include <gtest/gtest.h>
#include <mutex>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>
#include <sys/resource.h>

namespace
{

// EAN-13 data without its check digit; ISO/IEC 15420 gives the check digit 1, so the symbology prints
// 4006381333931 and that is the name proposed for exports.
const QString EAN_DATA = QStringLiteral("400638133393");
// Weighted 1 and 3 in turn, the twelve digits add up to 20 + 3 * 23 = 89, and 1 more reaches the
// next multiple of ten.
const QString EAN_PRINTED = QStringLiteral("4006381333931");

// Only a failing run waits this long, because the wait ends as soon as its condition holds.
constexpr int PREVIEW_DEADLINE_MS = 60000;

// A scratch data folder and desktop, the application's names, a recording log and a script engine.
class EditorFixture : public ::testing::Test
{
protected:
    // Runs before each test. The data folder and the application's names are set first, because
    // the paths that appData() expects are made up of them.
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.isValid());
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_scratch.filePath("data")));
        QCoreApplication::setOrganizationName(QStringLiteral("Veltrane"));
        QCoreApplication::setApplicationName(QStringLiteral("Tessara"));
        // Stored settings outlast a test, and leftovers would change the file types and names
        // expected below, so each test starts from the defaults.
        Settings().removeFolder(QStringLiteral("Export"));
        Settings().removeFolder(QStringLiteral("CopyToClipboard"));
        Settings().removeFolder(QStringLiteral("DragAndDrop"));
        m_oldLogger = spdlog::default_logger();
        auto logger = std::make_shared<spdlog::logger>("", std::make_shared<spdlog::sinks::ostream_sink_mt>(m_log));
        // Gives lines such as "info Saving ...", so that the tests can look for the level and the
        // message in one string.
        logger->set_pattern("%l %v");
        spdlog::set_default_logger(logger);
        QDir().mkpath(library());
    }

    void TearDown() override
    {
        // The editors go first, while the log, the settings and the scratch folder are still in
        // place for them.
        m_editors.clear();
        // The recording logger's sink refers to m_log, which dies with the fixture, so it must not
        // stay the default logger.
        spdlog::set_default_logger(m_oldLogger);
        qputenv("XDG_DATA_HOME", m_oldDataHome);
        Settings().removeFolder(QStringLiteral("Export"));
    }

    QString library() const { return m_scratch.filePath("library"); }
    QString scratch(const QString& name) const { return m_scratch.filePath(name); }
    std::string log() const
    {
        const std::lock_guard<std::mutex> lock(m_logMutex);
        return m_log.str();
    }

    // Saves a new barcode into the library folder and returns its path. The model starts from the
    // generator's sample content; empty `data` keeps that sample, which the Wi-Fi tests rely on.
    // The same name gives the same path again, so a loop that reuses a name works on one file.
    QString writeBarcode(const QString& name, const QString& symbology, const QString& data)
    {
        auto model = std::make_shared<Model::Main>(symbology);
        initFromGenerator(*model, m_factory);
        if (!data.isEmpty())
        {
            EXPECT_TRUE(model->applyData(DataRecord(data)));
        }
        const QString path = QDir(library()).filePath(name + QStringLiteral(".json"));
        writeFile(path, mapToJson(model->save()));
        return path;
    }

    /// A loaded editor reachable from the script engine as "editor".
    BarcodeEditor& open(const QString& path)
    {
        // Held by pointer, so the returned reference stays valid when the vector grows. Earlier
        // editors live on until TearDown, while the script name "editor" moves to the newest one.
        m_editors.push_back(std::make_unique<BarcodeEditor>(m_factory, nullptr, path));
        BarcodeEditor& editor = *m_editors.back();
        editor.load();
        // Must come before newQObject: an object without a parent would otherwise belong to the
        // script engine, whose garbage collector could delete it although m_editors owns it.
        QQmlEngine::setObjectOwnership(&editor, QQmlEngine::CppOwnership);
        m_engine.globalObject().setProperty(QStringLiteral("editor"), m_engine.newQObject(&editor));
        return editor;
    }

    /// The message of the script error a script raised, or "" when it raised none.
    QString scriptError(const QString& script)
    {
        // evaluate does not throw; an uncaught script error comes back as its result.
        const QJSValue result = m_engine.evaluate(script);
        return result.isError() ? result.property(QStringLiteral("message")).toString() : QString();
    }

    // A file that cannot be opened reads as empty, the same as an empty file.
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Gives the exit code, or -1 when the tool could not be started, crashed or ran for more than
    // two minutes. A missing tool therefore fails a check for 0 instead of passing unnoticed.
    static int runTool(const QString& program, const QStringList& args)
    {
        QProcess process;
        process.start(program, args);
        if (!process.waitForFinished(120000))
            return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QString today() const { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
    // Where the application keeps its data under the XDG_DATA_HOME set in SetUp: the
    // organisation's folder, then the application's.
    QString appData() const { return m_scratch.filePath("data/Veltrane/Tessara"); }

    std::shared_ptr<BarcodesLib::GeneratorsFactory> m_factory = std::make_shared<BarcodesLib::GeneratorsFactory>();
    QJSEngine m_engine;
    std::vector<std::unique_ptr<BarcodeEditor>> m_editors;

private:
    QTemporaryDir m_scratch;
    QByteArray m_oldDataHome;
    std::shared_ptr<spdlog::logger> m_oldLogger;
    mutable std::mutex m_logMutex;
    std::ostringstream m_log;
};

bool contains(const std::string& text, const QString& part)
{
    return text.find(part.toStdString()) != std::string::npos;
}

} // namespace

TEST_F(EditorFixture, LockedBarcodeKeepsItsFile)
{
    const QString path = writeBarcode("Locked", "ean-13", EAN_DATA);
    setFileLocked(path, true);
    // Read after locking, so that whatever locking itself does to the file does not count as a
    // change.
    const QByteArray before = contents(path);
    BarcodeEditor& editor = open(path);
    EXPECT_TRUE(editor.locked());
    editor.model()->set_scale(2.0);
    EXPECT_TRUE(editor.isModified());
    // Saving a locked barcode counts as a success for the caller although nothing is written. The
    // log line, the unchanged bytes and the editor that is still modified show what really
    // happened.
    EXPECT_TRUE(m_engine.evaluate("editor.save()").toBool());
    EXPECT_TRUE(contains(log(), QStringLiteral("info Barcode %1 is locked, changes are not saved.").arg(path)));
    EXPECT_EQ(contents(path), before);
    EXPECT_TRUE(editor.isModified());
}

TEST_F(EditorFixture, SaveWritesTheEditedBarcode)
{
    const QString path = writeBarcode("Open", "ean-13", EAN_DATA);
    BarcodeEditor& editor = open(path);
    EXPECT_FALSE(editor.locked());
    EXPECT_EQ(editor.name(), "Open");
    EXPECT_EQ(editor.symbologyName(), "EAN-13");
    editor.model()->set_scale(2.0);
    ASSERT_TRUE(m_engine.evaluate("editor.save()").toBool());
    EXPECT_TRUE(contains(log(), QStringLiteral("info Saving currently edited barcode to %1").arg(path)));
    // Read back from the disk, not from the model, to show that the edit reached the file.
    EXPECT_EQ(mapFromJson(contents(path)).value("scale").toDouble(), 2.0);
    EXPECT_FALSE(editor.isModified());
}

TEST_F(EditorFixture, FailedSaveIsReportedAndKeepsTheEdits)
{
    // Each case makes writing fail in its own way and hands back the function that makes it work
    // again, so one body can check both the failure and the later success.
    struct Case
    {
        const char* name;
        // Breaks writing to the barcode's file; returns what undoes it.
        std::function<std::function<void()>(const QString& path)> breakWriting;
    };
    const Case cases[] = {
        {"the folder was removed and cannot be made again",
         [this](const QString&) -> std::function<void()> {
             // A plain file takes the folder's place, so a save can neither open the barcode's
             // file nor make the folder again.
             QDir(library()).removeRecursively();
             QFile blocker(library());
             blocker.open(QIODevice::WriteOnly);
             return [this] {
                 QFile::remove(library());
                 QDir().mkpath(library());
             };
         }},
        {"the file system is full",
         [](const QString&) -> std::function<void()> {
             // The limit is shared because std::function needs captures that can be copied. The
             // returned function holds the last reference, and calling it drops the limit; it is
             // mutable because reset() changes the captured pointer.
             auto limit = std::make_shared<Testing::FileSizeLimit>(16);
             return [limit]() mutable { limit.reset(); };
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString path = writeBarcode("Edited", "ean-13", EAN_DATA);
        BarcodeEditor& editor = open(path);
        editor.model()->set_scale(2.0);

        std::function<void()> repair = c.breakWriting(path);
        // The same failure is provoked twice, as a script error and through the direct call, and
        // both have to give the same text. Results are only collected until repair() has run, so
        // no check can leave the test while writing is broken.
        const QString error = scriptError(QStringLiteral("editor.save()"));
        QString reason;
        const bool saved = editor.saveChanges(&reason);
        repair();

        EXPECT_FALSE(saved);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(reason, error);
        EXPECT_TRUE(contains(log(), QStringLiteral("error Error saving barcode to '%1': %2").arg(path, error)));
        EXPECT_TRUE(editor.isModified());
        EXPECT_EQ(editor.model()->scale(), 2.0);
        // The edit is still in the model, so the same save succeeds once writing works again.
        ASSERT_TRUE(editor.saveChanges());
        EXPECT_EQ(mapFromJson(contents(path)).value("scale").toDouble(), 2.0);
    }
}

TEST_F(EditorFixture, ExportWritesTheFileAndAnnouncesIt)
{
    BarcodeEditor& editor = open(writeBarcode("Export", "ean-13", EAN_DATA));
    QSignalSpy banners(&editor, &BarcodeEditor::bannerRequested);
    // The test never makes the "out" folder, so the export has to create it.
    const QString svg = scratch("out/e.svg");
    editor.exportBarcode(svg);
    // xmllint with --noout prints no document and exits with 0 when the XML is well-formed.
    EXPECT_EQ(runTool("xmllint", {"--noout", svg}), 0);
    ASSERT_EQ(banners.size(), 1);
    EXPECT_EQ(banners.at(0).at(0).toString(), "Barcode exported to 'e.svg'");
    // The path is remembered in the barcode's own metadata, which is why an export leaves the
    // editor modified.
    EXPECT_EQ(editor.model()->metadata("last-export-path").toString(), svg);
    EXPECT_TRUE(editor.isModified());

    // An unsupported type reaches the script as an error and the log as a line. The banner count
    // stays at 1, so a failed export announces nothing.
    EXPECT_EQ(scriptError(QStringLiteral("editor.exportBarcode('%1')").arg(scratch("out/e.bmp"))),
              "BMP format is not supported");
    EXPECT_TRUE(contains(log(), QStringLiteral("Error exporting barcode to '%1'").arg(scratch("out/e.bmp"))));
    EXPECT_EQ(banners.size(), 1);
}

TEST_F(EditorFixture, SuggestedExportPathFollowsTheSettings)
{
    struct Case
    {
        const char* name;
        QVariantMap settings;
        QString lastExport;
        QString expected;
    };
    const QString desktop = QDir::toNativeSeparators(desktopPath());
    const QString last = scratch("exports/last.svg");
    const QString lastFolder = QDir::toNativeSeparators(scratch("exports"));
    // With the defaults the name is the printed text and the type eps. The other cases switch one
    // source at a time: the barcode's own name with a chosen type, the folder of the last export,
    // and the last path unchanged.
    const Case cases[] = {
        {"no export yet: the data on the desktop", {}, {}, desktop + "/" + EAN_PRINTED + ".eps"},
        {"the base name and another type",
         {{"Export/UseDataForName", false}, {"Export/ExportType", "PDF"}},
         {},
         desktop + "/Suggest.pdf"},
        {"a fresh name in the last folder", {}, last, lastFolder + "/" + EAN_PRINTED + ".eps"},
        {"the last path itself", {{"Export/RememberLastUsedName", true}}, last, last},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Settings outlast a loop pass, so the choices of the case before are dropped first.
        Settings().removeFolder("Export");
        for (auto it = c.settings.begin(); it != c.settings.end(); ++it)
            Settings().set(it.key(), it.value());
        BarcodeEditor& editor = open(writeBarcode("Suggest", "ean-13", EAN_DATA));
        // Sets what a real export would have stored, without running one.
        if (!c.lastExport.isEmpty())
            editor.model()->setMetadata("last-export-path", c.lastExport);
        EXPECT_EQ(editor.suggestedExportPath(), c.expected);
    }
}

TEST_F(EditorFixture, CopyPutsAFileAndAnImageOnTheClipboard)
{
    BarcodeEditor& editor = open(writeBarcode("Copy", "ean-13", EAN_DATA));
    QSignalSpy banners(&editor, &BarcodeEditor::bannerRequested);
    const QString folder = QStringLiteral("%1/Clipboard/%2").arg(appData(), today());
    // The second copy finds the first one's file in the day's folder and gets " 1" after its name
    // instead of overwriting it.
    const QStringList expected = {folder + "/" + EAN_PRINTED + ".png", folder + "/" + EAN_PRINTED + " 1.png"};
    for (const QString& file : expected)
    {
        SCOPED_TRACE(file.toStdString());
        editor.copyBarcode();
        ASSERT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(runTool("pngcheck", {"-q", file}), 0);
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr);
        // The clipboard holds the file's address for programs that paste files and the picture for
        // those that paste images.
        EXPECT_EQ(mime->urls(), QList<QUrl>({QUrl::fromLocalFile(file)}));
        ASSERT_TRUE(mime->hasImage());
        EXPECT_FALSE(qvariant_cast<QImage>(mime->imageData()).isNull());
    }
    ASSERT_EQ(banners.size(), 2);
    EXPECT_EQ(banners.at(1).at(0).toString(), "Barcode copied to clipboard");

    // With this setting off the image is left out of the clipboard.
    Settings().set("CopyToClipboard/AlsoCopyRaster", false);
    editor.copyBarcode();
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasImage());
    // TearDown clears only the Export folder, so this one is dropped here.
    Settings().removeFolder("CopyToClipboard");
}

TEST_F(EditorFixture, DragDataIsAUriList)
{
    BarcodeEditor& editor = open(writeBarcode("Drag", "ean-13", EAN_DATA));
    const QString file = QStringLiteral("%1/Drag-n-Drop/%2/%3.eps").arg(appData(), today(), EAN_PRINTED);
    const QVariantMap mime = editor.createMimeData();
    // Lines of a text/uri-list end with CR LF. Comparing the whole map also shows that no other
    // format is offered.
    EXPECT_EQ(mime, QVariantMap({{"text/uri-list", QUrl::fromLocalFile(file).toString() + "\r\n"}}));
    // The file is already written when the drag data is made, since a drop target gets nothing but
    // its address.
    EXPECT_TRUE(contents(file).startsWith("%!PS-Adobe"));
}

TEST_F(EditorFixture, WiFiNamesHoldTheNetworkNotThePassword)
{
    struct Case
    {
        const char* name;
        QString ssid;
        QString expectedName;
    };
    // The password carries characters the network text escapes and file names replace, so that no cleaned form of
    // it can slip through.
    const QString password = QStringLiteral("p@ss;word:42");
    const Case cases[] = {
        {"the network's name", QStringLiteral("Cafe Guest"), QStringLiteral("Cafe Guest")},
        {"no network name: the barcode's own name", QString(), QStringLiteral("Lobby")},
        {"a blank network name: the barcode's own name", QStringLiteral("  "), QStringLiteral("Lobby")},
    };
    const QString desktop = QDir::toNativeSeparators(desktopPath());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BarcodeEditor& editor = open(writeBarcode("Lobby", "qr-wifi-code", QString()));
        auto wifi = editor.model()->get_wifi();
        ASSERT_NE(wifi, nullptr);
        wifi->set_ssid(c.ssid);
        wifi->set_password(password);
        // Shows that the password really is in the encoded text, escaped with backslashes, so the
        // name checks below have something to keep out.
        ASSERT_TRUE(editor.encodedText().contains(QStringLiteral("p@ss\\;word\\:42")));

        // The name is checked on three routes, suggested export, copy and drag, because each of
        // them builds a file path.
        EXPECT_EQ(editor.suggestedExportPath(), desktop + "/" + c.expectedName + ".eps");
        editor.copyBarcode();
        const QList<QUrl> copied = QGuiApplication::clipboard()->mimeData()->urls();
        ASSERT_EQ(copied.size(), 1);
        EXPECT_EQ(QFileInfo(copied.first().toLocalFile()).completeBaseName(), c.expectedName);
        const QString dragged = QUrl(editor.createMimeData().value("text/uri-list").toString().trimmed()).toLocalFile();
        EXPECT_EQ(QFileInfo(dragged).completeBaseName(), c.expectedName);
        // With the barcode's own name asked for, nothing changes.
        EXPECT_EQ(editor.exportFileName(false), "Lobby");
        // The last two cases both expect "Lobby"; a file left over from one would give the other
        // the name "Lobby 1".
        QFile::remove(copied.first().toLocalFile());
        QFile::remove(dragged);
    }
}

TEST_F(EditorFixture, EncodedTextFollowsTheFields)
{
    BarcodeEditor& editor = open(writeBarcode("Network", "qr-wifi-code", QString()));
    // The generator's sample network, as the Wi-Fi text form writes it.
    EXPECT_EQ(editor.encodedText(), "WIFI:S:Network Name;T:WPA;P:guestnet;H:false;;");
    // Connected after loading, so it counts just the edits below: one signal for the new name and
    // one for its undo. The scale change then has to leave the count at 2.
    QSignalSpy changes(&editor, &BarcodeEditor::encodedTextChanged);
    editor.model()->get_wifi()->set_ssid(QStringLiteral("Home"));
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(editor.encodedText(), "WIFI:S:Home;T:WPA;P:guestnet;H:false;;");
    editor.model()->undo()->undo();
    EXPECT_EQ(editor.encodedText(), "WIFI:S:Network Name;T:WPA;P:guestnet;H:false;;");
    // A change elsewhere leaves the text, and says nothing.
    editor.model()->set_scale(2.0);
    EXPECT_EQ(changes.size(), 2);

    BarcodeEditor& ean = open(writeBarcode("Ean", "ean-13", EAN_DATA));
    // The text is the one the symbology prints, check digit included, not the twelve digits that
    // were entered.
    EXPECT_EQ(ean.encodedText(), EAN_PRINTED);
}

TEST_F(EditorFixture, PrintingWithoutPrintersSaysSo)
{
    // With a printer present, printBarcode would not come to the message checked here.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    BarcodeEditor& editor = open(writeBarcode("Print", "ean-13", EAN_DATA));
    // Capturing starts just before the call and ends right after it, so err holds what was written
    // during printing alone.
    testing::internal::CaptureStderr();
    editor.printBarcode();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(err, "Error: No printers found\n\nA printer is needed to print barcodes, but Tessara cannot "
                              "find one in your system.\n\nTry exporting to PDF instead and print that PDF later."))
        << err;
}

TEST_F(EditorFixture, TransactionIsOneUndoStepAndOneRefresh)
{
    BarcodeEditor& editor = open(writeBarcode("Transaction", "ean-13", EAN_DATA));
    QSignalSpy refreshes(&editor, &BarcodeEditor::modified);
    QUndoStack* undo = editor.model()->undo();
    // Counts are compared with this start value, so steps already on the stack do not matter.
    const int steps = undo->count();
    // Three assignments to two properties have to end up as one undo step named "Colours" and one
    // refresh, with the last scale, 3, in force.
    m_engine.evaluate("editor.transaction('Colours', function() {"
                      " editor.model.scale = 2; editor.model.dpi = 600; editor.model.scale = 3; })");
    EXPECT_EQ(undo->count(), steps + 1);
    EXPECT_EQ(undo->undoText(), "Colours");
    EXPECT_EQ(refreshes.size(), 1);
    EXPECT_EQ(editor.model()->scale(), 3.0);

    // A script error inside still closes the step.
    m_engine.evaluate("editor.transaction('Broken', function() { editor.model.scale = 4; throw new Error('x'); })");
    // The scale of 4 set before the throw is kept as a step of its own, and its refresh is sent as
    // well.
    EXPECT_EQ(undo->count(), steps + 2);
    EXPECT_EQ(refreshes.size(), 2);
    // Had the broken transaction stayed open, this edit would join it instead of adding a third
    // step. The first undo then goes from 5 back to 4 and the second from 4 back to 3.
    editor.model()->set_scale(5.0);
    EXPECT_EQ(undo->count(), steps + 3);
    undo->undo();
    undo->undo();
    EXPECT_EQ(editor.model()->scale(), 3.0);
}

TEST_F(EditorFixture, PreviewsArriveInRequestOrderAndTheLastWins)
{
    BarcodeEditor& editor = open(writeBarcode("Preview", "ean-13", EAN_DATA));
    std::mutex mutex;
    std::vector<int> widths;
    // A direct connection runs the lambda on whichever thread emits the signal, so the widths come
    // in the order of rendering and need the mutex.
    QObject::connect(
        &editor, &BarcodeEditor::previewRendered, &editor,
        [&](const QImage& image) {
            const std::lock_guard<std::mutex> lock(mutex);
            widths.push_back(image.width());
        },
        Qt::DirectConnection);
    QSignalSpy changes(&editor, &BarcodeEditor::previewChanged);
    // The scales rise, so each later request gives a wider image and the widths alone tell the
    // order.
    for (double scale : {0.3, 0.5, 0.7})
        editor.model()->set_scale(scale);
    // The load's preview and one per edit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.size() >= 4; }, PREVIEW_DEADLINE_MS));
    std::vector<int> seen;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        seen = widths;
    }
    // The load's own preview may have been rendered before the connection was made.
    ASSERT_GE(seen.size(), 3u);
    // Keeps the three newest widths, those of the edits. The check above guards this line, because
    // end() - 3 needs at least three elements.
    seen.erase(seen.begin(), seen.end() - 3);
    EXPECT_LT(seen[0], seen[1]);
    EXPECT_LT(seen[1], seen[2]);

    // The preview left standing has to equal a fresh rendering of the barcode's present state,
    // which shows that the last edit won. The resolution of 1200 and the limit of 2048 have to
    // match what the editor renders with, or the images differ.
    auto snapshot = loadSavedBarcode(editor.savedMap(), m_factory);
    snapshot->set_dpi(1200, true);
    EXPECT_EQ(editor.preview(), Rendering::renderPreview(*snapshot, 2048, m_factory));
    EXPECT_GT(editor.previewSize().width(), editor.barcodeSize().width());
}

TEST_F(EditorFixture, FixRepairsOnlyWhereTheSymbologyCan)
{
    // The first twelve digits followed by 2, where the right check digit is 1.
    BarcodeEditor& ean = open(writeBarcode("Fixable", "ean-13", EAN_PRINTED.left(12) + "2"));
    EXPECT_TRUE(ean.model()->needsFixing());
    EXPECT_EQ(ean.model()->problem(), "Invalid check digit");
    ean.fix();
    EXPECT_FALSE(ean.model()->needsFixing());
    // The repair is an ordinary undo step, so the user can take it back.
    EXPECT_EQ(ean.model()->undo()->undoText(), "Fixing");

    BarcodeEditor& qr = open(writeBarcode("Qr", "qr-code", "text"));
    // Nothing is wrong with this barcode, and the unchanged step count shows that fix() leaves no
    // empty undo step behind.
    const int steps = qr.model()->undo()->count();
    qr.fix();
    EXPECT_EQ(qr.model()->undo()->count(), steps);
}

TEST_F(EditorFixture, BatchProcessorKeepsItsSettingsWithTheBarcode)
{
    BarcodeEditor& editor = open(writeBarcode("Batch", "ean-13", EAN_DATA));
    editor.setBatchSettings({{"columns", 2}});
    std::unique_ptr<BatchProcessor> processor(editor.makeBatchProcessor());
    EXPECT_EQ(processor->settings(), QVariantMap({{"columns", 2}}));
    // Counted after the first settings were stored, so the one step expected below comes from the
    // processor alone.
    const int steps = editor.model()->undo()->count();
    // The processor starts with the barcode's settings and hands changes back to the editor, where
    // they can be undone.
    processor->setSettings({{"columns", 4}});
    EXPECT_EQ(editor.batchSettings(), QVariantMap({{"columns", 4}}));
    EXPECT_EQ(editor.model()->undo()->count(), steps + 1);
}

TEST_F(EditorFixture, LoadFailsForAMissingFile)
{
    // Built directly, because open() would call load() itself and throw before the checks.
    BarcodeEditor editor(m_factory, nullptr, scratch("missing.json"));
    EXPECT_THROW(editor.load(), std::exception);
    // A failed load leaves no half-built model behind.
    EXPECT_EQ(editor.model(), nullptr);
}
