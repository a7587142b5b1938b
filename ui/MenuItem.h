// The QML element that puts one native action into the menu bar of the main window.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariant>
#include <memory>

class QMenuBar;
class QWidget;

namespace qml
{
/// One QAction in the menu bar of the QMainWindow that shows the item's scene: `path` names the menus from the
/// menu bar down (created when missing), `order` places the action among the others of its menu (ascending; equal
/// orders keep the order of arrival). The action exists from the end of the item's creation to its destruction and is
/// made anew when path or order change; the other properties follow on the live action. Choosing the action emits
/// `activated` (queued). QML type "MenuItem" of "TessaraUI" 1.0. GUI thread.
class MenuItem : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QStringList path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(int order READ order WRITE setOrder NOTIFY orderChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY checkedChanged)
    Q_PROPERTY(bool checkable READ checkable WRITE setCheckable NOTIFY checkableChanged)
    Q_PROPERTY(bool separator READ separator WRITE setSeparator NOTIFY separatorChanged)
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(QVariant shortcut READ shortcut WRITE setShortcut NOTIFY shortcutChanged)

public:
    explicit MenuItem(QObject* parent = nullptr);
    ~MenuItem() override;

    QString name() const { return m_name; }
    QStringList path() const { return m_path; }
    int order() const { return m_order; }
    bool enabled() const { return m_enabled; }
    bool checked() const { return m_checked; }
    bool checkable() const { return m_checkable; }
    bool separator() const { return m_separator; }
    bool visible() const { return m_visible; }
    QVariant shortcut() const { return m_shortcut; }

    void setName(const QString& name);
    void setPath(const QStringList& path);
    void setOrder(int order);
    void setEnabled(bool enabled);
    void setChecked(bool checked);
    void setCheckable(bool checkable);
    void setSeparator(bool separator);
    void setVisible(bool visible);
    void setShortcut(const QVariant& shortcut);

    void classBegin() override;
    void componentComplete() override;

    /// The native action now in the menu bar; null before the item is placed.
    QAction* action() const { return m_action.get(); }

    /// A QKeySequence::StandardKey number, or a key text in the native format ("Ctrl+I"); empty for anything else.
    static QKeySequence toKeySequence(const QVariant& value);

signals:
    void nameChanged();
    void pathChanged();
    void orderChanged();
    void enabledChanged();
    void checkedChanged();
    void checkableChanged();
    void separatorChanged();
    void visibleChanged();
    void shortcutChanged();
    void activated();

private:
    void apply();
    static QMenuBar* findMainWindow(QObject* object);
    static QWidget* findOrCreateMenu(const QStringList& path, QWidget* container);
    static void insertAction(QWidget* menu, QAction* action, int order);

    std::shared_ptr<QAction> m_action;
    bool m_complete = false;
    QString m_name;
    QStringList m_path;
    int m_order = 0;
    bool m_enabled = true;
    bool m_checkable = false;
    bool m_checked = false;
    bool m_separator = false;
    bool m_visible = true;
    QVariant m_shortcut;
};
} // namespace qml
