/*
 * Swaps spdlog's default logger for one that writes into a list in memory, and puts the old one
 * back at the end. The sink and the LogCapture share that list. Nested captures must end in
 * reverse order of their creation, as local variables do.
 */
#include "tests/ui/LogCapture.h"

#include <algorithm>
#include <mutex>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

namespace
{
class RecordingSink : public spdlog::sinks::base_sink<std::mutex>
{
public:
    explicit RecordingSink(std::shared_ptr<std::vector<std::string>> lines) : m_lines(std::move(lines)) {}

protected:
    // The base class calls this with its mutex held. Level and payload are views without a
    // guaranteed terminating zero, so their lengths are passed along.
    void sink_it_(const spdlog::details::log_msg& msg) override
    {
        const auto level = spdlog::level::to_string_view(msg.level);
        m_lines->push_back(std::string(level.data(), level.size()) + ": " +
                           std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}

private:
    std::shared_ptr<std::vector<std::string>> m_lines;
};
} // namespace

LogCapture::LogCapture() : m_previous(spdlog::default_logger()), m_lines(std::make_shared<std::vector<std::string>>())
{
    auto logger = std::make_shared<spdlog::logger>("capture", std::make_shared<RecordingSink>(m_lines));
    // A new logger starts at level info and would drop debug and trace lines.
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
}

LogCapture::~LogCapture()
{
    spdlog::set_default_logger(m_previous);
}

std::vector<std::string> LogCapture::lines() const
{
    return *m_lines;
}

bool LogCapture::contains(const std::string& line) const
{
    return std::find(m_lines->begin(), m_lines->end(), line) != m_lines->end();
}
