/*
 * Drives the `Ui` functions the way a QML page does: a small script calls them, and the tests
 * compare what it returns and logs. A call that shows a dialog or menu blocks until that is
 * closed, so a ModalCloser is created first; its timer fires inside the nested event loop, and its
 * action inspects the widget and closes it. What the action records in local variables is compared
 * after the call returns. The conversion of filter lists needs no dialog and is tested with a bare
 * script engine.
 */
#include "ui/Ui.h"

#include "tests/ui/ModalCloser.h"
#include "tests/ui/QtPrinters.h"
#include "ui/QmlWidget.h"
#include "ui/UiTypes.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJSEngine>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace
{
// What the QML pages do with `Ui`, as functions the tests call.
const char* const CALLER_QML = R"(
import QtQml 2.12
import LumentaUI 2.1

QtObject {
    property var log: []

    function showError(withCallback) {
        Ui.showErrorMessage("Error opening barcode", "Something is wrong",
                            withCallback ? function() { log.push("callback") } : null)
        log.push("returned")
    }
    function showErrorThrowing() {
        try {
            Ui.showErrorMessage("Title", "Text", function() { throw new Error("thrown by the callback") })
        } catch (e) {
            return e.message
        }
        return ""
    }
    function ask() {
        return Ui.askQuestion("Delete barcode", "Delete it permanently?")
    }
    function popup(x, y) {
        return Ui.showPopupMenu(x, y, [
            { name: "First", shortcut: "Ctrl+1", action: function() { log.push("first") } },
            { type: "separator" },
            { name: "Second", action: function() { log.push("second") } },
            { name: "Off", enabled: false, action: function() { log.push("off") } },
        ])
    }
    function save(path) {
        return Ui.saveFileDialog("Export Barcode", path, [["PDF files", "pdf"], ["PNG images", "png"]])
    }
    function open(path) {
        return Ui.openFileDialog("Select source file", path, [["All supported formats", "txt", "csv", "tsv", "xlsx"]])
    }
    function folder(path) {
        return Ui.openFolderDialog("Select output folder", path)
    }
}
)";

// GoogleTest builds a new fixture object for each test, so the engine and the script's log start
// fresh per test, but not per case inside a test's loop.
class UiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The types and the import path have to be in place before setData, which compiles the
        // script and resolves its imports.
        qml::registerUiTypes();
        m_engine.addImportPath(QStringLiteral("qrc:/qml"));
        QQmlComponent component(&m_engine);
        component.setData(CALLER_QML, QUrl(QStringLiteral("file:///UiTest.qml")));
        m_caller.reset(component.create());
        ASSERT_TRUE(m_caller) << component.errorString().toStdString();
    }

    // Calls a script function with no, one or two arguments. An invalid QVariant counts as not
    // given, so b without a would still send two arguments. They are passed as QVariant because
    // untyped QML functions are declared that way in the meta-object system, where both the count
    // and the types have to match.
    QVariant call(const char* function, const QVariant& a = QVariant(), const QVariant& b = QVariant())
    {
        QVariant result;
        if (!b.isValid() && !a.isValid())
            QMetaObject::invokeMethod(m_caller.get(), function, Q_RETURN_ARG(QVariant, result));
        else if (!b.isValid())
            QMetaObject::invokeMethod(m_caller.get(), function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a));
        else
            QMetaObject::invokeMethod(m_caller.get(), function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a),
                                      Q_ARG(QVariant, b));
        return result;
    }

    // A copy of the log as it stands now, so an action can also read it while the dialog is still
    // open.
    QStringList log() const { return m_caller->property("log").toStringList(); }

    // Members are destroyed in reverse order, so the script object goes before the engine it was
    // created in.
    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_caller;
};

TEST_F(UiTest, ErrorMessageCallsItsCallbackAfterClosing)
{
    struct Case
    {
        const char* name;
        bool withCallback;
        QStringList expectedLog;
    };
    // The order matters: the callback runs inside showErrorMessage, so its entry comes before
    // "returned". Without a callback just the return is logged.
    const Case cases[] = {
        {"function", true, {"callback", "returned"}},
        {"null", false, {"returned"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one script object, so the entries of the previous case have to go.
        m_caller->setProperty("log", QVariantList());
        // A start value the script never logs: if the action did not run, the later comparison
        // with an empty log fails.
        QStringList logWhileShown{"not shown"};
        ModalCloser closer(ModalCloser::Kind::Modal, [&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            // A failed ASSERT_TRUE leaves this lambda and not the test; it guards the uses of box
            // below.
            ASSERT_TRUE(box);
            EXPECT_EQ(box->windowTitle(), "Error opening barcode");
            EXPECT_EQ(box->text(), "Something is wrong");
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            // Read while the box is open, when neither the callback nor the return may have been
            // logged yet.
            logWhileShown = log();
            box->button(QMessageBox::Ok)->click();
        });
        call("showError", c.withCallback);
        EXPECT_TRUE(closer.acted());
        EXPECT_EQ(logWhileShown, QStringList());
        EXPECT_EQ(log(), c.expectedLog);
    }
}

TEST_F(UiTest, ErrorThrownByTheCallbackReachesTheCaller)
{
    // Closing the box without clicking a button has to run the callback too. Its exception must
    // then pass through showErrorMessage into the script's catch, which returns the message; an
    // empty string would mean that nothing was thrown.
    ModalCloser closer(ModalCloser::Kind::Modal, [](QWidget* widget) { widget->close(); });
    EXPECT_EQ(call("showErrorThrowing").toString(), "thrown by the callback");
    EXPECT_TRUE(closer.acted());
}

TEST_F(UiTest, QuestionAnswersYesOnlyForTheYesButton)
{
    struct Case
    {
        const char* name;
        std::function<void(QMessageBox*)> answer;
        bool expected;
    };
    // Just the Yes button may give true. Escape dismisses the box, and Return presses the default
    // button, which is No, so a careless key press deletes nothing.
    const Case cases[] = {
        {"Yes", [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, true},
        {"No", [](QMessageBox* box) { box->button(QMessageBox::No)->click(); }, false},
        {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
        {"Return takes the default button", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ModalCloser closer(ModalCloser::Kind::Modal, [&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            ASSERT_TRUE(box);
            EXPECT_EQ(box->windowTitle(), "Delete barcode");
            EXPECT_EQ(box->text(), "Delete it permanently?");
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            // button() gives a QAbstractButton and defaultButton() a QPushButton; the cast brings
            // both sides to one type for the comparison.
            EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
            c.answer(box);
        });
        EXPECT_EQ(call("ask").toBool(), c.expected);
        EXPECT_TRUE(closer.acted());
    }
}

TEST_F(UiTest, PopupMenuCallsTheChosenItemsAction)
{
    struct Case
    {
        const char* name;
        std::vector<Qt::Key> keys;
        int expectedIndex;
        QStringList expectedLog;
    };
    // The index counts every entry, the separator too, so "Second" is 2, while the Down key stops
    // at enabled entries only. Three presses go to First, then Second, then past "Off" and round
    // to First again, hence 0. Closing without a choice gives -1 and runs no action.
    const Case cases[] = {
        {"first entry", {Qt::Key_Down, Qt::Key_Return}, 0, {"first"}},
        {"the separator is skipped", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 2, {"second"}},
        {"a disabled entry is skipped", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 0, {"first"}},
        {"closed without a choice", {Qt::Key_Escape}, -1, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_caller->setProperty("log", QVariantList());
        // Filled while the menu is open and compared once the call has returned.
        QStringList texts;
        QPoint position;
        ModalCloser closer(ModalCloser::Kind::Popup, [&](QWidget* widget) {
            auto* menu = qobject_cast<QMenu*>(widget);
            ASSERT_TRUE(menu);
            position = menu->pos();
            for (const QAction* action : menu->actions())
                texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
            for (Qt::Key key : c.keys)
                QTest::keyClick(menu, key);
        });
        EXPECT_EQ(call("popup", 40, 30).toInt(), c.expectedIndex);
        EXPECT_TRUE(closer.acted());
        // The shortcut is part of the action's text, behind a tab; QMenu shows that part in its
        // own column.
        EXPECT_EQ(texts, QStringList({"First\tCtrl+1", "-", "Second", "Off"}));
        // This engine belongs to no QmlWidget, and the menu opens exactly where the script asked.
        EXPECT_EQ(position, QPoint(40, 30));
        EXPECT_EQ(log(), c.expectedLog);
    }
}

TEST_F(UiTest, PopupMenuStaysWithinTheWindow)
{
    // The scene of a window, as the program hosts its pages: menus opened from it belong to that window.
    QWidget window;
    // The window covers x from 100 up to 400 and y from 100 up to 300; the 400 is the edge
    // expected below.
    window.setGeometry(100, 100, 300, 200);
    auto* host = new QmlWidget(nullptr, &window);
    QQmlComponent component(host->engine());
    component.setData(CALLER_QML, QUrl(QStringLiteral("file:///UiTest.qml")));
    // Declared after window and so destroyed before it and its child host, whose engine the object
    // was created in.
    std::unique_ptr<QObject> caller(component.create());
    ASSERT_TRUE(caller) << component.errorString().toStdString();
    window.show();
    // The menu is placed against this window, so the window has to be on the screen before the
    // first one opens.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    struct Case
    {
        const char* name;
        QPoint at;
        bool endsAtTheRightEdge;
    };
    // At x 150 the menu fits and keeps its place. At 390 just 10 pixels are left before 400, so it
    // has to move left until its right side meets the edge. Both cases ask for y 150, well inside
    // the window, and y must not change.
    const Case cases[] = {
        {"room enough: where asked", {150, 150}, false},
        {"near the right edge: it ends at the edge", {390, 150}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QRect shown;
        ModalCloser closer(ModalCloser::Kind::Popup, [&](QWidget* widget) {
            // The geometry of a top-level widget is in screen coordinates, like the position
            // passed to popup.
            shown = widget->geometry();
            QTest::keyClick(widget, Qt::Key_Escape);
        });
        QVariant chosen;
        QMetaObject::invokeMethod(caller.get(), "popup", Q_RETURN_ARG(QVariant, chosen), Q_ARG(QVariant, c.at.x()),
                                  Q_ARG(QVariant, c.at.y()));
        EXPECT_EQ(chosen.toInt(), -1);
        // An assertion that ends the test, because shown is filled by the action alone and the
        // comparisons below mean nothing without it.
        ASSERT_TRUE(closer.acted());
        EXPECT_EQ(shown.y(), c.at.y());
        // Computed from x and width because QRect::right() gives one less than their sum.
        if (c.endsAtTheRightEdge)
            EXPECT_EQ(shown.x() + shown.width(), 400);
        else
            EXPECT_EQ(shown.x(), c.at.x());
    }
}

TEST_F(UiTest, FileDialogsReturnTheChosenPathOrNothing)
{
    // A new folder for each run, removed with its content at the end. No case creates label.pdf or
    // old.png, so saving raises no question about overwriting.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();
    QFile existing(folder + "/data.csv");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    ASSERT_TRUE(QDir(folder).mkdir("out"));

    struct Case
    {
        const char* name;
        const char* function;
        QString path;
        QString typed; // selected in the dialog before accepting; "" cancels
        QString title;
        QStringList nameFilters;
        QString selectedFilter;
        QString expected;
    };
    const QStringList saveFilters{"PDF files (*.pdf)", "PNG images (*.png)"};
    const QStringList openFilters{"All supported formats (*.txt *.csv *.tsv *.xlsx)"};
    // With the PDF filter selected, typing "label" gives label.pdf. A suggested old.png makes the
    // dialog start with the PNG filter, the second in the list, before anything is typed.
    // Cancelling gives an empty string for all three functions.
    const Case cases[] = {
        {"save cancelled", "save", folder, "", "Export Barcode", saveFilters, saveFilters[0], ""},
        {"save takes the filter's suffix", "save", folder, "label", "Export Barcode", saveFilters, saveFilters[0],
         folder + "/label.pdf"},
        {"save starts at the suggested file", "save", folder + "/old.png", "old.png", "Export Barcode", saveFilters,
         saveFilters[1], folder + "/old.png"},
        {"open cancelled", "open", folder, "", "Select source file", openFilters, openFilters[0], ""},
        {"open an existing file", "open", folder + "/data.csv", "data.csv", "Select source file", openFilters,
         openFilters[0], folder + "/data.csv"},
        {"folder cancelled", "folder", folder, "", "Select output folder", {}, "", ""},
        {"folder chosen", "folder", folder, "out", "Select output folder", {}, "", folder + "/out"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ModalCloser closer(ModalCloser::Kind::Modal, [&](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            ASSERT_TRUE(dialog);
            // A native dialog could not be filled in through child widgets, as is done below.
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
            EXPECT_EQ(dialog->windowTitle(), c.title);
            // The dialog has to start in this folder whether the path named the folder itself or a
            // file in it. Canonical paths are compared because the temporary folder may be reached
            // through a symbolic link.
            EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(folder).canonicalPath());
            // The folder cases list no filters, and the dialog's own are then not looked at.
            if (!c.nameFilters.isEmpty())
            {
                EXPECT_EQ(dialog->nameFilters(), c.nameFilters);
                EXPECT_EQ(dialog->selectedNameFilter(), c.selectedFilter);
            }
            if (c.typed.isEmpty())
            {
                dialog->reject();
                return;
            }
            // Typed into the file name field, as a user does (selectFile leaves a focused field alone).
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Qt's own dialog gives its name field this object name.
            ASSERT_TRUE(name);
            name->setText(c.typed);
            // Called by name because accept() is protected in QFileDialog. If the dialog stays
            // open, the closer runs the whole action again, which is harmless since setText
            // replaces the text.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const QString chosen = call(c.function, c.path).toString();
        EXPECT_TRUE(closer.acted());
        EXPECT_EQ(chosen, c.expected);
    }
}

TEST(UiFilters, ListsOfLabelAndSuffixesBecomeNameFilters)
{
    QJSEngine engine;
    struct Case
    {
        const char* name;
        const char* script;
        QStringList expected;
    };
    // The first string of an entry is the label and the rest are suffixes, so "Images" with png
    // and tif becomes "Images (*.png *.tif)". An entry that is no list, or has a label alone, is
    // dropped without losing its neighbours, and null gives an empty list.
    const Case cases[] = {
        {"one filter", R"([["PDF files", "pdf"]])", {"PDF files (*.pdf)"}},
        {"several suffixes", R"([["Images", "png", "tif"], ["SVG", "svg"]])", {"Images (*.png *.tif)", "SVG (*.svg)"}},
        {"entries without a suffix are left out", R"([["Nothing"], "text", ["PDF", "pdf"]])", {"PDF (*.pdf)"}},
        {"not a list", R"(null)", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qml::Ui::nameFilters(engine.evaluate(c.script)), c.expected);
    }
}
} // namespace
