// Logging set-up: the default spdlog logger of each run mode and the route of Qt's messages into it.
#pragma once

#include "app/StartUp.h"

#include <QString>
#include <QtGlobal>

/// The log file of the user-interface mode: "tessara_log.txt" in the private temporary folder (appTempPath), or ""
/// when no such folder can be made.
QString logFilePath();

/// Makes a logger without a name the default one: level info (warn in the parse mode), messages at warn and above
/// flushed at once, a coloured console sink on standard output, and in the user-interface mode also `logFile`
/// (truncated; skipped when "" or when it cannot be opened). Flushes every second. Another mode, or any failure,
/// leaves the logger in place as it was. In every case Qt's messages are then routed into the log.
void setupLogging(RunMode mode, const QString& logFile);

/// The Qt message handler: debug, info and warning messages at their levels, every other type as error.
void qtMessageToLog(QtMsgType type, const QMessageLogContext& context, const QString& message);
