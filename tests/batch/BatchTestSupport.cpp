/*
 * Supplies the batch tests with input and with readable output: fixtures come from disk, grids and
 * ZIP archives are built in memory, and log lines are collected in a string. A file or archive
 * that cannot be opened ends in a std::runtime_error, so a test stops there instead of comparing
 * empty data. LogCapture swaps the process-wide default logger for its lifetime, so nested
 * captures must end in reverse order.
 */
#include "tests/batch/BatchTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <stdexcept>

namespace Batch
{

QString fixturePath(const QString& name)
{
    return QStringLiteral(TESSARA_BATCH_TEST_DATA "/") + name;
}

QByteArray fixture(const QString& name)
{
    QFile file(fixturePath(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name.toStdString());
    return file.readAll();
}

GridRows table(std::initializer_list<std::initializer_list<const char*>> rows)
{
    GridRows result;
    for (const auto& row : rows)
    {
        QStringList cells;
        for (const char* cell : row)
            cells.append(QString::fromUtf8(cell));
        result.push_back(cells);
    }
    return result;
}

std::string printRows(const GridRows& rows)
{
    std::string out;
    for (const QStringList& row : rows)
        out += row.join(QStringLiteral(" | ")).toStdString() + "\n";
    return out;
}

QByteArray makeZip(const std::vector<std::pair<QString, QByteArray>>& parts)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        throw std::runtime_error("cannot create zip");
    for (const auto& [name, content] : parts)
    {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
            throw std::runtime_error("cannot add zip entry");
        file.write(content);
        file.close();
    }
    // Closing writes the ZIP's central directory into bytes, so it must come before the return.
    zip.close();
    return bytes;
}

LogCapture::LogCapture() : m_previous(spdlog::default_logger())
{
    // The sink refers to m_stream, so this logger must not be used once the capture is gone.
    auto logger =
        std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(m_stream));
    logger->set_pattern("%l %v");
    spdlog::set_default_logger(logger);
}

LogCapture::~LogCapture()
{
    spdlog::set_default_logger(m_previous);
}

} // namespace Batch
