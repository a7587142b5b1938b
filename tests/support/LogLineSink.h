// Test helper: a log sink that keeps every line as "<level> <text>"; safe to read while other threads log.
#pragma once

#include <QString>
#include <QStringList>
#include <mutex>
#include <spdlog/sinks/base_sink.h>

namespace Testing
{

class LogLineSink : public spdlog::sinks::base_sink<std::mutex>
{
public:
    QStringList lines()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return m_lines;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        const spdlog::string_view_t level = spdlog::level::to_string_view(message.level);
        m_lines.append(QString::fromUtf8(level.data(), static_cast<int>(level.size())) + ' ' +
                       QString::fromUtf8(message.payload.data(), static_cast<int>(message.payload.size())));
    }
    void flush_() override {}

private:
    QStringList m_lines;
};

} // namespace Testing
