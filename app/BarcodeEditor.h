// The editing of one saved barcode from opening to closing: preview, sizes, check, save, export, copy, drag, print,
// undo grouping and the hand-over to the batch wizard.
#pragma once

#include "batch/BatchProcessor.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"

#include <QImage>
#include <QJSValue>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVariantMap>
#include <memory>

class Application;
class UiController;

/// Made by the UI controller for one editor page and owned by the QML engine. GUI thread; previews are rendered on
/// a pool of one thread of its own, on snapshot copies of the barcode, in the order they were asked for.
class BarcodeEditor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QImage preview READ preview NOTIFY previewChanged)
    Q_PROPERTY(QSizeF previewSize READ previewSize NOTIFY previewChanged)
    Q_PROPERTY(QSizeF barcodeSize READ barcodeSize NOTIFY previewChanged)
    Q_PROPERTY(QStringList fonts READ fonts CONSTANT)
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)
    Q_PROPERTY(QString encodedText READ encodedText NOTIFY encodedTextChanged)
    Q_PROPERTY(Model::Main* model READ model CONSTANT)

public:
    /// The editor of the barcode file at `path`; nothing is read before load(). Neither pointer is owned; the
    /// controller (may be null) shows the editor's banners.
    BarcodeEditor(Application* application, UiController* controller, const QString& path);
    /// The same without an application object: the generator factory is given directly.
    BarcodeEditor(GeneratorsFactoryPtr factory, UiController* controller, const QString& path);
    /// Waits for running previews, then saves pending changes (a failure is logged).
    ~BarcodeEditor() override;

    BarcodeEditor(const BarcodeEditor&) = delete;
    BarcodeEditor& operator=(const BarcodeEditor&) = delete;

    /// Reads the file into the model, notes whether it is locked and renders the first preview. Throws Exception
    /// for an unreadable file or a barcode that names no symbology the factory knows.
    void load();

    /// The complete base name of the file.
    QString name() const;
    /// The display name of the barcode's symbology; "" before load().
    QString symbologyName() const;
    /// True when changes are waiting to be saved.
    bool isModified() const;
    const QString& path() const { return m_path; }

    /// Writes pending changes to the file. True when the barcode is saved or has nothing to save, and for a locked
    /// barcode, whose changes are never written (logged). False when writing failed: the reason is logged and put
    /// into `error`, and the changes stay pending. Never throws.
    bool saveChanges(QString* error = nullptr);

    /// The batch wizard's parameters kept with the barcode ("batch-settings").
    QVariantMap batchSettings() const;
    /// Stores the wizard's parameters with the barcode as an undo step.
    void setBatchSettings(const QVariantMap& settings);
    /// The barcode's saved map; empty before load().
    QVariantMap savedMap() const;

    /// Exports the barcode into `<data folder>/<folderWord>/<yyyy-MM-dd>/` under a name not yet taken there, in the
    /// format of the suffix `format`; returns the path, or "" without a model. Throws on failure.
    QString exportToTemporaryFile(const QString& format, const QString& folderWord, bool useDataForName) const;
    /// The name proposed for exports, without suffix: the barcode's data as the symbology prints it (useData) or
    /// the file's base name, passed through the naming script and made safe as a file name.
    QString exportFileName(bool useDataForName) const;

    QImage preview() const { return m_preview; }
    /// The whole picture's size in millimetres; invalid before the first refresh.
    QSizeF previewSize() const { return m_previewSize; }
    /// The symbol's own size in millimetres; invalid before the first refresh.
    QSizeF barcodeSize() const { return m_barcodeSize; }
    /// Installed font families and the families the barcode uses, sorted, computed once.
    QStringList fonts();
    bool locked() const { return m_locked; }
    /// The data text as the symbol encodes it (for a Wi-Fi, payment or contact card QR Code the text built from its
    /// fields); "" before load() and for a symbology without text. Follows every change.
    QString encodedText() const { return m_encodedText; }
    Model::Main* model() const { return m_model.get(); }

signals:
    /// A preview is ready; emitted on the render thread.
    void previewRendered(QImage image);
    void modified();
    void previewChanged();
    void lockedChanged();
    void encodedTextChanged();
    /// A short notice for the banner area; relayed to the controller's showBanner.
    void bannerRequested(QString message);

public:
    /// Runs `func` (a script function without arguments) with every change it makes grouped as one undo step
    /// named `title`, which causes one refresh. Script errors of `func` do not keep the step open.
    Q_INVOKABLE void transaction(QString title, QJSValue func);
    /// For scripts: saveChanges, and a failure is also raised as a script error with the reason in the calling
    /// engine, so that the page can say "Error saving barcode" and stay open. C++ code calls saveChanges, as a
    /// script error raised outside a script call would stay pending in the engine.
    Q_INVOKABLE bool save();
    /// Exports to `path` in the format of its suffix, keeps the path as "last-export-path" (an undo step) and shows
    /// the banner "Barcode exported to '<file name>'". A failure is logged and raised as a script error.
    Q_INVOKABLE void exportBarcode(QString path);
    /// Shows the print dialog and prints on acceptance; with no printer installed shows "No printers found".
    Q_INVOKABLE void printBarcode();
    /// Puts the barcode on the clipboard as a file (and, by the settings, as a raster image).
    Q_INVOKABLE void copyBarcode();
    /// Repairs the data where the symbology allows it, as one undo step.
    Q_INVOKABLE void fix();
    /// Where the export dialog starts: the last export path, or a fresh name in its folder or on the desktop.
    Q_INVOKABLE QString suggestedExportPath();
    /// A batch processor over a copy of the barcode as it is now, owned by the script engine; the wizard's
    /// parameter changes are stored with the barcode. While a run of the last processor made for this barcode goes
    /// on (its wizard closed), that processor is given instead, so that the wizard shows the run.
    Q_INVOKABLE BatchProcessor* makeBatchProcessor();
    /// The styles of a font family.
    Q_INVOKABLE QStringList fontStyles(QString family);
    /// The installed family that texts of `family` are drawn in: the family itself when installed, else the one the
    /// font matching puts in its place.
    Q_INVOKABLE QString fontFamilyUsed(QString family);
    /// The drag data: {"text/uri-list": "<file URL>\r\n"} of a file exported for dragging; empty on failure.
    Q_INVOKABLE QVariantMap createMimeData();

public slots:
    /// Renders a new preview, re-checks the data and measures the sizes; runs on every change of the undo stack.
    void refresh();

private slots:
    void onPreviewRendered(QImage image);

private:
    void schedulePreview();
    /// Saves pending changes; throws on a failed write. False when nothing was written because the file is locked.
    bool writeModel();
    void setProblem(const ProblemInfo& problem);
    void throwScriptError(const QString& message);

    Application* m_application = nullptr;
    UiController* m_controller = nullptr;
    GeneratorsFactoryPtr m_factory;
    QString m_path;
    QImage m_preview;
    std::shared_ptr<Model::Main> m_model;
    QSizeF m_previewSize{-1, -1};
    QSizeF m_barcodeSize{-1, -1};
    bool m_locked = false;
    QString m_encodedText;
    QThreadPool m_renderPool;
    QStringList m_fonts;
};
