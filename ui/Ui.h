// The `Ui` singleton of the LumentaUI module: modal error messages, popup menus and file dialogs for QML.
#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QStringList>

class QQmlEngine;
class QWidget;

namespace qml
{
/// One instance per QML engine (registered by registerUiTypes). Every call is modal: it returns when the user has
/// closed the message, menu or dialog. Dialogs are Qt's own (not the desktop's), so they behave alike everywhere.
/// They belong to the window of the engine's QmlWidget, when there is one. GUI thread only.
class Ui : public QObject
{
    Q_OBJECT

public:
    explicit Ui(QQmlEngine* engine);

    /// Shows an error box with the title, the text and an OK button; when it is closed, calls `callback` (a function,
    /// or null or undefined for none) without arguments. An error thrown by the callback is thrown on to the caller.
    Q_INVOKABLE void showErrorMessage(const QString& title, const QString& text, const QJSValue& callback);

    /// Asks a question in a box with the title, the text and the buttons Yes and No; true for Yes. No is the default
    /// button, and closing the box (Escape) answers No.
    Q_INVOKABLE bool askQuestion(const QString& title, const QString& text);

    /// Shows a menu at the global position (x, y) in device-independent pixels. `items` is an array; each entry is
    /// either {type: "separator"} or {name, shortcut (optional text shown at the right), enabled (optional, default
    /// true), action (a function called without arguments when the entry is chosen)}. Returns the index in `items`
    /// of the chosen entry, or -1 when the menu was closed without a choice. A menu that would reach past the right
    /// edge of the program's window opens that much further left, so that it stays within the window.
    Q_INVOKABLE int showPopupMenu(qreal x, qreal y, const QJSValue& items);

    /// The path chosen to save a file, or "" on cancel. `path` is the suggested folder or file; `filters` is a list
    /// of lists, each a label followed by file suffixes without dot ([["PDF files", "pdf"]]). A file name typed
    /// without a suffix gets the first suffix of the chosen filter; an existing file is confirmed before overwriting.
    Q_INVOKABLE QString saveFileDialog(const QString& title, const QString& path, const QJSValue& filters);
    /// The existing file chosen to open, or "" on cancel; arguments as for saveFileDialog.
    Q_INVOKABLE QString openFileDialog(const QString& title, const QString& path, const QJSValue& filters);
    /// The existing folder chosen, or "" on cancel; `path` is the folder to start in.
    Q_INVOKABLE QString openFolderDialog(const QString& title, const QString& path);

    /// The name filters of a filter list as QFileDialog takes them: "PDF files (*.pdf)". Entries that are not
    /// lists, or that have no suffix, are left out.
    static QStringList nameFilters(const QJSValue& filters);

private:
    QWidget* dialogParent() const;
    void callBack(const QJSValue& callback);

    QQmlEngine* m_engine;
};
} // namespace qml
