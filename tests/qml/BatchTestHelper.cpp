#include "BatchTestHelper.h"

#include "batch/BatchProcessor.h"
#include "common/FileUtils.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "rendering/Export.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <mutex>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

namespace
{
GeneratorsFactoryPtr factory()
{
    static const GeneratorsFactoryPtr shared = std::make_shared<BarcodesLib::GeneratorsFactory>();
    return shared;
}
} // namespace

BatchTestHelper::BatchTestHelper(QObject* parent) : QObject(parent)
{
}

QVariantList BatchTestHelper::exportFilters() const
{
    QVariantList filters;
    for (const QStringList& filter : Rendering::exportFilters())
        filters.append(filter);
    return filters;
}

QString BatchTestHelper::folder() const
{
    return m_folder.path();
}

QObject* BatchTestHelper::makeProcessor(const QString& symbology)
{
    Model::Main model(symbology);
    initFromGenerator(model, factory());
    auto* processor = new BatchProcessor(factory(), model.save(), symbology);
    QQmlEngine::setObjectOwnership(processor, QQmlEngine::JavaScriptOwnership);
    return processor;
}

QString BatchTestHelper::writeText(const QString& name, const QString& text)
{
    const QString path = m_folder.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFile(path, text.toUtf8());
    return path;
}

class BatchTestHelper::LogSink : public spdlog::sinks::base_sink<std::mutex>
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

QVariantList BatchTestHelper::fileSizes(const QString& folder) const
{
    QVariantList sizes;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        sizes.append(file.size());
    return sizes;
}

void BatchTestHelper::captureLog()
{
    // The lines still reach where they went before.
    std::vector<spdlog::sink_ptr> sinks = spdlog::default_logger()->sinks();
    m_log = std::make_shared<LogSink>();
    sinks.push_back(m_log);
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("", sinks.begin(), sinks.end()));
}

QStringList BatchTestHelper::logLines() const
{
    return m_log ? m_log->lines() : QStringList();
}

void BatchTestHelper::endRuns()
{
    BatchProcessor::endRuns();
}

void registerBatchTestHelper()
{
    qRegisterMetaType<BatchProcessor*>("BatchProcessor *");
    qRegisterMetaType<Batch::BatchSourceGrid*>("Batch::BatchSourceGrid *");
    qmlRegisterSingletonType<BatchTestHelper>("TessaraTest", 1, 0, "BatchTest",
                                              [](QQmlEngine*, QJSEngine*) -> QObject* { return new BatchTestHelper; });
}
