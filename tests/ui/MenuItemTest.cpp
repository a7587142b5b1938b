/*
 * Checks that menu entries declared in a QML scene become actions in the menu bar of the main
 * window around it: in the right menu, sorted by order, with role, shortcut and state, and gone
 * when the scene goes. The fixture writes the scene to a temporary file and loads it into a
 * QmlWidget in a QMainWindow. The tests then find items by objectName, change them and read the
 * result back from the menus. Two tests create items in C++ and call componentComplete()
 * themselves, as no QML engine does it for them.
 */
#include "ui/MenuItem.h"

#include "tests/ui/LogCapture.h"
#include "tests/ui/QtPrinters.h"
#include "ui/QmlWidget.h"

#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace
{
// A scene that declares its menu entries, as the pages do; items are found by objectName.
const char* const MENU_SCENE = R"(
import QtQuick 2.12
import TessaraUI 1.0

Item {
    MenuItem { objectName: "help"; path: ["Help"]; name: "About" }
    MenuItem { objectName: "late"; path: ["File"]; name: "Late"; order: 601 }
    MenuItem { objectName: "early"; path: ["File"]; name: "Early"; order: 600 }
    MenuItem { objectName: "first"; path: ["File"]; name: "First"; order: 5 }
    MenuItem { objectName: "png"; path: ["File", "Export"]; name: "PNG"; order: 1 }
    MenuItem { objectName: "pdf"; path: ["File", "Export"]; name: "PDF"; order: 2 }
    MenuItem { objectName: "settings"; path: ["Edit"]; name: "Settings..."; order: 900 }
    MenuItem { objectName: "save"; path: ["Edit"]; name: "Save"; order: 1; shortcut: StandardKey.Save }
    MenuItem { objectName: "italic"; path: ["Edit"]; name: "Italic"; order: 2; shortcut: "Ctrl+I"; checkable: true }
    MenuItem { objectName: "nowhere"; name: "Nowhere" }
}
)";

// Sub-menus are included, because a menu lists them as actions too; actionTexts() leaves them out.
QStringList texts(const QWidget* menu)
{
    QStringList result;
    for (const QAction* action : menu->actions())
        result << action->text();
    return result;
}

// The entries of a menu without its sub-menus.
QStringList actionTexts(const QWidget* menu)
{
    QStringList result;
    for (const QAction* action : menu->actions())
    {
        if (!action->menu())
            result << action->text();
    }
    return result;
}

// Returns null when no top-level entry has this title.
QMenu* topMenu(QMainWindow& window, const QString& title)
{
    for (QAction* action : window.menuBar()->actions())
    {
        if (action->text() == title)
            return action->menu();
    }
    return nullptr;
}

// A main window whose central widget shows the scene, with the top-level menus made beforehand as the program's
// main window makes them.
class MenuItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QFile file(m_dir.filePath("Scene.qml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(MENU_SCENE);
        file.close();

        // The menus exist before the scene loads, so the items have to find them by title instead
        // of adding their own.
        for (const char* title : {"File", "Edit", "View", "Help"})
            m_window.menuBar()->addMenu(QString::fromLatin1(title));
        m_widget = new QmlWidget(nullptr, &m_window);
        m_window.setCentralWidget(m_widget);
        // A local file is loaded at once, so the status can be checked right after this call.
        m_widget->setSource(QUrl::fromLocalFile(file.fileName()));
        ASSERT_EQ(m_widget->status(), QQuickWidget::Ready);
    }

    qml::MenuItem* item(const char* name) const
    {
        return m_widget->rootObject()->findChild<qml::MenuItem*>(QString::fromLatin1(name));
    }

    QTemporaryDir m_dir;
    // Declared before the window and the widget, so it already records while the scene loads; the
    // warning about the entry without a path comes from that moment.
    LogCapture m_log;
    QMainWindow m_window;
    QmlWidget* m_widget = nullptr;
};

// The scene declares the File entries as 601, 600, 5 and puts Settings before Save, so the
// expected order cannot come from the order of declaration. The menu bar must still hold just its
// four menus.
TEST_F(MenuItemTest, ItemsAreOrderedWithinTheirMenus)
{
    QMenu* file = topMenu(m_window, "File");
    ASSERT_TRUE(file);
    EXPECT_EQ(actionTexts(file), QStringList({"First", "Early", "Late"}));
    EXPECT_EQ(texts(m_window.menuBar()), QStringList({"File", "Edit", "View", "Help"}));
    EXPECT_EQ(texts(topMenu(m_window, "Edit")), QStringList({"Save", "Italic", "Settings..."}));
    EXPECT_EQ(item("late")->action()->property("menu_order").toInt(), 601);
}

// Both PNG and PDF name the path File, Export. The first to arrive creates the sub-menu and the
// second has to reuse it, so the title is counted.
TEST_F(MenuItemTest, APathMakesItsSubMenuOnce)
{
    QMenu* file = topMenu(m_window, "File");
    int exportMenus = 0;
    QMenu* exportMenu = nullptr;
    for (QAction* action : file->actions())
    {
        if (action->text() == "Export")
        {
            ++exportMenus;
            exportMenu = action->menu();
        }
    }
    EXPECT_EQ(exportMenus, 1);
    ASSERT_TRUE(exportMenu);
    EXPECT_EQ(texts(exportMenu), QStringList({"PNG", "PDF"}));
}

// On macOS the role decides whether Qt moves an action to the application menu. TextHeuristicRole
// is QAction's default and shows that other names leave the role alone.
TEST_F(MenuItemTest, RolesFollowTheName)
{
    struct Case
    {
        const char* name;
        const char* item;
        QAction::MenuRole expected;
    };
    const Case cases[] = {
        {"settings", "settings", QAction::PreferencesRole},
        {"about", "help", QAction::AboutRole},
        {"other", "save", QAction::TextHeuristicRole},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(item(c.item)->action()->menuRole(), c.expected);
    }
}

// A shortcut can arrive as the number of a standard key or as text such as "Ctrl+I". An invalid
// value gives an empty sequence, which means no shortcut.
TEST_F(MenuItemTest, ShortcutsFromStandardKeysAndTexts)
{
    EXPECT_EQ(item("save")->action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(item("italic")->action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    EXPECT_TRUE(item("first")->action()->shortcut().isEmpty());

    struct Case
    {
        const char* name;
        QVariant value;
        QKeySequence expected;
    };
    const Case cases[] = {
        {"standard key", QVariant(int(QKeySequence::Copy)), QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"key text", QVariant(QStringLiteral("Ctrl+Shift+E")), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
        {"invalid", QVariant(), QKeySequence()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qml::MenuItem::toKeySequence(c.value), c.expected);
    }
}

TEST_F(MenuItemTest, AnItemWithoutPathWarnsAndHasNoAction)
{
    EXPECT_TRUE(m_log.contains("warning: Unable to add add an item as the path is not specified"));
    EXPECT_EQ(item("nowhere")->action(), nullptr);
}

TEST_F(MenuItemTest, AnItemOutsideAMainWindowWarns)
{
    // The item has a path but no parent, so the search for a main window finds nothing and no
    // action is made.
    qml::MenuItem loose;
    loose.setPath({"File"});
    loose.componentComplete();
    EXPECT_TRUE(m_log.contains("warning: Unable to find parent QMainWindow to use its menu bar"));
    EXPECT_EQ(loose.action(), nullptr);
}

TEST_F(MenuItemTest, NameKeepsThePlaceAndOrderMovesIt)
{
    QMenu* file = topMenu(m_window, "File");
    // Renaming keeps order 600, so the entry stays between 5 and 601.
    item("early")->setName("Renamed");
    EXPECT_EQ(actionTexts(file), QStringList({"First", "Renamed", "Late"}));
    // 700 is above 601, so the entry moves from the front to the end.
    item("first")->setOrder(700);
    EXPECT_EQ(actionTexts(file), QStringList({"Renamed", "Late", "First"}));
    // The item leaves File and joins the sub-menu, where its order of 601 puts it after PNG (1)
    // and PDF (2).
    item("late")->setPath({"File", "Export"});
    EXPECT_EQ(actionTexts(file), QStringList({"Renamed", "First"}));
    // The sub-menu is reached through the widget that holds the PNG action.
    EXPECT_EQ(texts(item("png")->action()->associatedWidgets().value(0)), QStringList({"PNG", "PDF", "Late"}));
}

// Items placed one after the other, as the scene completes them.
TEST(MenuItemPlacement, OrderSortsAndEqualOrdersKeepTheirArrival)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, int>> items; // name and order, in the order they are placed
        QStringList expected;
    };
    // In the third case A and B arrive with order 10, C goes before them with 5, and D with 10
    // goes behind the equal entries: C, A, B, D.
    const Case cases[] = {
        {"601, 600, then 5", {{"A", 601}, {"B", 600}, {"C", 5}}, {"C", "B", "A"}},
        {"ascending", {{"A", 1}, {"B", 2}, {"C", 3}}, {"A", "B", "C"}},
        {"equal orders keep their arrival", {{"A", 10}, {"B", 10}, {"C", 5}, {"D", 10}}, {"C", "A", "B", "D"}},
        {"negative before the default", {{"A", 0}, {"B", -1}}, {"B", "A"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh window has no File menu, so the first item placed also has to create it.
        QMainWindow window;
        // The items must outlive the check, because an item takes its action away when it is
        // destroyed. They also go before the window, their parent, which therefore does not delete
        // them a second time.
        std::vector<std::unique_ptr<qml::MenuItem>> items;
        for (const auto& [name, order] : c.items)
        {
            auto item = std::make_unique<qml::MenuItem>(&window);
            item->setName(QString::fromLatin1(name));
            item->setOrder(order);
            item->setPath({"File"});
            // The properties are set first, as in a scene, where completion comes after the values
            // are assigned.
            item->componentComplete();
            items.push_back(std::move(item));
        }
        EXPECT_EQ(texts(topMenu(window, "File")), c.expected);
    }
}

// Changes made after completion must reach the action already in the menu. The pointer is compared
// at the end because a replaced action would leave the earlier one stale.
TEST_F(MenuItemTest, PropertiesFollowOnTheLiveAction)
{
    qml::MenuItem* italic = item("italic");
    QAction* action = italic->action();
    italic->setEnabled(false);
    EXPECT_FALSE(action->isEnabled());
    italic->setVisible(false);
    EXPECT_FALSE(action->isVisible());
    italic->setShortcut(QStringLiteral("Ctrl+J"));
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    italic->setSeparator(true);
    EXPECT_TRUE(action->isSeparator());
    EXPECT_EQ(italic->action(), action);
}

TEST_F(MenuItemTest, TriggeringActivatesAndTogglingChecks)
{
    qml::MenuItem* italic = item("italic");
    QSignalSpy activated(italic, &qml::MenuItem::activated);
    QSignalSpy checkedChanged(italic, &qml::MenuItem::checkedChanged);
    // The entry is checkable, so triggering it also toggles it; the checked state and its signal
    // follow at once.
    italic->action()->trigger();
    EXPECT_TRUE(italic->checked());
    EXPECT_EQ(checkedChanged.count(), 1);
    // Activation is queued: it arrives from the event loop.
    EXPECT_EQ(activated.count(), 0);
    // Runs the event loop until the signal arrives, for at most 5 seconds.
    EXPECT_TRUE(activated.wait(5000));
    EXPECT_EQ(activated.count(), 1);
}

TEST_F(MenuItemTest, DestroyingTheSceneRemovesItsActions)
{
    // An empty source unloads the scene and destroys its items.
    m_widget->setSource(QUrl());
    EXPECT_EQ(actionTexts(topMenu(m_window, "File")), QStringList());
    // The sub-menu made for a path stays in File although the items that asked for it are gone.
    EXPECT_EQ(texts(topMenu(m_window, "File")), QStringList({"Export"}));
    EXPECT_EQ(texts(topMenu(m_window, "Edit")), QStringList());
}
} // namespace
