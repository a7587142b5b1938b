/*
 * Passes a proposed export name through a user script and returns the name the script chooses.
 * processExportName picks the proposal and returns it at once when there is no script; otherwise
 * runScript evaluates the script, loads the document, publishes it to the engine and calls
 * exportName. Failures along the way are thrown as exceptions and meet in one catch, which logs
 * them and falls back to the proposal, so a broken script costs the custom name but not the
 * export. A watchdog thread limits the evaluation and the call separately.
 */
#include "batch/ExportNameScript.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "common/Exception.h"
#include "common/FileUtils.h"
#include "common/QStringFormatter.h"
#include "common/Settings.h"
#include "model/Main.h"
#include "rendering/Export.h"

#include <QFileInfo>
#include <QJSEngine>
#include <QJSValue>
#include <QQmlEngine>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <spdlog/spdlog.h>
#include <thread>

namespace Batch
{

namespace
{

// Interrupts the engine when the budget runs out before the watchdog is destroyed.
class ScriptWatchdog
{
public:
    ScriptWatchdog(QJSEngine& engine, std::chrono::milliseconds budget)
        : m_thread([this, &engine, budget] {
              // The predicate makes lost or spurious wake-ups harmless: if the destructor has set
              // m_finished before this thread starts to wait, wait_for returns true at once and
              // nothing is interrupted.
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, budget, [this] { return m_finished; }))
              {
                  // Set before the interrupt, so that when the engine returns because of it,
                  // fired() already reports true.
                  m_fired = true;
                  engine.setInterrupted(true);
              }
          })
    {
    }

    // Ends the wait early and joins, so a fast script does not sit out the budget and the thread
    // cannot touch the engine afterwards. The engine must therefore outlive the watchdog.
    ~ScriptWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

    ScriptWatchdog(const ScriptWatchdog&) = delete;
    ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;

    bool fired() const { return m_fired; }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    // Guarded by m_mutex; the wait's predicate reads it.
    bool m_finished = false;
    // Read by fired() without the mutex while the thread may write it, hence atomic.
    std::atomic<bool> m_fired{false};
    // Declared last because members are initialized in this order: the thread starts running in
    // the constructor and needs the mutex, the condition and both flags ready.
    std::thread m_thread;
};

// The script sees the objects but must never delete them: they belong to this function.
QJSValue wrap(QJSEngine& engine, QObject* object)
{
    // An object without a parent would otherwise pass to the engine, whose garbage collector could
    // delete what a smart pointer in runScript also deletes.
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return engine.newQObject(object);
}

QString runScript(const QString& path, const QString& fallback, bool useDataForNaming, const QString& data,
                  const QString& name, const QVariantMap& saved, const ExportNameDocumentLoader& loadDocument,
                  std::chrono::milliseconds budget)
{
    const QString source = QString::fromUtf8(readFile(path));
    QJSEngine engine;
    QJSValue loaded;
    {
        ScriptWatchdog watchdog(engine, budget);
        // Line numbering starts at 1, so the lines in error messages match those of the script
        // file.
        loaded = engine.evaluate(source, path, 1);
        // Tested before isError(), since an interrupted evaluation also yields an error value and
        // would be reported as a plain script error.
        if (watchdog.fired())
            throw Exception(
                QStringLiteral("Script '%1' did not finish loading within %2 ms").arg(path).arg(budget.count()));
    }
    if (loaded.isError())
        throw Exception(QStringLiteral("Error loading %1 at line %2:\n%3")
                            .arg(path)
                            .arg(loaded.property(QStringLiteral("lineNumber")).toInt())
                            .arg(loaded.toString()));

    // Loaded only after the script has evaluated, so a script with a syntax error costs no
    // document. It also means that the script's top-level code runs before "model" and "settings"
    // exist; only exportName can use them. Loading does not count against the budget.
    const ExportNameDocument document = loadDocument(saved);
    const auto settings = std::make_unique<Settings>();
    engine.globalObject().setProperty(QStringLiteral("model"), wrap(engine, document.model.get()));
    engine.globalObject().setProperty(QStringLiteral("settings"), wrap(engine, settings.get()));

    // Finds a function declared at the top level; one bound with let or const is not a property of
    // the global object and counts as missing.
    QJSValue function = engine.globalObject().property(QStringLiteral("exportName"));
    if (!function.isCallable())
        throw Exception(QStringLiteral("Can't find function 'exportName(params)' in %1").arg(path));

    QJSValue params = engine.newObject();
    // "name" is the proposal and "barcode" the barcode's own name; they are the same when
    // useDataForNaming is false. Keys with hyphens need brackets in the script, as in
    // params["canvas-width"].
    params.setProperty(QStringLiteral("name"), fallback);
    params.setProperty(QStringLiteral("barcode"), name);
    params.setProperty(QStringLiteral("data"), data);
    params.setProperty(QStringLiteral("use-data-for-naming"), useDataForNaming);
    params.setProperty(QStringLiteral("symbology"), document.symbology);
    params.setProperty(QStringLiteral("canvas-width"), document.canvasWidth);
    params.setProperty(QStringLiteral("canvas-height"), document.canvasHeight);
    params.setProperty(QStringLiteral("barcode-width"), document.barcodeWidth);
    params.setProperty(QStringLiteral("barcode-height"), document.barcodeHeight);

    QJSValue result;
    {
        ScriptWatchdog watchdog(engine, budget);
        result = function.call({params});
        if (watchdog.fired())
            throw Exception(QStringLiteral("Function 'exportName()' did not return within %1 ms").arg(budget.count()));
    }
    if (result.isError())
        throw Exception(QStringLiteral("Error calling 'exportName()' at line %1:\n%2")
                            .arg(result.property(QStringLiteral("lineNumber")).toInt())
                            .arg(result.toString()));
    // A result that is not a string is converted, so the number 42 gives the name "42"; an empty
    // text is refused and leads to the fallback.
    const QString exportName = result.toString();
    if (exportName.isEmpty())
        throw Exception(QStringLiteral("Function 'exportName()' returned empty string"));
    return exportName;
}

} // namespace

ExportNameDocumentLoader savedBarcodeLoader(const GeneratorsFactoryPtr& factory, const ExportNameMeasure& measure)
{
    // Captures copies of the factory pointer and the measure, so the loader stays usable after the
    // arguments of this call are gone.
    return [factory, measure](const QVariantMap& saved) {
        const std::shared_ptr<Model::Main> model = loadSavedBarcode(saved, factory);
        ExportNameDocument document;
        document.model = model;
        document.symbology =
            QString::fromStdString(BarcodesLib::GeneratorsFactory().name(model->symbology().toStdString()));
        const ExportNameSizes sizes = measure(*model, factory);
        document.canvasWidth = sizes.canvasWidth;
        document.canvasHeight = sizes.canvasHeight;
        document.barcodeWidth = sizes.barcodeWidth;
        document.barcodeHeight = sizes.barcodeHeight;
        return document;
    };
}

QString exportNameScriptPath()
{
    return QStringLiteral("%1/export.js").arg(appLocalDataPath());
}

QString processExportName(bool useDataForNaming, const QString& data, const QString& name, const QVariantMap& saved,
                          const ExportNameDocumentLoader& loadDocument, const QString& scriptPath,
                          std::chrono::milliseconds budget)
{
    // Serves twice: as the "name" the script receives and as the result whenever the script gives
    // none.
    const QString fallback = useDataForNaming ? data : name;
    if (!QFileInfo::exists(scriptPath))
        return fallback;
    spdlog::info("Found file '{}' - exported file name will be processed with it", scriptPath);
    try
    {
        return runScript(scriptPath, fallback, useDataForNaming, data, name, saved, loadDocument, budget);
    }
    catch (const std::exception& e)
    {
        spdlog::error("Error while processing exported name with js:\n{}", e.what());
        return fallback;
    }
}

QString processExportName(bool useDataForNaming, const QString& data, const QString& name, const QVariantMap& saved,
                          const GeneratorsFactoryPtr& factory)
{
    // Adapts the rendering's sizes to ExportNameSizes, the form that savedBarcodeLoader expects.
    const auto measure = [](const Model::Main& document, const GeneratorsFactoryPtr& generators) {
        const Rendering::BarcodeSizes sizes = Rendering::barcodeSizes(document, generators);
        return ExportNameSizes{sizes.total.width(), sizes.total.height(), sizes.barcode.width(),
                               sizes.barcode.height()};
    };
    return processExportName(useDataForNaming, data, name, saved, savedBarcodeLoader(factory, measure),
                             exportNameScriptPath());
}

} // namespace Batch
