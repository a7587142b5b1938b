// The crash-report mode: what the restarted program shows after a crash.
#pragma once

#include <QString>

/// The product named in the crash notice.
extern const QString CRASH_REPORT_PRODUCT;
/// The log file of the user-interface mode, copied beside the dump.
extern const QString CRASH_REPORT_LOG_NAME;
/// Where users send the dump and the log.
extern const QString CRASH_REPORT_SUPPORT_ADDRESS;

/// The copy of the log that belongs to a dump: "<dump base name>_log.txt" in the dump's folder.
QString crashLogCopyPath(const QString& dump);

/// Copies `<dump folder>/<logName>` to crashLogCopyPath (an existing copy stays), opens the dump's folder in the
/// file manager when there is a display, and shows the error box "Something went wrong and <product> has crashed."
/// naming the folder, the support address, the dump and the log copy. Never fails. GUI thread.
void showCrashNotice(const QString& dump, const QString& product, const QString& logName, const QString& support);
