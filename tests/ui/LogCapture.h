// Test helper: records what is logged through the default logger while it lives.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace spdlog
{
class logger;
}

/// Replaces the default logger with one that records each line as "<level>: <text>"; the previous logger comes
/// back on destruction.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();

    std::vector<std::string> lines() const;
    /// True when exactly this line ("warning: text") was logged.
    bool contains(const std::string& line) const;

private:
    std::shared_ptr<spdlog::logger> m_previous;
    std::shared_ptr<std::vector<std::string>> m_lines;
};
