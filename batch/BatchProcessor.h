// The engine behind the batch wizard: loads the wizard's data, runs one batch on a worker thread and hands its
// progress to a script callback on the GUI thread.
#pragma once

#include "batch/BatchSourceGrid.h"
#include "model/GeneratorBridge.h"

#include <QFuture>
#include <QJSValue>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <atomic>
#include <memory>

/// Made by the barcode editor for a wizard page and owned by the QML engine; while a run that its page left goes on,
/// it holds itself, and a wizard opened again for the barcode follows the run. Everything but the worker runs on the
/// GUI thread. The worker shares with the processor only a run state (cancel flag, result lines, exported path and
/// the progress hand-over), so that the processor may be destroyed at any moment, also from inside its own progress
/// callback: the destructor releases a waiting hand-over and lets the run go on, which then reports to the log.
class BatchProcessor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList supportedExtensions READ supportedExtensions CONSTANT)
    Q_PROPERTY(QSizeF barcodeSize READ barcodeSize CONSTANT)
    Q_PROPERTY(QVariantMap settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(QStringList messages READ messages NOTIFY messagesChanged)
    Q_PROPERTY(QString exportedPath READ exportedPath NOTIFY exportedPathChanged)
    Q_PROPERTY(bool running READ runGoing NOTIFY runningChanged)

public:
    /// `saved` is the template barcode's saved map (copied), `name` its name. Measures the template once; a
    /// template that cannot be measured is logged and leaves barcodeSize invalid, so that every run fails.
    BatchProcessor(GeneratorsFactoryPtr factory, const QVariantMap& saved, const QString& name);
    /// Does not stop a running batch: the run that the wizard left going finishes, its files whole, and its result
    /// lines go to the log (as after leave()). Releases the worker from a pending hand-over and does not wait. GUI
    /// thread.
    ~BatchProcessor() override;

    BatchProcessor(const BatchProcessor&) = delete;
    BatchProcessor& operator=(const BatchProcessor&) = delete;

    /// Always "txt", "csv", "tsv", "xlsx".
    QStringList supportedExtensions() const;
    /// The template's total size in millimetres; invalid (-1 x -1) when it could not be measured.
    QSizeF barcodeSize() const { return m_barcodeSize; }
    QVariantMap settings() const { return m_settings; }
    /// Stores the batch parameter map; a "barcodes" value given as text is read as delimited data into a table
    /// first. Emits settingsChanged only when the stored map changes.
    void setSettings(const QVariantMap& settings);
    /// Every result line of the runs so far, in order. Safe while a run is under way.
    QStringList messages() const;
    /// Where the last finished run put its output: the folder of separate files, or the PDF written.
    QString exportedPath() const;
    /// True from the start of a run until its end has reached the GUI thread: a wizard opened while it is true shows
    /// the run (follow) instead of starting one.
    bool runGoing() const { return m_runGoing; }

    /// The map as stored: a "barcodes" text becomes a table (null when nothing is read); any other map is kept.
    static QVariantMap normalizeSettings(const QVariantMap& settings);

signals:
    void settingsChanged(QVariantMap settings);
    void messagesChanged();
    void exportedPathChanged();
    void runningChanged();
    /// A run that no page followed any more has ended: a short notice with the run's summary for the banner area.
    void bannerRequested(QString message);

public:
    /// Starts a run with the batch parameter map on the global thread pool; ignored while a run is under way.
    /// `callback` is a script function (progress 0..1, done, status) called on the GUI thread at every progress
    /// report; the worker waits until it has run. The result lines are read from `messages` at the end.
    Q_INVOKABLE void run(QVariantMap params, QJSValue callback);
    /// Asks the run to stop before its next row (the rows in hand are finished, their lines kept); does not wait. A
    /// stopped processor stays cancelled.
    Q_INVOKABLE void stop();
    /// The wizard closed while the run goes on: the run finishes without handing its progress to the script any
    /// more, and every result line of it, from the first, goes to the log. When `callback` is given and is not the
    /// function the run reports to now, nothing changes: a page that followed the run before another took it over
    /// is going away. A processor owned by the script engine keeps itself alive until the run ends, so that a
    /// wizard opened again can follow the run; it then announces the run's end (bannerRequested) and is deleted.
    Q_INVOKABLE void leave(QJSValue callback = QJSValue());
    /// A wizard opened again follows the run under way: `callback` takes its reports from now on, as run's callback
    /// does, and is called at once with the progress and status so far (or with done, when the run has made its
    /// last report). Does nothing without a run.
    Q_INVOKABLE void follow(QJSValue callback);
    /// A grid for the wizard's table (owned by the script engine), or null when the table has no rows.
    Q_INVOKABLE Batch::BatchSourceGrid* makeGridData(QVariant grid, bool firstRowIsHeader);
    /// The clipboard's data files or text as a table (a list of rows of cell texts). On failure raises a script
    /// error in the calling engine and returns an invalid value.
    Q_INVOKABLE QVariant paste();
    /// The table of a local data file given as a URL; other URLs raise a script error.
    Q_INVOKABLE QVariant loadUrl(QUrl url);
    /// The table of a data file; a failure raises "Unable to load file '<path>': <reason>".
    Q_INVOKABLE QVariant loadPath(QString path);
    /// Why the sheets of a parameter map cannot be made, or "" when they can: a sheet side outside what a PDF page
    /// may have, or more columns or rows of the template's size than lie on the sheet at its margins and gaps. The
    /// values are read as a run reads them (defaults and limits of the parameter map), so that a form that shows
    /// this as its error line refuses exactly the layouts a run would refuse before its first row.
    Q_INVOKABLE QString sheetOverflowMessage(QVariantMap params) const;
    /// The URL of a local path (QUrl::fromLocalFile: "#", "%" and blanks stay part of the name); empty for "".
    Q_INVOKABLE QUrl fileUrl(QString path) const;

    /// True while a worker runs.
    bool isRunning() const;

    /// Ends every run of the process and waits for its worker: each is cancelled (the rows in hand are finished,
    /// their files whole) and its remaining result lines go to the log. The program calls this when it quits, as no
    /// run may outlive the application's services. GUI thread.
    static void endRuns();

private:
    struct RunState;
    class Run;

    /// Raises a script error in the engine this object belongs to (none: logged only).
    void throwScriptError(const QString& message);
    /// Reads the rows of a local file; throws Exception "Nothing was imported" for a file without a table.
    static QVariant readTable(const QString& path);
    /// The run's last report has reached the GUI thread.
    void onRunEnded();

    GeneratorsFactoryPtr m_factory;
    QVariantMap m_savedMap;
    QString m_barcodeName;
    QSizeF m_barcodeSize{-1, -1};
    QVariantMap m_settings;
    std::shared_ptr<RunState> m_state;
    /// The script callback of the run; used on the GUI thread only.
    QJSValue m_callback;
    QFuture<void> m_worker;
    bool m_runGoing = false;
    /// The processor holds itself for a run left going (the script engine may have let go of it).
    bool m_keptForTheRun = false;
};
