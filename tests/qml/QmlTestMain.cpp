// The Qt Quick Test runner of the QML tests (tst_*.qml in this folder): the program's QML types and modules, in a
// QApplication so that the `Ui` singleton's dialogs and menus can be shown.
#include "BatchTestHelper.h"
#include "EditorTestHelper.h"
#include "ui/UiTypes.h"

#include <QApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QtQuickTest>

namespace
{
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        qml::registerUiTypes();
        registerEditorTestHelper();
        registerBatchTestHelper();
        engine->addImportPath(QStringLiteral("qrc:/qml"));
    }
};
} // namespace

int main(int argc, char** argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform has no OpenGL: Qt Quick then renders in software. Under a display (Xvfb) it uses GL.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && !qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "tessara_qml", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "QmlTestMain.moc"
