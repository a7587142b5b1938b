/*
 * Tests QmlWidget from outside: finding a widget from its QML engine, loading the QML modules
 * through that engine without warnings, and disabling the main window's menu bar while a popup is
 * shown. The tests build their own widgets, so they share no state. The module test also swaps the
 * process-wide Qt message handler for a while and has to put it back.
 */
#include "ui/QmlWidget.h"

#include "tests/ui/QtPrinters.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace
{
TEST(QmlWidget, IsFoundFromItsEngine)
{
    auto widget = std::make_unique<QmlWidget>(nullptr, nullptr);
    const QQmlEngine* engine = widget->engine();
    EXPECT_EQ(QmlWidget::fromEngine(engine), widget.get());
    EXPECT_TRUE(widget->engine()->importPathList().contains("qrc:/qml"));

    QQmlEngine other;
    EXPECT_EQ(QmlWidget::fromEngine(&other), nullptr);
    EXPECT_EQ(QmlWidget::fromEngine(nullptr), nullptr);
    // The engine pointer keeps its old value after this and is passed on merely as a lookup key;
    // the lookup must no longer give the widget.
    widget.reset();
    EXPECT_EQ(QmlWidget::fromEngine(engine), nullptr);
}

TEST(QmlWidget, LoadsTheModulesWithoutWarnings)
{
    QmlWidget widget(nullptr, nullptr);
    // Static because the handler below may not capture anything if it is to convert to a plain
    // function pointer.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                warnings << message;
        });
    QQmlComponent component(widget.engine());
    component.setData("import QtQuick 2.12\n"
                      "import LumentaUI 2.1\n"
                      "import LumentaUI 2.0 as LUI20\n"
                      "import LumentaUI.Composite 2.1\n"
                      "import TessaraUI 1.0\n"
                      "Item { Label { text: Theme.gLabelColor } LUI20.Button {} LabelTextField {} ImageItem {} }",
                      QUrl(QStringLiteral("file:///Scene.qml")));
    std::unique_ptr<QObject> scene(component.create());
    // Put back before the assertions: a failed ASSERT_TRUE returns at once and would leave the
    // handler installed for later tests.
    qInstallMessageHandler(previous);
    ASSERT_TRUE(scene) << component.errorString().toStdString();
    EXPECT_EQ(warnings, QStringList());
}

TEST(QmlWidget, APopupDisablesTheMenuBarUntilItIsGone)
{
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"));
    auto* widget = new QmlWidget(nullptr, &window);
    window.setCentralWidget(widget);
    QSignalSpy spy(widget, &QmlWidget::popupShownChanged);

    widget->onShowPopup();
    EXPECT_TRUE(widget->popupShown());
    EXPECT_FALSE(window.menuBar()->isEnabled());
    widget->onHidePopup();
    EXPECT_FALSE(widget->popupShown());
    EXPECT_TRUE(window.menuBar()->isEnabled());
    // A second hide changes nothing.
    widget->onHidePopup();
    EXPECT_TRUE(window.menuBar()->isEnabled());
    // One signal for the show and one for the first hide.
    EXPECT_EQ(spy.count(), 2);
}

} // namespace
