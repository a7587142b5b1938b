/*
 * Hosts a QML scene in a widget, maps each engine to its widget so that fromEngine can lead from
 * scene objects back to the window, and disables the menu bar while popups are open, counted by a
 * depth that onShowPopup and onHidePopup share.
 */
#include "ui/QmlWidget.h"

#include "ui/UiTypes.h"

#include <QHash>
#include <QMainWindow>
#include <QMenuBar>
#include <QQmlContext>
#include <QQmlEngine>

namespace
{
// Engine to widget, for fromEngine; GUI thread only.
QHash<const QQmlEngine*, QmlWidget*>& widgetsByEngine()
{
    static QHash<const QQmlEngine*, QmlWidget*> widgets;
    return widgets;
}
} // namespace

QmlWidget::QmlWidget(QObject* contextObject, QWidget* parent) : QQuickWidget(parent)
{
    qml::registerUiTypes();
    engine()->addImportPath(QStringLiteral("qrc:/qml"));
    if (contextObject)
        rootContext()->setContextObject(contextObject);
    setResizeMode(QQuickWidget::SizeRootObjectToView);
    setFocusPolicy(Qt::StrongFocus);
    widgetsByEngine().insert(engine(), this);
}

QmlWidget::~QmlWidget()
{
    // engine() still works here, as the QQuickWidget base is destroyed after this body.
    widgetsByEngine().remove(engine());
}

QmlWidget* QmlWidget::fromEngine(const QQmlEngine* engine)
{
    return engine ? widgetsByEngine().value(engine, nullptr) : nullptr;
}

void QmlWidget::onShowPopup()
{
    if (++m_popupDepth != 1)
        return;
    setMenuBarEnabled(false);
    emit popupShownChanged(true);
}

void QmlWidget::onHidePopup()
{
    // With two nested popups the depth goes 1, 2, 1, 0, and only the step to 0 enables the menu
    // bar again. A surplus hide at 0 is ignored.
    if (m_popupDepth == 0 || --m_popupDepth != 0)
        return;
    setMenuBarEnabled(true);
    emit popupShownChanged(false);
}

void QmlWidget::setMenuBarEnabled(bool enabled)
{
    // Disabling the menu bar also turns off the shortcuts of the actions in its menus.
    if (auto* window = qobject_cast<QMainWindow*>(this->window()))
        window->menuBar()->setEnabled(enabled);
}
