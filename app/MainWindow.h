// The program's only top-level window: the QML scene as its whole content and the native menu bar the scene fills.
#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>

class Application;
class QmlWidget;
class UiController;

/// Made by the user-interface mode after UiController::registerTypes and destroyed before the application's shared
/// services go. Creates the UiController (the scene's "api"), loads "qrc:/qml/MainWindow.qml", keeps its geometry in
/// the settings ("WindowFrame", "WindowState") and its title in step with the open barcode. GUI thread only.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    /// The application is not owned and must outlive the window.
    explicit MainWindow(Application* application);
    ~MainWindow() override;

    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    /// The title for a barcode `name` of the symbology `type`: "<name>[*] (<type>) — Tessara", or "<name>[*] —
    /// Tessara" when both are the same; "Tessara" alone without a name.
    static QString titleFor(const QString& name, const QString& type);

    UiController* controller() const { return m_controller.get(); }
    QmlWidget* qmlWidget() const { return m_qmlWidget; }

public slots:
    /// Recomputes the title and the modified mark from the controller's open editor.
    void updateTitle();
    /// The scene's popup queue reports a popup gone (true) or shown (false); the menus follow.
    void onEnableMenu(bool enable);
    /// Restores a minimised window, raises and activates it and asks for the user's attention.
    void bringToFront();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createQmlWidget();
    void restoreWindowState();
    void saveWindowState();

    Application* m_application;
    QmlWidget* m_qmlWidget = nullptr;
    std::shared_ptr<UiController> m_controller;
};
