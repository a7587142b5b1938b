#include "app/MainWindow.h"

#include "TestApplication.h"
#include "tests/ui/ModalCloser.h"
#include "app/Application.h"
#include "app/BarcodeEditor.h"
#include "app/UiController.h"
#include "common/FileUtils.h"
#include "common/Settings.h"
#include "model/Main.h"
#include "ui/QmlWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace
{

// How long a test waits for the scene (menus, popups and their fades, queued title updates) before it fails.
constexpr int SCENE_DEADLINE_MS = 10000;

const QString SEPARATOR = QStringLiteral("---");

class MainWindowTest : public LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        testApplication()->settings()->set("UpdateChecker/Disabled", true);
        // The offscreen platform has no OpenGL: the scene renders in software there.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        createServices({{"EAN-13", "ean-13"}, {"Label", "ean-13"}});
        UiController::registerTypes();
        m_window = std::make_unique<MainWindow>(testApplication());
    }

    void TearDown() override
    {
        m_window.reset();
        LibraryFixture::TearDown();
    }

    MainWindow& window() { return *m_window; }
    void destroyWindow() { m_window.reset(); }
    QQuickItem* root() const { return m_window->qmlWidget()->rootObject(); }

    // Evaluates a JavaScript expression in the scope of the scene's root, as its own functions do.
    QVariant evaluate(const QString& expression)
    {
        QQmlExpression script(qmlContext(root()), root(), expression);
        const QVariant result = script.evaluate();
        EXPECT_FALSE(script.hasError()) << script.error().toString().toStdString();
        return result;
    }

    // The entries of a top-level menu as their texts, separators as "---"; hidden entries are left out.
    QStringList entries(const QString& menuTitle) const
    {
        QStringList texts;
        QMenu* menu = findMenu(menuTitle);
        if (!menu)
            return texts;
        for (const QAction* action : menu->actions())
        {
            if (action->isVisible())
                texts.append(action->isSeparator() ? SEPARATOR : action->text());
        }
        return texts;
    }

    QMenu* findMenu(const QString& title) const
    {
        for (QAction* action : m_window->menuBar()->actions())
        {
            if (action->text() == title)
                return action->menu();
        }
        return nullptr;
    }

    QAction* findAction(const QString& menuTitle, const QString& text) const
    {
        QMenu* menu = findMenu(menuTitle);
        for (QAction* action : menu ? menu->actions() : QList<QAction*>())
        {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    QString panelName() { return evaluate("popup.panel ? popup.panel.objectName : ''").toString(); }

    // A popup of the kind the program's popups are: a modal Qt Quick popup that emits closed.
    QString popupFile()
    {
        const QString path = m_popups.filePath("TestPopup.qml");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick 2.15\nimport QtQuick.Controls 2.15\n"
                   "Popup { modal: true; width: 100; height: 80 }\n");
        return QUrl::fromLocalFile(path).toString();
    }

    // The window shown and active, with the gallery settled on top: keys reach the scene as a user's would.
    void showGallery()
    {
        window().show();
        QApplication::setActiveWindow(&window());
        window().qmlWidget()->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return evaluate("stack.currentItem.active").toBool(); }, SCENE_DEADLINE_MS));
        giveKeyboardBack();
    }

    // The offscreen platform gives the window the keyboard (at start, and back after a message box) without telling
    // the scene, as a desktop's window system does: the scene is told so here.
    void giveKeyboardBack()
    {
        window().windowHandle()->requestActivate();
        QApplication::setActiveWindow(&window());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window().windowHandle(); },
                                    SCENE_DEADLINE_MS));
        QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(window().qmlWidget(), &focusIn);
    }

    QQuickItem* galleryItem(const char* name) const
    {
        return root()->findChild<QQuickItem*>(QString::fromLatin1(name));
    }

    // The objectName of the item that has the keyboard, or of the nearest named item it lies in: a tile that has it
    // counts as the grid. "" when no item has the keyboard.
    QString keyboardOwner()
    {
        QQuickItem* item = m_window->qmlWidget()->quickWindow()->activeFocusItem();
        while (item && item->objectName().isEmpty())
            item = item->parentItem();
        return item ? item->objectName() : QString();
    }

    QString filterText() { return galleryItem("filter")->property("text").toString(); }
    int currentRow() const { return galleryItem("grid")->property("currentIndex").toInt(); }
    QString selectedPath() { return evaluate("stack.currentItem.selectedPath()").toString(); }

    // A key as the window system gives it; a menu entry's shortcut runs its action queued, so that runs too.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window().qmlWidget(), static_cast<Qt::Key>(key), modifiers);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    void type(const QString& text) { QTest::keyClicks(window().qmlWidget(), text); }

    QString trashFolder() const { return QDir::cleanPath(QFileInfo(library()).dir().filePath("../../Trash")); }

private:
    std::unique_ptr<MainWindow> m_window;
    QTemporaryDir m_popups;
};

TEST_F(MainWindowTest, MenuBarHoldsTheApplicationAndGalleryEntriesInOrder)
{
    struct Case
    {
        const char* name;
        QString menu;
        QStringList expected;
    };
    const Case cases[] = {
        {"File: the gallery's commands, then settings and quit",
         "File",
         {"New Barcode", "Import Barcode...", SEPARATOR, "Rename", "Clone", "Delete", SEPARATOR, "Edit Barcode",
          "Settings...", "Quit Tessara"}},
        {"Edit: the page's undo and redo before the clipboard commands",
         "Edit",
         {"Undo", "Redo", SEPARATOR, "Cut", "Copy", "Paste", SEPARATOR, "Select All"}},
        {"View: the gallery's placeholder", "View", {"-"}},
        {"Help",
         "Help",
         {"Tutorials", "Visit Website", SEPARATOR, "Open system folder", SEPARATOR, "Check for updates...",
          "About..."}},
    };
    QStringList titles;
    for (const QAction* action : window().menuBar()->actions())
        titles.append(action->text());
    EXPECT_EQ(titles, QStringList({"File", "Edit", "View", "Help"}));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The gallery's entries show once its page is the active one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return entries(c.menu) == c.expected; }, SCENE_DEADLINE_MS));
        EXPECT_EQ(entries(c.menu), c.expected);
    }
}

TEST_F(MainWindowTest, MenuEntriesCarryTheirShortcutsAndStates)
{
    struct Case
    {
        const char* name;
        QString menu;
        QString entry;
        QKeySequence shortcut;
        bool enabled;
    };
    const Case cases[] = {
        {"new barcode", "File", "New Barcode", QKeySequence(QKeySequence::New), true},
        {"import", "File", "Import Barcode...", QKeySequence("Ctrl+I"), true},
        {"rename", "File", "Rename", QKeySequence("F2"), true},
        {"delete", "File", "Delete", QKeySequence(QKeySequence::Delete), true},
        {"quit, the standard Quit key", "File", "Quit Tessara", QKeySequence(QKeySequence::Quit), true},
        {"undo waits for a page that can undo", "Edit", "Undo", QKeySequence(QKeySequence::Undo), false},
        {"cut is never available", "Edit", "Cut", QKeySequence(QKeySequence::Cut), false},
        {"copy needs a page that can copy", "Edit", "Copy", QKeySequence(QKeySequence::Copy), false},
        {"tutorials", "Help", "Tutorials", QKeySequence("F1"), true},
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return findAction("File", "New Barcode"); }, SCENE_DEADLINE_MS));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QAction* action = findAction(c.menu, c.entry);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->shortcut(), c.shortcut);
        EXPECT_EQ(action->isEnabled(), c.enabled);
    }
}

TEST_F(MainWindowTest, TitleNamesTheOpenBarcodeAndItsType)
{
    struct Case
    {
        const char* name;
        QString barcode;
        QString type;
        QString expected;
    };
    const Case cases[] = {
        {"no barcode open", "", "", "Tessara"},
        {"a barcode named after its type shows the type once", "EAN-13", "EAN-13",
         QString::fromUtf8("EAN-13[*] \u2014 Tessara")},
        {"a barcode of its own name", "Label", "EAN-13", QString::fromUtf8("Label[*] (EAN-13) \u2014 Tessara")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MainWindow::titleFor(c.barcode, c.type), c.expected);
    }

    EXPECT_EQ(window().windowTitle(), "Tessara");
    BarcodeEditor* editor = window().controller()->makeBarcodeEditor(libraryPath("Label.json"));
    ASSERT_NE(editor, nullptr);
    window().controller()->setBarcodeEditor(editor);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window().windowTitle().startsWith("Label[*] (EAN-13)"); }, SCENE_DEADLINE_MS))
        << window().windowTitle().toStdString();
    EXPECT_FALSE(window().isWindowModified());

    // An unsaved change marks the window; the title shows the asterisk after the name.
    editor->model()->set_scale(2.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window().isWindowModified(); }, SCENE_DEADLINE_MS));

    window().controller()->setBarcodeEditor(nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window().windowTitle() == "Tessara"; }, SCENE_DEADLINE_MS));
    EXPECT_FALSE(window().isWindowModified());
    delete editor;
}

TEST_F(MainWindowTest, PopupQueueShowsOnePopupAtATimeWithTheMenusDisabled)
{
    const QString popup = popupFile();
    QSignalSpy menus(window().controller(), &UiController::enableMenu);
    evaluate(QStringLiteral("popups().show('%1', {objectName: 'first'})").arg(popup));
    evaluate(QStringLiteral("popups().show('%1', {objectName: 'second'})").arg(popup));

    // The second waits: it is not even made while the first is shown.
    EXPECT_EQ(panelName(), "first");
    EXPECT_EQ(root()->findChild<QObject*>("second"), nullptr);
    EXPECT_FALSE(window().menuBar()->isEnabled());
    ASSERT_EQ(menus.count(), 1);
    EXPECT_EQ(menus.at(0).at(0).toBool(), false);

    // Closing the first brings the second after the fade; the menus come back in between and go again.
    evaluate("popup.panel.close()");
    EXPECT_TRUE(QTest::qWaitFor([&] { return panelName() == "second"; }, SCENE_DEADLINE_MS));
    EXPECT_FALSE(window().menuBar()->isEnabled());
    ASSERT_EQ(menus.count(), 3);
    EXPECT_EQ(menus.at(1).at(0).toBool(), true);
    EXPECT_EQ(menus.at(2).at(0).toBool(), false);

    evaluate("popup.panel.close()");
    EXPECT_TRUE(QTest::qWaitFor([&] { return window().menuBar()->isEnabled(); }, SCENE_DEADLINE_MS));
    EXPECT_TRUE(panelName().isEmpty());
    ASSERT_EQ(menus.count(), 4);
    EXPECT_EQ(menus.at(3).at(0).toBool(), true);
    EXPECT_FALSE(evaluate("popup.visible").toBool());
}

TEST_F(MainWindowTest, PopupQueueGoesOnPastAPopupThatCannotBeMade)
{
    const QString popup = popupFile();
    QSignalSpy menus(window().controller(), &UiController::enableMenu);
    evaluate("popups().show('Popups/NoSuchPopup.qml', {})");
    evaluate(QStringLiteral("popups().show('%1', {objectName: 'after'})").arg(popup));
    EXPECT_EQ(panelName(), "after");
    evaluate("popup.panel.close()");
    EXPECT_TRUE(QTest::qWaitFor([&] { return window().menuBar()->isEnabled(); }, SCENE_DEADLINE_MS));
    EXPECT_TRUE(panelName().isEmpty());
    ASSERT_EQ(menus.count(), 2);
    EXPECT_EQ(menus.at(0).at(0).toBool(), false);
    EXPECT_EQ(menus.at(1).at(0).toBool(), true);
}

TEST_F(MainWindowTest, TheTilesKeepTheKeyboardAfterARename)
{
    showGallery();
    struct Case
    {
        const char* name;
        QString typed;
        int endKey;
        QString fileAfter;
    };
    const Case cases[] = {
        {"cancelled with Escape", "Other", Qt::Key_Escape, "Label.json"},
        {"finished with Return", "Renamed", Qt::Key_Return, "Renamed.json"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QTest::qWaitFor([&] { return evaluate("api.barcodes.rowCount()").toInt() == 2; },
                                    SCENE_DEADLINE_MS));
        galleryItem("grid")->setProperty("currentIndex", 1);
        key(Qt::Key_F2);
        ASSERT_EQ(keyboardOwner(), "nameField");
        type(c.typed);
        key(c.endKey);
        EXPECT_TRUE(QFile::exists(libraryPath(c.fileAfter)));
        EXPECT_EQ(keyboardOwner(), "grid");
        // Typing on the tiles filters again, and Escape gives the tiles back.
        type("b");
        EXPECT_EQ(filterText(), "b");
        key(Qt::Key_Escape);
        EXPECT_EQ(filterText(), "");
        EXPECT_EQ(keyboardOwner(), "grid");
    }
}

TEST_F(MainWindowTest, ArrowsSelectATileAndTheTilesHaveTheKeyboardBackFromTheEditor)
{
    showGallery();
    // Nothing selected at start. Filter to one tile, back to the tiles, Down selects it and Return opens it.
    EXPECT_EQ(currentRow(), -1);
    type("lab");
    EXPECT_EQ(keyboardOwner(), "filter");
    key(Qt::Key_Return);
    EXPECT_EQ(keyboardOwner(), "grid");
    key(Qt::Key_Down);
    EXPECT_EQ(currentRow(), 0);
    EXPECT_EQ(selectedPath(), libraryPath("Label.json"));
    key(Qt::Key_Return);
    ASSERT_NE(window().controller()->barcodeEditor(), nullptr);
    EXPECT_EQ(window().controller()->barcodeEditor()->name(), "Label");

    evaluate("unloadBarcode()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return evaluate("stack.currentItem.active").toBool(); }, SCENE_DEADLINE_MS));
    EXPECT_EQ(window().controller()->barcodeEditor(), nullptr);
    EXPECT_EQ(keyboardOwner(), "grid");
    key(Qt::Key_Escape);
    EXPECT_EQ(filterText(), "");
    // Each arrow selects the first tile when none is selected.
    for (int arrow : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
    {
        galleryItem("grid")->setProperty("currentIndex", -1);
        key(arrow);
        EXPECT_EQ(currentRow(), 0) << arrow;
    }
}

TEST_F(MainWindowTest, DeleteKeysMoveTheSelectedBarcodeToTheTrashOrAskFirst)
{
    showGallery();
    const QByteArray label = readFile(libraryPath("Label.json"));
    // No tile shown, none selected: Delete and Backspace do nothing, and say nothing.
    type("zzz");
    key(Qt::Key_Return);
    ASSERT_EQ(evaluate("api.barcodes.rowCount()").toInt(), 0);
    for (int deleteKey : {Qt::Key_Delete, Qt::Key_Backspace})
    {
        ModalCloser closer(ModalCloser::Kind::Modal, [](QWidget* widget) { widget->close(); });
        key(deleteKey);
        EXPECT_FALSE(closer.acted()) << deleteKey;
    }
    EXPECT_EQ(libraryFiles(), QStringList({"EAN-13.json", "Label.json"}));
    key(Qt::Key_Escape);

    // A selected tile goes to the trash, from where it can be restored.
    ASSERT_TRUE(QTest::qWaitFor([&] { return evaluate("api.barcodes.rowCount()").toInt() == 2; }, SCENE_DEADLINE_MS));
    galleryItem("grid")->setProperty("currentIndex", 1);
    key(Qt::Key_Delete);
    EXPECT_EQ(libraryFiles(), QStringList({"EAN-13.json"}));
    EXPECT_EQ(readFile(trashFolder() + "/files/Label.json"), label);
    EXPECT_EQ(keyboardOwner(), "grid");

    // Without a trash to be had, the user is asked; No keeps the barcode, Yes deletes it.
    QDir(trashFolder()).removeRecursively();
    writeFile(trashFolder(), "not a folder");
    struct Case
    {
        const char* name;
        QMessageBox::StandardButton answer;
        QStringList filesAfter;
    };
    const Case cases[] = {
        {"No", QMessageBox::No, {"EAN-13.json"}},
        {"Yes", QMessageBox::Yes, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        galleryItem("grid")->setProperty("currentIndex", 0);
        QString asked;
        ModalCloser closer(ModalCloser::Kind::Modal, [&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            ASSERT_TRUE(box);
            asked = box->windowTitle() + ": " + box->text();
            box->button(c.answer)->click();
        });
        key(Qt::Key_Backspace);
        EXPECT_TRUE(closer.acted());
        giveKeyboardBack();
        EXPECT_EQ(asked, "Delete barcode: The barcode 'EAN-13' cannot be moved to the trash.\n\n"
                         "Delete it permanently? This cannot be undone.");
        EXPECT_EQ(libraryFiles(), c.filesAfter);
    }
    EXPECT_EQ(readFile(trashFolder()), "not a folder");
}

TEST_F(MainWindowTest, RenamingALockedBarcodeSaysWhyItKeepsItsName)
{
    setFileLocked(libraryPath("Label.json"), true);
    showGallery();
    ASSERT_TRUE(QTest::qWaitFor([&] { return evaluate("api.barcodes.rowCount()").toInt() == 2; }, SCENE_DEADLINE_MS));
    galleryItem("grid")->setProperty("currentIndex", 1);
    key(Qt::Key_F2);
    type("Other");
    QString shown;
    ModalCloser closer(ModalCloser::Kind::Modal, [&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_TRUE(box);
        shown = box->windowTitle() + ": " + box->text();
        box->button(QMessageBox::Ok)->click();
    });
    key(Qt::Key_Return);
    EXPECT_TRUE(closer.acted());
    giveKeyboardBack();
    EXPECT_TRUE(shown.startsWith("Error renaming barcode: The barcode is locked and cannot be renamed.\n\n"))
        << shown.toStdString();
    EXPECT_EQ(libraryFiles(), QStringList({"EAN-13.json", "Label.json"}));
    EXPECT_EQ(keyboardOwner(), "grid");
}

TEST_F(MainWindowTest, ANewBarcodeMadeUnderAFilterShowsSelected)
{
    showGallery();
    struct Case
    {
        const char* name;
        QString filter;
        QString made;
        QString filterAfter;
    };
    // The first symbology of the menu is Australian Post. A filter that shows the new name stays.
    const Case cases[] = {
        {"a filter that hides the new name is cleared", "lab", "Australian Post.json", ""},
        {"a filter that shows it stays", "austral", "Australian Post 1.json", "austral"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        type(c.filter);
        key(Qt::Key_Return);
        ModalCloser closer(ModalCloser::Kind::Popup, [](QWidget* menu) {
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        key(Qt::Key_N, Qt::ControlModifier);
        // On a busy machine the menu, and the new file after it, may come after the key's own events are handled.
        EXPECT_TRUE(QTest::qWaitFor([&] { return closer.acted(); }, SCENE_DEADLINE_MS));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(libraryPath(c.made)); }, SCENE_DEADLINE_MS));
        EXPECT_EQ(filterText(), c.filterAfter);
        EXPECT_TRUE(QTest::qWaitFor([&] { return selectedPath() == libraryPath(c.made); }, SCENE_DEADLINE_MS))
            << selectedPath().toStdString();
        key(Qt::Key_Escape);
    }
}

TEST_F(MainWindowTest, ClosingTheWindowStoresItsGeometry)
{
    Settings& settings = *testApplication()->settings();
    settings.removeValue("WindowFrame");
    settings.removeValue("WindowState");
    window().resize(900, 640);
    window().close();
    destroyWindow();
    EXPECT_FALSE(settings.get("WindowFrame", QByteArray()).toByteArray().isEmpty());
    EXPECT_FALSE(settings.get("WindowState", QByteArray()).toByteArray().isEmpty());
}

} // namespace
