/*
 * Error texts and yes/no questions go to a modal message box or, when canShowBoxes finds no usable
 * display, to standard error; both box functions make that test before they build any widget.
 */
#include "platform/Platform.h"

#include <QApplication>
#include <QMessageBox>
#include <array>
#include <cstdio>

namespace
{

// Qt platform plugins that have no screen a user could see.
constexpr std::array<const char*, 2> HEADLESS_PLATFORMS = {"offscreen", "minimal"};

void printToStandardError(const QString& caption, const QString& text)
{
    // The temporary byte arrays live until the end of this statement, so their pointers stay valid
    // throughout the call.
    std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
    std::fflush(stderr);
}

} // namespace

bool canShowBoxes()
{
    // The cast yields null for a missing application object and also for one without widget
    // support, where a QMessageBox could not be built.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    for (const char* name : HEADLESS_PLATFORMS)
    {
        if (platform == QLatin1String(name))
            return false;
    }
    return true;
}

QString joinMessage(const QString& header, const QString& details)
{
    if (header.isEmpty())
        return details;
    if (details.isEmpty())
        return header;
    return header + QStringLiteral("\n\n") + details;
}

void showError(const QString& caption, const QString& header, const QString& details, QWidget* owner)
{
    const QString text = joinMessage(header, details);
    if (!canShowBoxes())
    {
        printToStandardError(caption, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

bool askErrorQuestion(const QString& caption, const QString& text, QWidget* owner)
{
    if (!canShowBoxes())
    {
        printToStandardError(caption, text);
        return false;
    }
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    // Escape or closing the window counts as No, the box's only button with a rejecting role.
    return box.exec() == QMessageBox::Yes;
}
