// The export naming script: "export.js" in the application's data folder turns proposed export names into final ones.
#pragma once

#include "model/GeneratorBridge.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <memory>

namespace Batch
{

/// How long one evaluation of the script, and one call of its exportName, may run before it is interrupted and
/// counts as failed.
constexpr std::chrono::milliseconds EXPORT_NAME_SCRIPT_BUDGET{2000};

/// What the script sees of the barcode: the document as the global "model", and the facts of its argument.
struct ExportNameDocument
{
    std::shared_ptr<QObject> model;
    QString symbology;
    double canvasWidth = 0;
    double canvasHeight = 0;
    double barcodeWidth = 0;
    double barcodeHeight = 0;
};

/// Builds the document of a saved barcode map and measures it; throws std::exception when the map does not load.
using ExportNameDocumentLoader = std::function<ExportNameDocument(const QVariantMap& saved)>;

/// A document's total size and the size of its barcode, in millimetres.
struct ExportNameSizes
{
    double canvasWidth = 0;
    double canvasHeight = 0;
    double barcodeWidth = 0;
    double barcodeHeight = 0;
};

/// Measures a document with the generators of the factory (the rendering's size entry point).
using ExportNameMeasure =
    std::function<ExportNameSizes(const Model::Main& document, const GeneratorsFactoryPtr& factory)>;

/// The loader of the application: the document from loadSavedBarcode(saved, factory), the display name of its
/// symbology from a factory made for the purpose, and its sizes from measure.
ExportNameDocumentLoader savedBarcodeLoader(const GeneratorsFactoryPtr& factory, const ExportNameMeasure& measure);

/// "%1/export.js" in the application's data folder.
QString exportNameScriptPath();

/// The proposed name (data when useDataForNaming, else name) passed through exportName(params) of the script at
/// scriptPath, or the proposed name itself when there is no script or anything about it fails (logged). Every call
/// reads the script again and uses an engine of its own; the script's evaluation and the call each get budget,
/// after which the engine is interrupted. Safe on any thread.
QString processExportName(bool useDataForNaming, const QString& data, const QString& name, const QVariantMap& saved,
                          const ExportNameDocumentLoader& loadDocument, const QString& scriptPath,
                          std::chrono::milliseconds budget = EXPORT_NAME_SCRIPT_BUDGET);

/// The application's form: the script "export.js" of the application's data folder, documents loaded with the
/// factory and measured with the rendering's barcode sizes. Without a script only the file's absence is checked.
QString processExportName(bool useDataForNaming, const QString& data, const QString& name, const QVariantMap& saved,
                          const GeneratorsFactoryPtr& factory);

} // namespace Batch
