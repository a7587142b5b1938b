#include "BatchTestHelper.h"

#include "batch/BatchProcessor.h"
#include "common/FileUtils.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "rendering/Export.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>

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

void registerBatchTestHelper()
{
    qRegisterMetaType<BatchProcessor*>("BatchProcessor *");
    qRegisterMetaType<Batch::BatchSourceGrid*>("Batch::BatchSourceGrid *");
    qmlRegisterSingletonType<BatchTestHelper>("TessaraTest", 1, 0, "BatchTest",
                                              [](QQmlEngine*, QJSEngine*) -> QObject* { return new BatchTestHelper; });
}
