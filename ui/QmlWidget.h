// The widget that hosts a QML scene in a window: a QQuickWidget whose engine finds the program's QML modules.
#pragma once

#include <QQuickWidget>

class QQmlEngine;

/// Hosts one QML scene. Its engine has "qrc:/qml" on the import path, so `import LumentaUI 2.1` and the other
/// modules of the program's QML tree resolve, and the UI types are registered (qml::registerUiTypes). The widget
/// tracks whether the scene shows a popup; while one is shown the menu bar of the window it sits in is disabled, so
/// that menu commands and their shortcuts cannot act behind the popup. GUI thread only.
class QmlWidget : public QQuickWidget
{
    Q_OBJECT
    Q_PROPERTY(bool popupShown READ popupShown NOTIFY popupShownChanged)

public:
    /// `contextObject` (may be null, not owned) becomes the root context's context object, so that its properties
    /// are visible by name in the scene.
    QmlWidget(QObject* contextObject, QWidget* parent);
    ~QmlWidget() override;

    /// The widget showing the scene of that engine; null for an engine that no QmlWidget owns (or null).
    static QmlWidget* fromEngine(const QQmlEngine* engine);

    /// True between onShowPopup and the matching onHidePopup.
    bool popupShown() const { return m_popupDepth > 0; }

public slots:
    /// The scene shows a popup: the window's menu bar is disabled until the popup is gone.
    void onShowPopup();
    /// The popup is gone: the menu bar is enabled again. Extra calls are ignored.
    void onHidePopup();

signals:
    void popupShownChanged(bool shown);

private:
    void setMenuBarEnabled(bool enabled);

    int m_popupDepth = 0;
};
