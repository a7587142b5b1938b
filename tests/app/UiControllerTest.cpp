/*
 * Exercises the controller that QML talks to, over a scratch library with real files and a
 * captured log. Each test calls createServices() before it reaches a controller, then checks the
 * outcome in return values, files, gallery rows, banners or log lines. Gallery changes come by two
 * routes, at once from the controller's own call or later from the watcher through the event loop;
 * galleryFollowsLibrary() waits for the second. Many tables of cases share one library, so the
 * order of their rows can matter.
 */
#include "app/UiController.h"

#include "TestApplication.h"
#include "app/AboutPresenter.h"
#include "app/BarcodeEditor.h"
#include "app/Application.h"
#include "app/BarcodeStorage.h"
#include "app/BarcodesFilteringModel.h"
#include "app/BarcodesModel.h"
#include "batch/BatchProcessor.h"
#include "common/Settings.h"
#include "common/FileUtils.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "model/SavedBarcode.h"
#include "reading/Importer.h"
#include "updates/UpdateCheckerPresenter.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QJSEngine>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

// Watcher reports come from the event loop; this is how long a test waits for one before it fails.
constexpr int WATCHER_DEADLINE_MS = 20000;

class UiControllerTest : public LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        // No query leaves the machine when a test runs the event loop past the automatic check's delay.
        testApplication()->settings()->set("UpdateChecker/Disabled", true);
    }

    void TearDown() override
    {
        // The controller goes first, while the scratch log and data folder are still in place;
        // left to the member's own destruction it would live on past the restored logger.
        m_controller.reset();
        LibraryFixture::TearDown();
    }

    UiController& controller()
    {
        // Built on demand because SetUp() runs before the test's createServices(): a controller
        // made there would come before the services over this test's library.
        if (!m_controller)
            m_controller = std::make_unique<UiController>(testApplication());
        return *m_controller;
    }

    BarcodesModel& gallery() { return *controller().barcodesModel(); }

    QStringList galleryPaths()
    {
        QStringList paths;
        for (int row = 0; row < gallery().rowCount(); ++row)
            paths.append(gallery().data(gallery().index(row), BarcodesModel::PathRole).toString());
        return paths;
    }

    QVariant galleryValue(const QString& path, int role)
    {
        const int row = galleryPaths().indexOf(path);
        return row < 0 ? QVariant() : gallery().data(gallery().index(row), role);
    }

    /// Runs the event loop until the storage has seen every file of the library folder and the gallery lists each
    /// of them exactly once.
    bool galleryFollowsLibrary()
    {
        // The expected list is read once, before the wait, so this method must be called after the
        // folder has changed.
        QStringList files;
        for (const QString& name : libraryFiles())
            files.append(libraryPath(name));
        files.sort();
        // All three lists are sorted, so order is ignored but repetition is not: rows [A, A]
        // differ from files [A]. qWaitFor returns as soon as they agree, which may be at once.
        return QTest::qWaitFor(
            [&] {
                QStringList listed = testApplication()->barcodeStorage()->files();
                listed.sort();
                QStringList rows = galleryPaths();
                rows.sort();
                return listed == files && rows == files;
            },
            WATCHER_DEADLINE_MS);
    }

    /// Runs `call` as `api.<call>` in a JavaScript engine and returns the message of the error it raised, or "".
    QString jsErrorOf(const QString& call)
    {
        QJSEngine engine;
        // newQObject gives the engine ownership of an object without a parent unless told
        // otherwise; the controller belongs to m_controller and must outlive this local engine.
        QQmlEngine::setObjectOwnership(&controller(), QQmlEngine::CppOwnership);
        engine.globalObject().setProperty("api", engine.newQObject(&controller()));
        // The function returns '' on its normal path whatever the call itself returned, so a
        // refusal expressed as a mere return value shows up as "" here.
        const QJSValue result =
            engine.evaluate(QStringLiteral("(function() { try { api.%1; return ''; } catch (e) { return e.message; } })()")
                                .arg(call));
        return result.toString();
    }

    static QString quoted(const QString& text)
    {
        // Nothing is escaped: the text must hold no single quote and no backslash, or the script
        // would read something else.
        return QStringLiteral("'%1'").arg(text);
    }

    std::unique_ptr<UiController> m_controller;
};

// Tests the mode bit instead of trying access, because root may write a file whose bits forbid it.
// A missing file gives false.
bool ownerCanWrite(const QString& path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && (status.st_mode & S_IWUSR) != 0;
}

} // namespace

TEST_F(UiControllerTest, MakeBarcodeWritesANewFileNamedAfterTheSymbology)
{
    createServices();
    struct Case
    {
        const char* name;
        QString symbology;
        QString expectedFile; // "" when nothing is created
        QString failedFile;   // the path named by the error line when nothing is created
    };
    // The fresh library holds one default barcode per symbology, named by display name, so a new one is numbered.
    // A text that is no generator's id is itself the base name, and the model cannot be made for it.
    const Case cases[] = {
        {"id of EAN-13", "ean-13", "EAN-13 1.json", ""},
        {"again: the next number", "ean-13", "EAN-13 2.json", ""},
        {"id of QR Code", "qr-code", "QR Code 1.json", ""},
        {"unknown id", "no-such-symbology", "", "no-such-symbology.json"},
        {"a display name is not an id", "EAN-13", "", "EAN-13 3.json"},
    };
    // The cases build on each other. The first two leave "EAN-13 1.json" and "EAN-13 2.json"
    // beside the default "EAN-13.json", which is why the failing last case names "EAN-13 3.json"
    // in its error line.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QStringList before = libraryFiles();
        // Remembers where the log stands, so the comparison below sees just the lines of this
        // case.
        const size_t logSize = log().size();
        const QString path = controller().makeBarcode(c.symbology);
        if (c.expectedFile.isEmpty())
        {
            EXPECT_EQ(path, "");
            EXPECT_EQ(libraryFiles(), before);
            const std::string line = "error Error creating barcode of symbology '" + c.symbology.toStdString() +
                                     "' at path '" + libraryPath(c.failedFile).toStdString() +
                                     "': Can't create object of type " + c.symbology.toStdString() + "\n";
            EXPECT_EQ(log().substr(logSize), line);
            continue;
        }
        EXPECT_EQ(path, libraryPath(c.expectedFile));
        const auto model = loadSavedBarcode(mapFromJson(readFile(path)), testApplication()->generatorsFactory());
        EXPECT_EQ(model->symbology(), c.symbology);
    }
}

TEST_F(UiControllerTest, BarcodeTypesFollowTheFactoryOrder)
{
    createServices({{"One", "qr-code"}});
    const QVariantList types = controller().barcodeTypes();
    const auto& generators = testApplication()->generatorsFactory()->generators();
    // Both size checks stop the test on failure, since the loop indexes the two lists with the
    // same i. The 36 also pins the number of symbologies offered, so a new generator needs it
    // raised.
    ASSERT_EQ(types.size(), 36);
    ASSERT_EQ(types.size(), static_cast<int>(generators.size()));
    EXPECT_EQ(types.first().toMap(), (QVariantMap{{"name", "Australian Post"}, {"id", "australian-post"}}));
    for (int i = 0; i < types.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(types.at(i).toMap().value("name").toString().toStdString(), generators.at(i).name);
        EXPECT_EQ(types.at(i).toMap().value("id").toString().toStdString(), generators.at(i).id);
    }
}

TEST_F(UiControllerTest, CloneOfALockedBarcodeIsAnUnlockedNumberedCopy)
{
    createServices({{"X", "ean-13"}});
    const QString source = libraryPath("X.json");
    setFileLocked(source, true);
    QSignalSpy banners(&controller(), &UiController::showBanner);

    const QString copy = controller().cloneBarcode(source);

    EXPECT_EQ(copy, libraryPath("X 1.json"));
    EXPECT_EQ(readFile(copy), readFile(source));
    EXPECT_TRUE(isFileLocked(source));
    // A plain file copy usually carries the permissions over, so the copy of a read-only file
    // would be read-only too if cloning did not take care of it.
    EXPECT_FALSE(isFileLocked(copy));
    EXPECT_TRUE(ownerCanWrite(copy));
    EXPECT_EQ(banners.count(), 0);
    // The gallery learns of the copy from the watcher.
    EXPECT_TRUE(galleryFollowsLibrary());
    // This is not the order of the file names: there "X 1.json" comes before "X.json", because a
    // blank sorts before a dot. Without the extension "X" comes before "X 1".
    EXPECT_EQ(galleryPaths(), QStringList({source, copy}));
}

TEST_F(UiControllerTest, FailuresReachTheCallingScriptAsErrors)
{
    createServices({{"Locked", "ean-13"}, {"Free", "qr-code"}});
    setFileLocked(libraryPath("Locked.json"), true);
    struct Case
    {
        const char* name;
        QString call;
        QString error;
        QStringList filesAfter;
    };
    // The deletion that succeeds comes last, as it removes Free.json, which the earlier rows still
    // expect in filesAfter. On deletion a missing file gets the same text as a locked one.
    const Case cases[] = {
        {"delete a locked barcode", "deleteBarcode(" + quoted(libraryPath("Locked.json")) + ")",
         "The barcode is locked and cannot be deleted.", {"Free.json", "Locked.json"}},
        {"delete a barcode someone else removed", "deleteBarcode(" + quoted(libraryPath("Gone.json")) + ")",
         "The barcode is locked and cannot be deleted.", {"Free.json", "Locked.json"}},
        {"clone a missing barcode", "cloneBarcode(" + quoted(libraryPath("Gone.json")) + ")",
         "Unable to create the clone. Something is probably wrong with the access rights.",
         {"Free.json", "Locked.json"}},
        {"lock a missing barcode", "toggleBarcodeLock(" + quoted(libraryPath("Gone.json")) + ")",
         "Unable to get locked flag for file: " + libraryPath("Gone.json") + " (error 0x00000002)",
         {"Free.json", "Locked.json"}},
        {"rename a locked barcode", "renameBarcode(" + quoted(libraryPath("Locked.json")) + ", 'Other')",
         "The barcode is locked and cannot be renamed.", {"Free.json", "Locked.json"}},
        {"delete a locked barcode for good", "deleteBarcodeForGood(" + quoted(libraryPath("Locked.json")) + ")",
         "The barcode is locked and cannot be deleted.", {"Free.json", "Locked.json"}},
        {"delete a writable barcode", "deleteBarcode(" + quoted(libraryPath("Free.json")) + ")", "",
         {"Locked.json"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jsErrorOf(c.call), c.error);
        EXPECT_EQ(libraryFiles(), c.filesAfter);
    }
    EXPECT_TRUE(isFileLocked(libraryPath("Locked.json")));
}

TEST_F(UiControllerTest, WithoutAScriptEngineAFailureChangesNothing)
{
    createServices({{"Locked", "ean-13"}});
    setFileLocked(libraryPath("Locked.json"), true);
    QSignalSpy banners(&controller(), &UiController::showBanner);

    // Called straight from C++, with no engine that could receive an error: the deletion is
    // refused without a banner, and the clone reports its failure through an empty path.
    controller().deleteBarcode(libraryPath("Locked.json"));
    EXPECT_EQ(controller().cloneBarcode(libraryPath("Gone.json")), "");

    EXPECT_EQ(libraryFiles(), QStringList({"Locked.json"}));
    EXPECT_EQ(banners.count(), 0);
    EXPECT_EQ(galleryPaths(), QStringList({libraryPath("Locked.json")}));
}

TEST_F(UiControllerTest, RenameAndDeleteUpdateTheGalleryAndShowBanners)
{
    createServices({{"Alpha", "ean-13"}, {"Beta", "qr-code"}, {"Gamma", "code-128"}, {"Locked", "ean-8"}});
    setFileLocked(libraryPath("Locked.json"), true);
    QSignalSpy banners(&controller(), &UiController::showBanner);
    struct Case
    {
        const char* name;
        QString path;
        QString newName; // "" deletes
        QString result;
        QString banner; // "" for none
    };
    // The rows form a chain and cannot be reordered freely. Alpha becomes Delta, which the third
    // row renames again: " a/b:c " loses its outer blanks, then the slash and the colon turn into
    // underscores, giving "a_b_c". Beta asks for the taken name Gamma and becomes "Gamma 1", which
    // the fifth row tries to rename to blanks. Gamma itself is deleted at the end, so three files
    // remain.
    const Case cases[] = {
        {"rename to a free name", libraryPath("Alpha.json"), "Delta", libraryPath("Delta.json"),
         "Barcode 'Alpha' renamed to 'Delta'"},
        {"rename to a taken name is numbered", libraryPath("Beta.json"), "Gamma", libraryPath("Gamma 1.json"),
         "Barcode 'Beta' renamed to 'Gamma 1'"},
        {"forbidden characters become underscores", libraryPath("Delta.json"), " a/b:c ", libraryPath("a_b_c.json"),
         "Barcode 'Delta' renamed to 'a_b_c'"},
        {"a locked barcode keeps its name", libraryPath("Locked.json"), "Other", "", ""},
        {"a name of blanks is refused", libraryPath("Gamma 1.json"), "  ", "", ""},
        {"delete", libraryPath("Gamma.json"), "", "", "Barcode 'Gamma' deleted"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        banners.clear();
        // Just a truly empty name means deletion; the name made of two blanks goes to
        // renameBarcode(), which has to refuse it.
        if (c.newName.isEmpty())
        {
            controller().deleteBarcode(c.path);
            EXPECT_FALSE(QFile::exists(c.path));
        }
        else
        {
            EXPECT_EQ(controller().renameBarcode(c.path, c.newName), c.result);
            EXPECT_EQ(QFile::exists(c.path), c.result.isEmpty());
        }
        // The gallery follows at once, and again after the watcher's reports, with one row per file.
        EXPECT_FALSE(galleryPaths().contains(c.path) && !QFile::exists(c.path));
        if (!c.result.isEmpty())
        {
            // The test has not run the event loop since the call, so this row comes from the
            // controller itself and not from a later watcher report.
            EXPECT_EQ(galleryPaths().count(c.result), 1);
        }
        // The watcher's reports repeat a change the gallery already shows; a second row for the
        // same file would fail here.
        EXPECT_TRUE(galleryFollowsLibrary());
        ASSERT_EQ(banners.count(), c.banner.isEmpty() ? 0 : 1);
        if (!c.banner.isEmpty())
        {
            EXPECT_EQ(banners.first().first().toString(), c.banner);
        }
    }
    EXPECT_EQ(libraryFiles(), QStringList({"a_b_c.json", "Gamma 1.json", "Locked.json"}));
    // The two blanks come from the log pattern, which puts one after the level, and from a message
    // that itself starts with one.
    EXPECT_NE(log().find("error  - error renaming barcode"), std::string::npos);
}

TEST_F(UiControllerTest, DeletingMovesTheBarcodeToTheTrash)
{
    createServices({{"Alpha", "ean-13"}, {"Beta", "qr-code"}});
    const QString path = libraryPath("Alpha.json");
    const QByteArray content = readFile(path);
    QSignalSpy banners(&controller(), &UiController::showBanner);

    EXPECT_TRUE(controller().deleteBarcode(path));

    // The fixture's data folder is $XDG_DATA_HOME, so its trash is the desktop's one for this test.
    const QString trash = QDir::cleanPath(QFileInfo(library()).dir().filePath("../../Trash"));
    // With the data folder at /d, the library's parent is /d/Veltrane/Tessara, and ../../Trash
    // leads to /d/Trash, whose "files" and "info" folders hold the moved file and its record.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(readFile(trash + "/files/Alpha.json"), content);
    const QByteArray info = readFile(trash + "/info/Alpha.json.trashinfo");
    // The surrounding line breaks make this match a whole line. The path is percent-encoded but
    // keeps its slashes, so a blank in it would read %20.
    EXPECT_TRUE(info.contains("\nPath=" + QUrl::toPercentEncoding(path, "/") + "\n")) << info.toStdString();
    ASSERT_EQ(banners.count(), 1);
    EXPECT_EQ(banners.first().first().toString(), "Barcode 'Alpha' deleted");
    EXPECT_EQ(galleryPaths(), QStringList({libraryPath("Beta.json")}));
    EXPECT_TRUE(galleryFollowsLibrary());
}

TEST_F(UiControllerTest, WhenTheTrashCannotTakeTheBarcodeItStaysUntilDeletedForGood)
{
    createServices({{"Alpha", "ean-13"}});
    const QString path = libraryPath("Alpha.json");
    // A plain file where the trash folder belongs: no trash can be had.
    const QString trash = QDir::cleanPath(QFileInfo(library()).dir().filePath("../../Trash"));
    writeFile(trash, "not a folder");
    QSignalSpy banners(&controller(), &UiController::showBanner);

    // A failed move changes nothing: the file, its row and the banner count stay as they were, and
    // the log tells why. The false result is what the caller learns.
    EXPECT_FALSE(controller().deleteBarcode(path));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(banners.count(), 0);
    EXPECT_EQ(galleryPaths(), QStringList({path}));
    EXPECT_NE(log().find("warning Barcode '" + path.toStdString() + "' cannot be moved to the trash: "),
              std::string::npos)
        << log();

    controller().deleteBarcodeForGood(path);
    EXPECT_FALSE(QFile::exists(path));
    // The blocking file is untouched, so the deletion for good went past the trash and did not
    // clear a way into it.
    EXPECT_EQ(readFile(trash), "not a folder");
    ASSERT_EQ(banners.count(), 1);
    EXPECT_EQ(banners.first().first().toString(), "Barcode 'Alpha' deleted");
    EXPECT_EQ(galleryPaths(), QStringList());
}

TEST_F(UiControllerTest, LockingShowsInTheGalleryAfterTheWatchersReport)
{
    createServices({{"Tile", "ean-13"}});
    const QString path = libraryPath("Tile.json");
    ASSERT_EQ(galleryValue(path, BarcodesModel::LockedRole), QVariant(false));

    controller().toggleBarcodeLock(path);
    // The lock is visible in the file itself, as a missing owner write bit, so these two checks
    // hold at once while the gallery has to wait for the watcher.
    EXPECT_TRUE(isFileLocked(path));
    EXPECT_FALSE(ownerCanWrite(path));
    EXPECT_TRUE(QTest::qWaitFor([&] { return galleryValue(path, BarcodesModel::LockedRole) == QVariant(true); },
                                WATCHER_DEADLINE_MS));

    // Unlocking starts after the row has turned to true; without that wait the old false could
    // satisfy the next one before a report came.
    controller().toggleBarcodeLock(path);
    EXPECT_FALSE(isFileLocked(path));
    EXPECT_TRUE(ownerCanWrite(path));
    EXPECT_TRUE(QTest::qWaitFor([&] { return galleryValue(path, BarcodesModel::LockedRole) == QVariant(false); },
                                WATCHER_DEADLINE_MS));
}

TEST_F(UiControllerTest, TheFilterNarrowsThePublishedList)
{
    createServices({{"ean-x", "ean-13"}, {"QR Code", "qr-code"}, {"Big EAN", "ean-8"}});
    BarcodesFilteringModel* barcodes = controller().barcodes();
    QSignalSpy changes(barcodes, &BarcodesFilteringModel::filterChanged);
    struct Case
    {
        const char* name;
        QString filter;
        QStringList names;
    };
    // The filter looks for the text anywhere in the name, so "EAN" finds both "Big EAN" and
    // "ean-x". The expected order ignores case as well: with case counted, "ean-x" would come
    // after "QR Code". The last row leaves the filter at "upc", which the check after the loop
    // sets once more.
    const Case cases[] = {
        {"empty filter keeps all", "", {"Big EAN", "ean-x", "QR Code"}},
        {"capitals match small letters", "EAN", {"Big EAN", "ean-x"}},
        {"small letters match capitals", "code", {"QR Code"}},
        {"no match", "upc", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        barcodes->setFilter(c.filter);
        QStringList names;
        for (int row = 0; row < barcodes->rowCount(); ++row)
            names.append(barcodes->data(barcodes->index(row, 0), BarcodesModel::NameRole).toString());
        EXPECT_EQ(names, c.names);
    }
    // Setting the same text again is not a change.
    const int count = changes.count();
    barcodes->setFilter("upc");
    EXPECT_EQ(changes.count(), count);
}

TEST_F(UiControllerTest, PublishesItsServicesToQml)
{
    createServices({{"One", "qr-code"}});
    UiController& api = controller();
    EXPECT_EQ(api.about()->version(), "2.6.4");
    EXPECT_FALSE(api.about()->betaVersion());
    EXPECT_EQ(api.about()->year(), 2025);
    EXPECT_EQ(api.settings(), testApplication()->settings().get());
    EXPECT_NE(api.colorConverter(), nullptr);
    EXPECT_EQ(api.exportFilters().size(), 6);
    EXPECT_EQ(api.exportFilters().first().toStringList().size(), 2);
    EXPECT_TRUE(api.systemFolderUrl().isLocalFile());
    EXPECT_TRUE(api.systemFolderUrl().toLocalFile().contains("Tessara"));
    ASSERT_NE(api.updates(), nullptr);
    EXPECT_EQ(api.updates()->property("appName").toString(), "Tessara");

    Importer* importer = api.createImporter();
    ASSERT_NE(importer, nullptr);
    // JavaScript ownership lets the QML engine collect the importer once nothing there refers to
    // it. No engine is involved here, so the test deletes it.
    EXPECT_EQ(QQmlEngine::objectOwnership(importer), QQmlEngine::JavaScriptOwnership);
    EXPECT_FALSE(importer->canImport());
    delete importer;
}

TEST_F(UiControllerTest, AFoundUpdateIsAnnouncedOnceAndNeverAfterThePopupAskedForIt)
{
    createServices({{"One", "qr-code"}});
    struct Case
    {
        const char* name;
        bool readUpdatesFirst;
        int reports;
        int announcements;
    };
    const Case cases[] = {
        {"first report announced, later ones not", false, 3, 1},
        {"popup opened before: never announced", true, 2, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UiController api(testApplication());
        QSignalSpy announcements(&api, &UiController::checkForUpdates);
        // Merely reading updates() counts as the popup having asked, so the two reports that
        // follow give no signal; without it three reports give one.
        if (c.readUpdatesFirst)
            api.updates();
        for (int i = 0; i < c.reports; ++i)
            api.onUpdateFound();
        EXPECT_EQ(announcements.count(), c.announcements);
    }
}

TEST_F(UiControllerTest, MakeBarcodeEditorLoadsTheFileOrGivesNull)
{
    createServices({{"Good", "qr-code"}});
    writeFile(libraryPath("Broken.json"), "{ not json");
    struct Case
    {
        const char* name;
        QString file;
        bool opened;
    };
    const Case cases[] = {
        {"a saved barcode", "Good.json", true},
        {"a corrupt file", "Broken.json", false},
        {"a missing file", "Gone.json", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const size_t logSize = log().size();
        std::unique_ptr<BarcodeEditor> editor(controller().makeBarcodeEditor(libraryPath(c.file)));
        EXPECT_EQ(editor != nullptr, c.opened);
        if (editor)
        {
            EXPECT_EQ(QQmlEngine::objectOwnership(editor.get()), QQmlEngine::JavaScriptOwnership);
            EXPECT_EQ(editor->name(), "Good");
            EXPECT_EQ(editor->symbologyName(), "QR Code");
            continue;
        }
        // rfind with position 0 can match at the beginning alone, so 0 means that the new log text
        // starts with this prefix. What follows the colon depends on the cause and is left open.
        EXPECT_EQ(log().substr(logSize).rfind("error Error loading barcode '" + libraryPath(c.file).toStdString() + "': ", 0),
                  0u)
            << log().substr(logSize);
    }
}

TEST_F(UiControllerTest, TheOpenEditorIsHeldWeaklyAndItsChangesRetitleTheWindow)
{
    createServices({{"Good", "qr-code"}});
    UiController& api = controller();
    QSignalSpy editorChanges(&api, &UiController::barcodeEditorChanged);
    QSignalSpy titles(&api, &UiController::updateTitle);
    auto* editor = api.makeBarcodeEditor(libraryPath("Good.json"));
    ASSERT_NE(editor, nullptr);

    api.setBarcodeEditor(editor);
    EXPECT_EQ(api.barcodeEditor(), editor);
    EXPECT_EQ(editorChanges.count(), 1);
    EXPECT_EQ(titles.count(), 1);

    // The same editor again: nothing.
    api.setBarcodeEditor(editor);
    EXPECT_EQ(editorChanges.count(), 1);
    EXPECT_EQ(titles.count(), 1);

    // The editor's changes are relayed.
    emit editor->modified();
    EXPECT_EQ(titles.count(), 2);

    // Gone with its page: the property reads null, and a new editor is no longer connected to the old one.
    delete editor;
    EXPECT_EQ(api.barcodeEditor(), nullptr);
    api.setBarcodeEditor(nullptr);
    EXPECT_EQ(editorChanges.count(), 1);

    std::unique_ptr<BarcodeEditor> second(api.makeBarcodeEditor(libraryPath("Good.json")));
    api.setBarcodeEditor(second.get());
    api.setBarcodeEditor(nullptr);
    // One signal for the first editor, one for the second and one for taking it away make 3.
    // Deleting the first editor sent none, nor did setting null when the property already read
    // null.
    EXPECT_EQ(editorChanges.count(), 3);
    const int count = titles.count();
    // The second editor is alive but no longer set, so its signal must not reach updateTitle; a
    // connection left in place would raise the count.
    emit second->modified();
    EXPECT_EQ(titles.count(), count);
}

TEST_F(UiControllerTest, TheEndOfABatchRunLeftGoingShowsABannerAfterItsEditorClosed)
{
    createServices({{"Good", "qr-code"}});
    QTemporaryDir out;
    QSignalSpy banners(&controller(), &UiController::showBanner);
    std::unique_ptr<BarcodeEditor> editor(controller().makeBarcodeEditor(libraryPath("Good.json")));
    ASSERT_NE(editor, nullptr);
    // A QPointer watches without owning and turns null when the processor is deleted, which the
    // last check relies on.
    const QPointer<BatchProcessor> processor = editor->makeBatchProcessor();
    const QVariantList rows{QVariantList{"data"}, QVariantList{"one"}, QVariantList{"two"}};
    processor->run({{"make-separate-files", true},
                    {"output-directory", out.path()},
                    {"output-format", "svg"},
                    {"barcodes", rows}},
                   QJSValue());
    // The wizard and then the editor page close while the run goes on.
    processor->leave();
    // From here on the test owns nothing that keeps the processor alive, so the banner shows that
    // the run and its report do not depend on the editor, though the text still names 'Good'.
    editor.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return banners.count() > 0; }, WATCHER_DEADLINE_MS));
    EXPECT_EQ(banners.count(), 1);
    EXPECT_EQ(banners.at(0).at(0).toString(), "The batch run of 'Good' has ended: Generation finished");
    // The processor held itself for the run only.
    EXPECT_TRUE(QTest::qWaitFor([&] { return processor.isNull(); }, WATCHER_DEADLINE_MS));
}

TEST_F(UiControllerTest, RegisteredTypesReachQml)
{
    // Registration comes before the QML below is compiled, since the module TessaraUI 1.0 has to
    // be known by then.
    UiController::registerTypes();
    for (const char* type : {"UiController *", "AboutPresenter *", "Settings *", "UpdateCheckerPresenter *",
                             "BarcodeEditor *", "BatchProcessor *", "Importer *", "QUndoStack *", "ColorConverter *",
                             "Batch::BatchSourceGrid *", "BarcodesFilteringModel *"})
    {
        SCOPED_TRACE(type);
        // QMetaType::type looks a type up by its written name, pointer star included, and gives
        // UnknownType for one that was not registered.
        EXPECT_NE(QMetaType::type(type), QMetaType::UnknownType);
    }

    createServices({{"Good", "qr-code"}});
    QQmlEngine engine;
    // A context property takes no ownership, so the controller stays with m_controller. The local
    // engine is destroyed when the test body ends, before TearDown() frees the controller.
    engine.rootContext()->setContextProperty("api", &controller());
    struct Case
    {
        const char* name;
        QByteArray qml;
        QVariant expected;
    };
    const Case cases[] = {
        {"ImageItem is creatable", "import TessaraUI 1.0\nImageItem { property var result: true }", true},
        {"MenuItem is creatable", "import TessaraUI 1.0\nMenuItem { property var result: true }", true},
        {"the About year through api", "import QtQml 2.15\nQtObject { property var result: api.about.year }", 2025},
        {"the gallery through api",
         "import QtQml 2.15\nQtObject { property var result: api.barcodes.rowCount() }", 1},
        {"an editor through api",
         "import QtQml 2.15\nQtObject { property var result: api.makeBarcodeEditor('" +
             libraryPath("Good.json").toUtf8() + "').locked }",
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QQmlComponent component(&engine);
        component.setData(c.qml, QUrl());
        std::unique_ptr<QObject> object(component.create());
        // A snippet that does not compile or names an unknown type gives null here, and
        // errorString() says why.
        ASSERT_NE(object, nullptr) << component.errorString().toStdString();
        EXPECT_EQ(object->property("result"), c.expected);
    }
}
