/*
 * Builds the top-level window around a QML scene and links it to a UiController. The constructor
 * makes the menus, restores the saved state, loads the scene and only then connects signals, as
 * one connection needs the scene's engine. After that the controller's signals drive the title and
 * the menus. The destructor empties the scene, saves the state and releases the controller, in
 * that order.
 */
#include "app/MainWindow.h"

#include "app/Application.h"
#include "app/BarcodeEditor.h"
#include "app/Links.h"
#include "app/UiController.h"
#include "common/Settings.h"
#include "ui/QmlWidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <array>

namespace
{

const QString PRODUCT_NAME = QStringLiteral("Tessara");
const QString SCENE_URL = QStringLiteral("qrc:/qml/MainWindow.qml");
const QString GEOMETRY_KEY = QStringLiteral("WindowFrame");
const QString STATE_KEY = QStringLiteral("WindowState");
constexpr int MINIMUM_WIDTH = 650;
constexpr int MINIMUM_HEIGHT = 400;
// Saved with the state and compared on restore: after a change of this number Qt refuses an older
// state and leaves the layout as it is.
constexpr int STATE_VERSION = 0;
const QChar EM_DASH(0x2014);

// The top-level menus, made empty and in this order before any QML item adds to them.
constexpr std::array<const char*, 4> TOP_MENUS = {{"File", "Edit", "View", "Help"}};

struct SceneLink
{
    // Names a property the root item has to declare; setProperty with any other name makes a
    // dynamic property that QML bindings do not see.
    const char* property;
    const char* value;
};

// The addresses the scene names or opens, handed to its root item.
constexpr std::array<SceneLink, 3> SCENE_LINKS = {{
    {"supportEmail", Links::SUPPORT_EMAIL},
    {"websiteUrl", Links::WEBSITE_URL},
    {"tutorialsUrl", Links::TUTORIALS_URL},
}};

} // namespace

MainWindow::MainWindow(Application* application)
    : QMainWindow(nullptr), m_application(application), m_controller(std::make_shared<UiController>(application))
{
    setWindowTitle(PRODUCT_NAME);
    setMinimumSize(MINIMUM_WIDTH, MINIMUM_HEIGHT);
    for (const char* title : TOP_MENUS)
        menuBar()->addMenu(QString::fromLatin1(title));
    restoreWindowState();
    createQmlWidget();

    connect(m_qmlWidget->engine(), &QQmlEngine::quit, QCoreApplication::instance(), &QCoreApplication::quit,
            Qt::QueuedConnection);
    // Queued, so the title is read after the emitting code has returned; enableMenu below is
    // direct, so the menus are told before its emit returns.
    connect(m_controller.get(), &UiController::updateTitle, this, &MainWindow::updateTitle, Qt::QueuedConnection);
    connect(m_controller.get(), &UiController::enableMenu, this, &MainWindow::onEnableMenu, Qt::DirectConnection);
    updateTitle();
}

MainWindow::~MainWindow()
{
    // The scene and its menu items go first, while the controller they call still exists.
    m_qmlWidget->setSource(QUrl());
    saveWindowState();
    m_controller.reset();
}

QString MainWindow::titleFor(const QString& name, const QString& type)
{
    if (name.isEmpty())
        return PRODUCT_NAME;
    // One arg call fills its markers in a single pass, so a name such as "50%2" keeps its text.
    const QString start = name == type ? QStringLiteral("%1[*] %2 ").arg(name, EM_DASH)
                                       : QStringLiteral("%1[*] (%2) %3 ").arg(name, type, EM_DASH);
    return start + PRODUCT_NAME;
}

void MainWindow::updateTitle()
{
    const BarcodeEditor* editor = m_controller->barcodeEditor();
    // The title first: Qt wants the "[*]" placeholder in place before a window is marked modified.
    setWindowTitle(editor ? titleFor(editor->name(), editor->symbologyName()) : titleFor(QString(), QString()));
    setWindowModified(editor && editor->isModified());
}

void MainWindow::onEnableMenu(bool enable)
{
    if (enable)
        m_qmlWidget->onHidePopup();
    else
        m_qmlWidget->onShowPopup();
}

void MainWindow::bringToFront()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    // Zero keeps the alert going until the window becomes active.
    QApplication::alert(this, 0);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
}

void MainWindow::createQmlWidget()
{
    m_qmlWidget = new QmlWidget(nullptr, this);
    // Set before the source, because bindings that use "api" already run while the scene loads.
    m_qmlWidget->rootContext()->setContextProperty(QStringLiteral("api"), m_controller.get());
    m_qmlWidget->setSource(QUrl(SCENE_URL));
    if (QQuickItem* root = m_qmlWidget->rootObject())
    {
        for (const SceneLink& link : SCENE_LINKS)
            root->setProperty(link.property, QString::fromLatin1(link.value));
    }
    setCentralWidget(m_qmlWidget);
    m_qmlWidget->setFocus();
}

void MainWindow::restoreWindowState()
{
    // With nothing saved both values are empty arrays, which Qt rejects, so the window keeps its
    // default size and layout.
    const std::shared_ptr<Settings> settings = m_application->settings();
    restoreGeometry(settings->get(GEOMETRY_KEY, QByteArray()).toByteArray());
    restoreState(settings->get(STATE_KEY, QByteArray()).toByteArray(), STATE_VERSION);
}

void MainWindow::saveWindowState()
{
    const std::shared_ptr<Settings> settings = m_application->settings();
    settings->set(GEOMETRY_KEY, saveGeometry());
    settings->set(STATE_KEY, saveState(STATE_VERSION));
}
