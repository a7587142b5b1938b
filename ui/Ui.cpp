/*
 * Turns calls from QML into modal Qt widgets: a message box, menu or file dialog lives on the
 * stack, runs its own event loop in exec() and yields the method's return value. Script arrays are
 * first read into plain C++ values, so a filter list goes through readFilters and applyFilters
 * before runDialog shows the dialog. A file dialog needs its accept mode set before applyFilters,
 * which installs a default suffix only when saving. Script callbacks run after the box or menu has
 * closed, and an error in one is raised again in the engine.
 */
#include "ui/Ui.h"

#include "ui/QmlWidget.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QQmlEngine>
#include <algorithm>
#include <spdlog/spdlog.h>
#include <vector>

namespace qml
{
namespace
{
// One entry of a QML filter list: ["PDF files", "pdf"].
struct FileFilter
{
    QString label;
    QStringList suffixes;

    // Label "Images" with the suffixes png and jpg gives "Images (*.png *.jpg)".
    QString nameFilter() const
    {
        QStringList patterns;
        for (const QString& suffix : suffixes)
            patterns << QStringLiteral("*.") + suffix;
        return QStringLiteral("%1 (%2)").arg(label, patterns.join(QLatin1Char(' ')));
    }
};

// Accepts a script value of any shape: a value that is not an array gives an empty list, and
// unusable entries are skipped. Each filter returned has at least one suffix, which applyFilters
// relies on when it calls first() without a check.
std::vector<FileFilter> readFilters(const QJSValue& filters)
{
    std::vector<FileFilter> result;
    if (!filters.isArray())
        return result;
    const int count = filters.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < count; ++i)
    {
        const QJSValue entry = filters.property(i);
        if (!entry.isArray())
            continue;
        FileFilter filter;
        filter.label = entry.property(0).toString();
        const int length = entry.property(QStringLiteral("length")).toInt();
        // Index 0 is the label, so suffixes start at 1; ["Images", " png ", ""] leaves just "png".
        for (int k = 1; k < length; ++k)
        {
            const QString suffix = entry.property(k).toString().trimmed();
            if (!suffix.isEmpty())
                filter.suffixes << suffix;
        }
        if (!filter.suffixes.isEmpty())
            result.push_back(filter);
    }
    return result;
}

// Sets the name filters, selects the one that holds the suggested file's suffix and, for saving, keeps the default
// suffix in step with the selected filter.
void applyFilters(QFileDialog& dialog, const std::vector<FileFilter>& filters, const QString& path)
{
    if (filters.empty())
        return;
    QStringList nameFilters;
    for (const FileFilter& filter : filters)
        nameFilters << filter.nameFilter();
    dialog.setNameFilters(nameFilters);

    size_t selected = 0;
    // suffix() is the part after the last dot, so "a.tar.gz" looks for "gz". A path without a
    // suffix, or with one that no filter lists, leaves the first filter selected.
    const QString suffix = QFileInfo(path).suffix();
    for (size_t i = 0; i < filters.size() && !suffix.isEmpty(); ++i)
    {
        if (filters[i].suffixes.contains(suffix, Qt::CaseInsensitive))
        {
            selected = i;
            break;
        }
    }
    dialog.selectNameFilter(nameFilters.at(static_cast<int>(selected)));
    if (dialog.acceptMode() != QFileDialog::AcceptSave)
        return;
    dialog.setDefaultSuffix(filters[selected].suffixes.first());
    // The lambda holds its own copies of both lists, which also match by position, so the index of
    // a name filter finds its suffixes. The dialog is the context object as well as the captured
    // reference, so the connection ends with it.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters, nameFilters](const QString& f) {
        const int index = nameFilters.indexOf(f);
        if (index >= 0)
            dialog.setDefaultSuffix(filters[static_cast<size_t>(index)].suffixes.first());
    });
}

// Starts in the suggested folder, or in the folder of the suggested file with its name filled in.
void startAt(QFileDialog& dialog, const QString& path, bool folderOnly)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    // A path that does not exist is not a folder either, so its last part counts as a file name:
    // "/home/a/new.pdf" starts in "/home/a" with "new.pdf" filled in.
    if (info.isDir())
    {
        dialog.setDirectory(info.absoluteFilePath());
        return;
    }
    dialog.setDirectory(info.absolutePath());
    if (!folderOnly)
        dialog.selectFile(info.fileName());
}

// Cancelling and an empty selection both give an empty string, so callers need one test. A chosen
// path comes back with the platform's separators, which are backslashes on Windows.
QString runDialog(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : QDir::toNativeSeparators(files.first());
}
} // namespace

Ui::Ui(QQmlEngine* engine) : QObject(nullptr), m_engine(engine)
{
}

void Ui::showErrorMessage(const QString& title, const QString& text, const QJSValue& callback)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, dialogParent());
    box.exec();
    callBack(callback);
}

bool Ui::askQuestion(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, dialogParent());
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

int Ui::showPopupMenu(qreal x, qreal y, const QJSValue& items)
{
    QMenu menu(dialogParent());
    // Anything but an array counts as no entries, which ends in -1 without a menu being shown.
    const int count = items.isArray() ? items.property(QStringLiteral("length")).toInt() : 0;
    for (int i = 0; i < count; ++i)
    {
        const QJSValue item = items.property(i);
        if (item.property(QStringLiteral("type")).toString() == QLatin1String("separator"))
        {
            menu.addSeparator();
            continue;
        }
        QString text = item.property(QStringLiteral("name")).toString();
        const QJSValue shortcut = item.property(QStringLiteral("shortcut"));
        // QMenu draws the text after a tab in the shortcut column. It is display only: no key is
        // bound to the action here.
        if (!shortcut.isUndefined() && !shortcut.isNull() && !shortcut.toString().isEmpty())
            text += QLatin1Char('\t') + shortcut.toString();
        QAction* action = menu.addAction(text);
        // The position in the script array is stored, separators included: in [Open, separator,
        // Close], choosing Close gives 2, and its callback is looked up at that same index.
        action->setData(i);
        const QJSValue enabled = item.property(QStringLiteral("enabled"));
        action->setEnabled(enabled.isUndefined() || enabled.toBool());
    }
    // QMenu does not count separators as content, so a list of separators alone also ends here.
    if (menu.isEmpty())
        return -1;

    QPoint at(qRound(x), qRound(y));
    if (const QWidget* parent = menu.parentWidget())
    {
        // Opened from a control near the window's right edge (the panels sit there), the menu ends at that edge.
        const QRect window = parent->window()->geometry();
        // With a window from x = 100 to 900, a menu 200 wide requested at 850 would end at 1050,
        // so it moves to 700. A menu wider than the window keeps the requested position.
        const int width = menu.sizeHint().width();
        if (at.x() + width > window.x() + window.width() && width <= window.width())
            at.setX(std::max(window.x(), window.x() + window.width() - width));
    }
    const QAction* chosen = menu.exec(at);
    if (!chosen)
        return -1;
    const int index = chosen->data().toInt();
    // An entry without an action yields undefined, which callBack ignores, so the index is
    // returned all the same.
    callBack(items.property(static_cast<quint32>(index)).property(QStringLiteral("action")));
    return index;
}

QString Ui::saveFileDialog(const QString& title, const QString& path, const QJSValue& filters)
{
    QFileDialog dialog(dialogParent(), title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    startAt(dialog, path, false);
    applyFilters(dialog, readFilters(filters), path);
    return runDialog(dialog);
}

QString Ui::openFileDialog(const QString& title, const QString& path, const QJSValue& filters)
{
    QFileDialog dialog(dialogParent(), title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    startAt(dialog, path, false);
    applyFilters(dialog, readFilters(filters), path);
    return runDialog(dialog);
}

QString Ui::openFolderDialog(const QString& title, const QString& path)
{
    QFileDialog dialog(dialogParent(), title);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    // When the path is not an existing folder, the dialog opens in its parent folder and no name
    // is filled in.
    startAt(dialog, path, true);
    return runDialog(dialog);
}

// Uses the same parsing as the dialogs, so the result equals the filter texts they offer.
QStringList Ui::nameFilters(const QJSValue& filters)
{
    QStringList result;
    for (const FileFilter& filter : readFilters(filters))
        result << filter.nameFilter();
    return result;
}

// Looked up on each call, so it follows the widget's current window. The result can be null when
// no window is active; showPopupMenu then skips its edge correction.
QWidget* Ui::dialogParent() const
{
    if (QmlWidget* widget = QmlWidget::fromEngine(m_engine))
        return widget->window();
    return QApplication::activeWindow();
}

void Ui::callBack(const QJSValue& callback)
{
    if (callback.isUndefined() || callback.isNull())
        return;
    if (!callback.isCallable())
    {
        spdlog::warn("Ui: a callback is not a function: {}", callback.toString().toStdString());
        return;
    }
    QJSValue function = callback;
    const QJSValue result = function.call();
    // call() hands back a thrown script error as a value. Raising it in the engine, with type and
    // message kept, lets the QML code that called this object catch it; otherwise it would vanish
    // unnoticed.
    if (result.isError() && m_engine)
        m_engine->throwError(result.errorType(), result.property(QStringLiteral("message")).toString());
}
} // namespace qml
