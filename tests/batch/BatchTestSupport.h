// Helpers of the batch tests: fixture paths, table printing, in-memory ZIP archives and log capture.
#pragma once

#include "batch/GridRows.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

/// QStrings in failure messages as their UTF-8 text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace spdlog
{
class logger;
}

namespace Batch
{

/// A checked-in fixture of tests/data/batch (made by scripts/make-xlsx-fixtures.py).
QByteArray fixture(const QString& name);
QString fixturePath(const QString& name);

/// Builds a grid from rows written as initializer lists.
GridRows table(std::initializer_list<std::initializer_list<const char*>> rows);

/// One line per row, cells separated by " | ", for readable failures.
std::string printRows(const GridRows& rows);

/// A ZIP archive of the given parts, written by QuaZip into memory.
QByteArray makeZip(const std::vector<std::pair<QString, QByteArray>>& parts);

/// Sends the default logger's lines ("level text") to a string while alive.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    std::string text() const { return m_stream.str(); }

private:
    std::ostringstream m_stream;
    std::shared_ptr<spdlog::logger> m_previous;
};

} // namespace Batch
