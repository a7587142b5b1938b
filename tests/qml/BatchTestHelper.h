// What the batch wizard's QML tests need from the native side: real processors over default barcodes, the export
// formats, a scratch folder for data files, the log's lines and the end of every run.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <memory>

/// The QML singleton "BatchTest" of the module "TessaraTest" 1.0.
class BatchTestHelper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList exportFilters READ exportFilters CONSTANT)
    Q_PROPERTY(QString folder READ folder CONSTANT)

public:
    explicit BatchTestHelper(QObject* parent = nullptr);

    /// The export formats as the main window hands them to QML, each [label, suffix].
    QVariantList exportFilters() const;
    /// A scratch folder, removed with the helper.
    QString folder() const;

    /// A BatchProcessor over a default barcode of the symbology, owned by the script engine, as the editor makes
    /// it for the wizard.
    Q_INVOKABLE QObject* makeProcessor(const QString& symbology);
    /// Writes the UTF-8 text to the file (made with its folders) and returns its path.
    Q_INVOKABLE QString writeText(const QString& name, const QString& text);
    /// The sizes of the files in the folder, in name order.
    Q_INVOKABLE QVariantList fileSizes(const QString& folder) const;
    /// From now on the default logger's lines ("level text") are also kept, those of worker threads too.
    Q_INVOKABLE void captureLog();
    /// The lines kept since captureLog().
    Q_INVOKABLE QStringList logLines() const;
    /// Ends every batch run of the process and waits for its worker, as the program does when it quits.
    Q_INVOKABLE void endRuns();

private:
    class LogSink;

    QTemporaryDir m_folder;
    std::shared_ptr<LogSink> m_log;
};

/// Registers the singleton; called by the QML test runner before any test file loads.
void registerBatchTestHelper();
