/*
 * Builds batch processors for QML from a default barcode's saved map, and gives the scripts files
 * and log lines to check the runs by. One generators factory serves every processor, and text
 * files go to a temporary folder that lives as long as the helper. Log lines are available only
 * after captureLog has replaced the default logger.
 */
#include "BatchTestHelper.h"

#include "batch/BatchProcessor.h"
#include "common/FileUtils.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "rendering/Export.h"
#include "tests/support/LogLineSink.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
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
    // Each filter is appended as one nested list, so QML sees a list of pairs and not a flat run
    // of strings.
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
    // The model is needed only to produce the saved map; it ends with this function while the
    // processor lives on.
    Model::Main model(symbology);
    initFromGenerator(model, factory());
    auto* processor = new BatchProcessor(factory(), model.save(), symbology);
    // The helper keeps no pointer to the processor, so the script engine's garbage collector is
    // what deletes it.
    QQmlEngine::setObjectOwnership(processor, QQmlEngine::JavaScriptOwnership);
    return processor;
}

QString BatchTestHelper::writeText(const QString& name, const QString& text)
{
    const QString path = m_folder.filePath(name);
    // The name may contain subfolders, which have to exist before the file can be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFile(path, text.toUtf8());
    return path;
}

class BatchTestHelper::LogSink : public Testing::LogLineSink
{
};

QVariantList BatchTestHelper::fileSizes(const QString& folder) const
{
    QVariantList sizes;
    // Hidden files are listed too, so a leftover whose name starts with a dot also shows up in the
    // result.
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        sizes.append(file.size());
    return sizes;
}

void BatchTestHelper::captureLog()
{
    // The lines still reach where they went before.
    std::vector<spdlog::sink_ptr> sinks = spdlog::default_logger()->sinks();
    // Each call starts a new, empty sink, so logLines returns nothing from before the latest call.
    m_log = std::make_shared<LogSink>();
    sinks.push_back(m_log);
    // A new logger is installed because the sink list of a live one is not guarded against threads
    // that are logging through it.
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
    // The engine runs the lambda on first use and owns the result, so the scratch folder goes when
    // the engine does.
    qmlRegisterSingletonType<BatchTestHelper>("TessaraTest", 1, 0, "BatchTest",
                                              [](QQmlEngine*, QJSEngine*) -> QObject* { return new BatchTestHelper; });
}
