#include "app/CrashReport.h"

#include "app/Links.h"
#include "platform/Platform.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

const QString CRASH_REPORT_PRODUCT = QStringLiteral("Tessara");
const QString CRASH_REPORT_LOG_NAME = QStringLiteral("tessara_log.txt");
const QString CRASH_REPORT_SUPPORT_ADDRESS = QString::fromLatin1(Links::SUPPORT_EMAIL);

QString crashLogCopyPath(const QString& dump)
{
    const QFileInfo info(dump);
    return QDir::toNativeSeparators(info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral("_log.txt")));
}

void showCrashNotice(const QString& dump, const QString& product, const QString& logName, const QString& support)
{
    const QFileInfo info(dump);
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    const QString logCopy = crashLogCopyPath(dump);

    // QFile::copy never replaces an existing file; a missing log leaves no copy. Neither stops the notice.
    QFile::copy(info.absoluteDir().filePath(logName), logCopy);

    // Without a display there is no file manager to show the folder in; the notice names it instead.
    if (canShowBoxes())
        QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));

    showError(QStringLiteral("Fatal Error"), QStringLiteral("Something went wrong and %1 has crashed.").arg(product),
              QStringLiteral("Please open the folder:\n\n%1\n\nThen send the following files to %2:\n\n%3\n%4\n\n"
                             "Sorry about that.")
                  .arg(folder, support, info.fileName(), QFileInfo(logCopy).fileName()),
              nullptr);
}
