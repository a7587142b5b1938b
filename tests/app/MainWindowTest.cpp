#include "app/MainWindow.h"

#include "TestApplication.h"
#include "app/Application.h"
#include "app/BarcodeEditor.h"
#include "app/UiController.h"
#include "common/Settings.h"
#include "model/Main.h"
#include "ui/QmlWidget.h"

#include <QDir>
#include <QFile>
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
