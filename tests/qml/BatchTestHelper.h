// What the batch wizard's QML tests need from the native side: real processors over default barcodes, the export
// formats and a scratch folder for data files.
#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <QVariantList>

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

private:
    QTemporaryDir m_folder;
};

/// Registers the singleton; called by the QML test runner before any test file loads.
void registerBatchTestHelper();
