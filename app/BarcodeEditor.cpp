/*
 * Ties one barcode file to its model and keeps what is derived from that model current. load reads
 * the file and connects the undo stack to refresh, so a change of the stack's index renders a new
 * preview, checks the data and measures the sizes. Rendering works on a snapshot in m_renderPool,
 * and the image comes back to the GUI thread through the queued previewRendered signal. Exports,
 * copies, drags and batch processors take the model as it stands, saved or not, while the undo
 * stack's clean state decides whether the file is written. Until load has run there is no model to
 * act on.
 */
#include "app/BarcodeEditor.h"

#include "app/Application.h"
#include "app/UiController.h"
#include "batch/BatchParameters.h"
#include "batch/ExportNameScript.h"
#include "common/Exception.h"
#include "common/FileUtils.h"
#include "common/QStringFormatter.h"
#include "common/Settings.h"
#include "model/DataRecord.h"
#include "model/SavedBarcode.h"
#include "model/UndoMacro.h"
#include "model/elements/HumanReadableText.h"
#include "model/elements/TextBlocks.h"
#include "platform/Platform.h"
#include "rendering/Export.h"
#include "rendering/TextLayout.h"

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>
#include <QJSEngine>
#include <QMimeData>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QQmlEngine>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <spdlog/spdlog.h>

namespace
{

/// The processor of the last wizard opened for each barcode, by the barcode's absolute path. While its run goes
/// on, the wizard opened again for that barcode shows the run. GUI thread only.
QHash<QString, QPointer<BatchProcessor>>& batchProcessors()
{
    // Entries stay for the whole run. A QPointer turns null when its processor is deleted, so an
    // old entry reads as "no processor" and not as a dangling pointer.
    static QHash<QString, QPointer<BatchProcessor>> processors;
    return processors;
}

// Previews are rendered at this resolution and at most this many pixels on the longer side; the clipboard's raster
// image at the barcode's own resolution and at most the larger bound.
constexpr double PREVIEW_DPI = 1200.0;
// At 1200 dpi this is about 43 mm (2048 / 1200 * 25.4), so for a longer picture this bound decides
// the pixel count, not the resolution.
constexpr int PREVIEW_MAX_PIXELS = 2048;
constexpr int CLIPBOARD_MAX_PIXELS = 4096;

// A key in the barcode's own metadata, not in the application settings: each barcode remembers its
// own export path.
const QString LAST_EXPORT_PATH = QStringLiteral("last-export-path");
const QString URI_LIST_MIME = QStringLiteral("text/uri-list");

// A preference of the editor with the default it is read with.
struct Preference
{
    const char* key;
    // A QVariant, as the table below holds both switches (bool) and format names (string).
    QVariant defaultValue;
};

const Preference EXPORT_USE_DATA{"Export/UseDataForName", true};
const Preference EXPORT_REMEMBER_LAST{"Export/RememberLastUsedName", false};
const Preference EXPORT_TYPE{"Export/ExportType", QStringLiteral("EPS")};
const Preference COPY_TYPE{"CopyToClipboard/ExportType", QStringLiteral("PNG")};
const Preference COPY_USE_DATA{"CopyToClipboard/UseDataForName", true};
const Preference COPY_RASTER{"CopyToClipboard/AlsoCopyRaster", true};
const Preference DRAG_TYPE{"DragAndDrop/ExportType", QStringLiteral("EPS")};
const Preference DRAG_USE_DATA{"DragAndDrop/UseDataForName", true};

// Read at the moment of use and not kept in the editor, so an open editor needs no notice of a
// changed preference.
QVariant preference(const Preference& p)
{
    return Settings().get(QString::fromLatin1(p.key), p.defaultValue);
}

// The printer whose dialog choices carry over from one print to the next, once a print was accepted.
std::unique_ptr<QPrinter>& sharedPrinter()
{
    // Empty until printBarcode moves the first accepted printer in.
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

// Decodes the text as UTF-8, whatever the system's local 8-bit encoding is.
QString exceptionText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

// A null application gives an empty factory, which load() refuses with an exception. m_application
// is set in the body because a delegating constructor can initialise no members itself.
BarcodeEditor::BarcodeEditor(Application* application, UiController* controller, const QString& path)
    : BarcodeEditor(application ? application->generatorsFactory() : GeneratorsFactoryPtr(), controller, path)
{
    m_application = application;
}

BarcodeEditor::BarcodeEditor(GeneratorsFactoryPtr factory, UiController* controller, const QString& path)
    : m_controller(controller), m_factory(std::move(factory)), m_path(path)
{
    // One thread makes the jobs finish in the order they were queued, so an older preview cannot
    // replace a newer one.
    m_renderPool.setMaxThreadCount(1);
    // The signal is emitted on the render thread. The queued connection moves the slot to this
    // object's thread, so m_preview is touched there alone and needs no lock.
    connect(this, &BarcodeEditor::previewRendered, this, &BarcodeEditor::onPreviewRendered, Qt::QueuedConnection);
    if (m_controller)
        connect(this, &BarcodeEditor::bannerRequested, m_controller, &UiController::showBanner);
}

BarcodeEditor::~BarcodeEditor()
{
    // With refresh cut off, no later change of the undo stack can queue another render job.
    if (m_model)
        disconnect(m_model->undo(), &QUndoStack::indexChanged, this, &BarcodeEditor::refresh);
    // Jobs use `this` to emit their result and to log, so they must end before the members are
    // destroyed.
    m_renderPool.waitForDone();
    saveChanges();
}

void BarcodeEditor::load()
{
    if (!m_factory)
        throw Exception(QStringLiteral("No barcode generators are available"));
    // When reading or parsing throws, m_model is left as it was: null on a first load, which the
    // other methods check for.
    m_model = loadSavedBarcode(mapFromJson(readFile(m_path)), m_factory);
    // Decided once, at loading. A file that the system does not let us write counts as locked too.
    m_locked = isFileLocked(m_path) || !QFileInfo(m_path).isWritable();
    emit lockedChanged();
    // Connected only after the model is complete, so building it causes no refresh; the call below
    // does the first one.
    connect(m_model->undo(), &QUndoStack::indexChanged, this, &BarcodeEditor::refresh);
    refresh();
}

QString BarcodeEditor::name() const
{
    // Only the last suffix is dropped: "label.v2.json" gives "label.v2".
    return QFileInfo(m_path).completeBaseName();
}

QString BarcodeEditor::symbologyName() const
{
    if (!m_model || !m_factory)
        return QString();
    return QString::fromStdString(m_factory->name(m_model->symbology().toStdString()));
}

bool BarcodeEditor::isModified() const
{
    // Clean means the stack stands at the index of the last save. Saved at index 3, a change leads
    // to 4 and counts as modified; undoing it leads back to 3 and counts as saved again.
    return m_model && !m_model->undo()->isClean();
}

QVariantMap BarcodeEditor::batchSettings() const
{
    return m_model ? m_model->metadata(Batch::BATCH_SETTINGS_METADATA).toMap() : QVariantMap();
}

void BarcodeEditor::setBatchSettings(const QVariantMap& settings)
{
    if (m_model)
        m_model->setMetadata(Batch::BATCH_SETTINGS_METADATA, settings);
}

QVariantMap BarcodeEditor::savedMap() const
{
    return m_model ? m_model->save() : QVariantMap();
}

void BarcodeEditor::refresh()
{
    if (!m_model)
        return;
    schedulePreview();
    setProblem(checkNeedsFixing(*m_model, m_factory));
    // Compared with the kept text first, so that changes which leave the encoded data alone do not
    // notify QML.
    const QString encoded = fixedMainText(*m_model, m_factory);
    if (encoded != m_encodedText)
    {
        m_encodedText = encoded;
        emit encodedTextChanged();
    }
    try
    {
        // Both sizes use previewChanged as their notify signal. The queued onPreviewRendered
        // cannot run before refresh returns to the event loop, so QML reads the new sizes along
        // with the image.
        const Rendering::BarcodeSizes sizes = Rendering::barcodeSizes(*m_model, m_factory);
        m_barcodeSize = sizes.barcode;
        m_previewSize = sizes.total;
    }
    catch (const std::exception& e)
    {
        // A refresh runs from a signal: the old sizes stay and the preview shows what can be drawn.
        spdlog::error("Error measuring barcode '{}': {}", m_path, e.what());
    }
    // Also emitted by the refresh that load() makes, when nothing has changed yet; isModified()
    // tells whether there is something to save.
    emit modified();
}

void BarcodeEditor::schedulePreview()
{
    // The snapshot is built on the render thread from the saved map, so that the edited model never leaves this
    // thread and the snapshot lives and dies on the thread that uses it.
    QVariantMap saved = m_model->save();
    // The job holds its own reference, which keeps the factory alive while it renders.
    GeneratorsFactoryPtr factory = m_factory;
    QtConcurrent::run(&m_renderPool, [this, saved = std::move(saved), factory]() {
        try
        {
            const std::shared_ptr<Model::Main> snapshot = loadSavedBarcode(saved, factory);
            // Changes the snapshot only; the edited barcode keeps its own resolution.
            if (snapshot->dpi() != PREVIEW_DPI)
                snapshot->set_dpi(PREVIEW_DPI, true);
            emit previewRendered(Rendering::renderPreview(*snapshot, PREVIEW_MAX_PIXELS, factory));
        }
        catch (const std::exception& e)
        {
            // An exception must not leave the pool's thread. Nothing is emitted then, so the
            // previous preview stays on show.
            spdlog::warn("Error rendering preview of barcode '{}': {}", m_path, e.what());
        }
    });
}

void BarcodeEditor::onPreviewRendered(QImage image)
{
    m_preview = std::move(image);
    emit previewChanged();
}

// Writes only values that differ, so a check with an unchanged outcome leaves the model alone. It
// does not test m_model itself: refresh and fix do so before they call it.
void BarcodeEditor::setProblem(const ProblemInfo& problem)
{
    if (m_model->needsFixing() != problem.hasProblem)
        m_model->set_needsFixing(problem.hasProblem, true);
    if (m_model->problem() != problem.message)
        m_model->set_problem(problem.message, true);
}

void BarcodeEditor::fix()
{
    if (!m_model || !m_model->supportsFixing())
        return;
    // The ProblemInfo that fixModel returns is stored in the same way as the result of a check in
    // refresh.
    setProblem(fixModel(*m_model, m_factory));
}

bool BarcodeEditor::writeModel()
{
    // Nothing to save counts as success, and the file keeps its contents and modification time.
    if (!m_model || m_model->undo()->isClean())
        return true;
    if (m_locked)
    {
        spdlog::info("Barcode {} is locked, changes are not saved.", m_path);
        return false;
    }
    spdlog::info("Saving currently edited barcode to {}", m_path);
    writeFile(m_path, mapToJson(m_model->save()));
    // Only reached when the write succeeded. If writeFile throws, the stack stays not clean and
    // the next save tries again.
    m_model->undo()->setClean();
    return true;
}

bool BarcodeEditor::saveChanges(QString* error)
{
    try
    {
        // The result is dropped on purpose of the contract: a locked barcode returns false here,
        // yet is no failure for the caller. Only an exception is one.
        writeModel();
        return true;
    }
    catch (const std::exception& e)
    {
        spdlog::error("Error saving barcode to '{}': {}", m_path, e.what());
        if (error)
            *error = exceptionText(e);
        return false;
    }
}

bool BarcodeEditor::save()
{
    QString error;
    if (saveChanges(&error))
        return true;
    // The script sees the raised error in place of the return value.
    throwScriptError(error);
    return false;
}

void BarcodeEditor::exportBarcode(QString path)
{
    try
    {
        if (!m_model)
            throw Exception(QStringLiteral("No barcode is loaded"));
        // The suffix of the chosen path selects the format: "label.pdf" is exported as "pdf".
        writeFile(path, Rendering::exportBarcode(*m_model, m_factory, QFileInfo(path).suffix()));
        // Set after the write, so a failed export never becomes the remembered path.
        m_model->setMetadata(LAST_EXPORT_PATH, path);
        emit bannerRequested(QStringLiteral("Barcode exported to '%1'").arg(QFileInfo(path).fileName()));
    }
    catch (const std::exception& e)
    {
        spdlog::error("Error exporting barcode to '{}': {}", path, e.what());
        throwScriptError(exceptionText(e));
    }
}

QString BarcodeEditor::suggestedExportPath()
{
    const bool useData = preference(EXPORT_USE_DATA).toBool();
    const bool rememberLast = preference(EXPORT_REMEMBER_LAST).toBool();
    const QString lastPath = m_model ? m_model->metadata(LAST_EXPORT_PATH).toString() : QString();
    if (!lastPath.isEmpty() && rememberLast)
        return lastPath;
    // With "/out/a.png" as the last path, remembering off, the type "EPS" and the export name "b",
    // the folder is "/out" and the result "/out/b.eps". Without a last path the desktop takes the
    // place of "/out".
    const QString folder = lastPath.isEmpty() ? desktopPath() : QFileInfo(lastPath).absolutePath();
    const QString suffix = preference(EXPORT_TYPE).toString().toLower();
    return QDir::toNativeSeparators(QDir(folder).filePath(exportFileName(useData) + QLatin1Char('.') + suffix));
}

QString BarcodeEditor::exportFileName(bool useDataForName) const
{
    const QString baseName = name();
    if (!m_model)
        return sanitizeFileName(baseName);
    // The file's base name is handed in as well. The record below is consulted only when this
    // gives an empty text.
    QString dataName = fixedDataName(*m_model, m_factory, baseName);
    if (dataName.isEmpty())
    {
        // A Wi-Fi network's stored text holds its password, so it never stands in for the name.
        const DataRecord data = m_model->wifi() ? DataRecord() : DataRecord::fromModel(*m_model);
        dataName = DataRecord::toString(data, QStringLiteral("Untitled"));
    }
    // The naming script may return characters that a file name cannot hold, so its result is
    // sanitized last.
    return sanitizeFileName(Batch::processExportName(useDataForName, dataName, baseName, m_model->save(), m_factory));
}

QString BarcodeEditor::exportToTemporaryFile(const QString& format, const QString& folderWord,
                                             bool useDataForName) const
{
    // The empty path is not an error here; copyBarcode and createMimeData turn it into one.
    if (!m_model)
        return QString();
    // For the word "Clipboard" on 9 March 2025 the folder ends in "Clipboard/2025-03-09". mkpath
    // also succeeds when it already exists.
    const QString directory =
        QStringLiteral("%1/%2/%3")
            .arg(appLocalDataPath(), folderWord, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    if (!QDir().mkpath(directory))
        throw Exception(QStringLiteral("Can't create directory '%1'").arg(QDir::toNativeSeparators(directory)));
    const QString suffix = format.toLower();
    // Rendered before a name is taken, so a failed export leaves no empty file behind.
    const QByteArray bytes = Rendering::exportBarcode(*m_model, m_factory, suffix);
    // The complete file takes a free name in one step, so that two copies made at once never share a file.
    return writeFileUnderFreeName(directory, exportFileName(useDataForName), suffix, bytes);
}

void BarcodeEditor::copyBarcode()
{
    try
    {
        const QString file = exportToTemporaryFile(preference(COPY_TYPE).toString(), QStringLiteral("Clipboard"),
                                                   preference(COPY_USE_DATA).toBool());
        if (file.isEmpty())
            throw Exception(QStringLiteral("No barcode is loaded"));
        auto mime = std::make_unique<QMimeData>();
        mime->setUrls({QUrl::fromLocalFile(file)});
        // The image travels beside the file URL in the same mime data, and the receiving program
        // picks the form it can paste.
        if (preference(COPY_RASTER).toBool())
            mime->setImageData(Rendering::renderPreview(*m_model, CLIPBOARD_MAX_PIXELS, m_factory));
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard == nullptr)
            throw Exception(QStringLiteral("No clipboard is available"));
        // The clipboard takes ownership, hence release(). The null check comes before it, so on
        // that path the unique_ptr still frees the data.
        clipboard->setMimeData(mime.release());
        emit bannerRequested(QStringLiteral("Barcode copied to clipboard"));
    }
    catch (const std::exception& e)
    {
        spdlog::error("Error copying barcode '{}': {}", m_path, e.what());
    }
}

QVariantMap BarcodeEditor::createMimeData()
{
    try
    {
        const QString file = exportToTemporaryFile(preference(DRAG_TYPE).toString(), QStringLiteral("Drag-n-Drop"),
                                                   preference(DRAG_USE_DATA).toBool());
        if (file.isEmpty())
            throw Exception(QStringLiteral("No barcode is loaded"));
        // The uri-list format ends its lines with CR LF, so the single URL carries one too.
        return {{URI_LIST_MIME, QUrl::fromLocalFile(file).toString() + QStringLiteral("\r\n")}};
    }
    catch (const std::exception& e)
    {
        spdlog::error("Error creating mime data for dragging barcode '{}': {}", m_path, e.what());
        return {};
    }
}

void BarcodeEditor::printBarcode()
{
    if (!m_model)
        return;
    std::unique_ptr<QPrinter>& shared = sharedPrinter();
    // Holds a new printer until the dialog is accepted. A cancelled first dialog discards it, and
    // the next print starts afresh.
    std::unique_ptr<QPrinter> fresh;
    if (!shared)
    {
        if (QPrinterInfo::availablePrinters().isEmpty())
        {
            showError(QStringLiteral("Error"), QStringLiteral("No printers found"),
                      QStringLiteral("A printer is needed to print barcodes, but Tessara cannot find one in your "
                                     "system.\n\nTry exporting to PDF instead and print that PDF later."),
                      nullptr);
            return;
        }
        fresh = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    }
    QPrinter& printer = shared ? *shared : *fresh;
    QPrintDialog dialog(&printer, nullptr);
    dialog.setWindowTitle(QStringLiteral("Print Barcode"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!shared)
        shared = std::move(fresh);
    try
    {
        Rendering::printBarcode(*m_model, m_factory, *shared);
    }
    catch (const std::exception& e)
    {
        spdlog::error("Error printing barcode '{}': {}", m_path, e.what());
        showError(QStringLiteral("Error"), QStringLiteral("Printing failed"), exceptionText(e), nullptr);
    }
}

QStringList BarcodeEditor::fonts()
{
    // Once filled, the list is not rebuilt, so a family that the barcode takes up later is not
    // added.
    if (!m_fonts.isEmpty())
        return m_fonts;
    QStringList families = QFontDatabase().families();
    if (m_model)
    {
        // The barcode may name families that are not installed here; they are added so that the
        // list can still show them.
        if (const auto text = m_model->get_humanReadableText())
            families.append(text->fontFamily());
        for (const Model::Elements::TextBlocks::Text& block : m_model->get_texts()->texts())
            families.append(block.fontFamily);
    }
    // Drops empty names, which texts without a family would contribute.
    families.removeAll(QString());
    families.removeDuplicates();
    std::sort(families.begin(), families.end());
    m_fonts = families;
    return m_fonts;
}

QStringList BarcodeEditor::fontStyles(QString family)
{
    return QFontDatabase().styles(family);
}

QString BarcodeEditor::fontFamilyUsed(QString family)
{
    // QFontInfo reports the font that matching arrived at, while QFont would repeat the requested
    // family. Only the family is read from it.
    return QFontInfo(Rendering::makeFont(family.toStdString(), std::string(), 12.0, false)).family();
}

void BarcodeEditor::transaction(QString title, QJSValue func)
{
    if (!m_model)
        return;
    try
    {
        // Lives to the end of the try block, so the step is closed on a script error and on an
        // exception as well.
        const Model::UndoMacro macro(*m_model->undo(), title);
        const QJSValue result = func.call();
        // An error thrown by the script comes back as a value and not as a C++ exception, so it
        // needs its own test. Changes made before it stay in the step.
        if (result.isError())
            spdlog::warn("Script error in transaction '{}': {}", title, result.toString());
    }
    catch (const std::exception& e)
    {
        spdlog::error("Error while commiting transaction '{}': {}", title, e.what());
    }
}

BatchProcessor* BarcodeEditor::makeBatchProcessor()
{
    // The absolute path is the key, so another editor of the same file finds the same processor.
    QPointer<BatchProcessor>& last = batchProcessors()[QFileInfo(m_path).absoluteFilePath()];
    if (last && last->runGoing())
    {
        // Its settings are those of the run, stored with the barcode when the run started; later changes are kept
        // by this editor (the one that made the processor may be gone).
        connect(last, &BatchProcessor::settingsChanged, this, &BarcodeEditor::setBatchSettings, Qt::UniqueConnection);
        return last;
    }
    auto* processor = new BatchProcessor(m_factory, savedMap(), name());
    // Set before the connection below, so handing over the stored settings does not write them
    // back as a new undo step.
    processor->setSettings(batchSettings());
    connect(processor, &BatchProcessor::settingsChanged, this, &BarcodeEditor::setBatchSettings);
    // The end of a run left going is announced in the window, also when no editor is open any more.
    if (m_controller)
        connect(processor, &BatchProcessor::bannerRequested, m_controller, &UiController::showBanner);
    // The processor has no parent, so the script engine's garbage collector is what deletes it.
    QQmlEngine::setObjectOwnership(processor, QQmlEngine::JavaScriptOwnership);
    last = processor;
    return processor;
}

void BarcodeEditor::throwScriptError(const QString& message)
{
    // Without an engine, as for an editor used from C++ alone, nothing is raised; the callers have
    // logged the failure already.
    if (QJSEngine* engine = qjsEngine(this))
        engine->throwError(message);
}
