// The log file sink: spdlog's file sink over a file that platform code opened without following symbolic links.
#pragma once

#include <QString>
#include <cstdio>
#include <mutex>
#include <spdlog/sinks/base_sink.h>

/// A thread-safe sink that writes formatted lines to the file. The file is truncated when it is opened (each run
/// starts an empty log) and refused when its last component is a symbolic link.
class LogFileSink : public spdlog::sinks::base_sink<std::mutex>
{
public:
    /// Throws spdlog::spdlog_ex when the file cannot be opened.
    explicit LogFileSink(const QString& path);
    ~LogFileSink() override;
    LogFileSink(const LogFileSink&) = delete;
    LogFileSink& operator=(const LogFileSink&) = delete;

protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override;

private:
    std::FILE* m_file;
};
