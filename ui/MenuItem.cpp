/*
 * Keeps one QAction in a main window's menu bar in step with the properties of a QML element. QML
 * sets the initial properties and then calls componentComplete; until then the setters only store
 * values and signal. From then on, apply finds the menu bar, walks or builds the menus of the path
 * and inserts a new action. A new path or order runs apply again, while the other properties go
 * straight to the live action. User toggles come back through setChecked, so the element and the
 * action agree.
 */
#include "ui/MenuItem.h"

#include "ui/QmlWidget.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QQmlEngine>
#include <QQuickItem>
#include <spdlog/spdlog.h>

namespace qml
{
namespace
{
const char* const MENU_ORDER = "menu_order";

// The menu roles, chosen by a word in the action's text (any case); they place the entries where macOS expects them.
struct RoleRule
{
    const char* word;
    QAction::MenuRole role;
};
// The first matching row wins, so an action named "About settings" gets PreferencesRole.
const RoleRule ROLE_RULES[] = {
    {"settings", QAction::PreferencesRole},
    {"about", QAction::AboutRole},
};
} // namespace

MenuItem::MenuItem(QObject* parent) : QObject(parent)
{
}

MenuItem::~MenuItem() = default;

void MenuItem::classBegin()
{
}

void MenuItem::componentComplete()
{
    m_complete = true;
    apply();
}

void MenuItem::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
    if (m_action)
        m_action->setText(m_name);
}

void MenuItem::setPath(const QStringList& path)
{
    if (path == m_path)
        return;
    m_path = path;
    emit pathChanged();
    apply();
}

void MenuItem::setOrder(int order)
{
    if (order == m_order)
        return;
    m_order = order;
    emit orderChanged();
    apply();
}

void MenuItem::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
    if (m_action)
        m_action->setEnabled(m_enabled);
}

void MenuItem::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    emit checkedChanged();
    // The action's toggled signal leads back into this setter; the equality check above ends that
    // loop after one round.
    if (m_action)
        m_action->setChecked(m_checked);
}

void MenuItem::setCheckable(bool checkable)
{
    if (checkable == m_checkable)
        return;
    m_checkable = checkable;
    emit checkableChanged();
    if (m_action)
        m_action->setCheckable(m_checkable);
}

void MenuItem::setSeparator(bool separator)
{
    if (separator == m_separator)
        return;
    m_separator = separator;
    emit separatorChanged();
    if (m_action)
        m_action->setSeparator(m_separator);
}

void MenuItem::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit visibleChanged();
    if (m_action)
        m_action->setVisible(m_visible);
}

void MenuItem::setShortcut(const QVariant& shortcut)
{
    if (shortcut == m_shortcut)
        return;
    m_shortcut = shortcut;
    emit shortcutChanged();
    if (m_action)
        m_action->setShortcut(toKeySequence(m_shortcut));
}

QKeySequence MenuItem::toKeySequence(const QVariant& value)
{
    if (!value.isValid())
        return QKeySequence();
    bool isNumber = false;
    // Numbers are tried first, so even the text "5" is read as a standard key and not as the key
    // 5.
    const uint standardKey = value.toUInt(&isNumber);
    if (isNumber)
        return QKeySequence(static_cast<QKeySequence::StandardKey>(standardKey));
    return QKeySequence::fromString(value.toString(), QKeySequence::NativeText);
}

void MenuItem::apply()
{
    if (!m_complete)
        return;
    if (m_path.isEmpty())
    {
        spdlog::warn("Unable to add add an item as the path is not specified");
        return;
    }
    QMenuBar* menuBar = findMainWindow(parent());
    if (!menuBar)
    {
        spdlog::warn("Unable to find parent QMainWindow to use its menu bar");
        return;
    }

    // Destroying the old action takes it out of its menu, so the new one does not appear next to
    // it.
    m_action.reset();
    QWidget* menu = findOrCreateMenu(m_path, menuBar);
    // No parent, since the shared pointer is the owner; a parent would delete the action a second
    // time.
    auto action = std::make_shared<QAction>(m_name, nullptr);
    action->setEnabled(m_enabled);
    action->setCheckable(m_checkable);
    action->setChecked(m_checked);
    action->setSeparator(m_separator);
    action->setVisible(m_visible);
    action->setShortcut(toKeySequence(m_shortcut));
    for (const RoleRule& rule : ROLE_RULES)
    {
        if (m_name.contains(QLatin1String(rule.word), Qt::CaseInsensitive))
        {
            action->setMenuRole(rule.role);
            break;
        }
    }
    insertAction(menu, action.get(), m_order);
    m_action = action;
    // Queued, so that a handler that changes path or order does not destroy the action while it is
    // still emitting triggered.
    connect(action.get(), &QAction::triggered, this, &MenuItem::activated, Qt::QueuedConnection);
    connect(action.get(), &QAction::toggled, this, &MenuItem::setChecked);
}

QMenuBar* MenuItem::findMainWindow(QObject* object)
{
    while (object)
    {
        // The parents of a Qt Quick item need not lead to the widget, so the jump goes through the
        // engine. An unknown engine gives null, which ends the loop.
        if (auto* item = qobject_cast<QQuickItem*>(object))
            object = QmlWidget::fromEngine(qmlEngine(item));
        if (auto* window = qobject_cast<QMainWindow*>(object))
            return window->menuBar();
        if (object)
            object = object->parent();
    }
    return nullptr;
}

QWidget* MenuItem::findOrCreateMenu(const QStringList& path, QWidget* container)
{
    QWidget* menu = container;
    for (const QString& title : path)
    {
        QMenu* found = nullptr;
        for (QAction* action : menu->actions())
        {
            // Only the first action with this title counts; if it has no menu, a new menu of the
            // same title is added.
            if (action->text() == title)
            {
                found = action->menu();
                break;
            }
        }
        if (!found)
        {
            found = new QMenu(title, menu);
            menu->addAction(found->menuAction());
        }
        menu = found;
    }
    return menu;
}

void MenuItem::insertAction(QWidget* menu, QAction* action, int order)
{
    action->setProperty(MENU_ORDER, order);
    for (QAction* other : menu->actions())
    {
        // Inserting before the first larger order keeps equal ones in order of arrival: 5 into 1,
        // 5, 10 lands before 10. Submenus and other actions without the property read as 0.
        if (other->property(MENU_ORDER).toInt() > order)
        {
            menu->insertAction(other, action);
            return;
        }
    }
    menu->addAction(action);
}
} // namespace qml
