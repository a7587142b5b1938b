/*
 * Writes formatted log messages to one C stream, held from construction to destruction; base_sink
 * locks its mutex before calling either override.
 */
#include "app/LogFileSink.h"

#include "platform/Platform.h"

#include <cerrno>

LogFileSink::LogFileSink(const QString& path) : m_file(openFileNoFollow(path))
{
    if (!m_file)
        throw spdlog::spdlog_ex("Failed opening file " + path.toStdString() + " for writing", errno);
}

LogFileSink::~LogFileSink()
{
    // Never null here, as a constructor that throws runs no destructor.
    std::fclose(m_file);
}

void LogFileSink::sink_it_(const spdlog::details::log_msg& message)
{
    spdlog::memory_buf_t formatted;
    formatter_->format(message, formatted);
    std::fwrite(formatted.data(), 1, formatted.size(), m_file);
}

void LogFileSink::flush_()
{
    std::fflush(m_file);
}
