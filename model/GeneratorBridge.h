// The bridge between a barcode document and the generator of its symbology: defaults, configuration, check, fix.
#pragma once

#include "barcodeslib/GeneratorsFactory.h"
#include "barcodeslib/IGenerator.h"
#include "model/ProblemInfo.h"

#include <QString>
#include <QVariantMap>
#include <memory>

namespace Model
{
class Main;
class SavedBarcode;
} // namespace Model

/// The process-wide generator registry, shared read-only by every thread.
using GeneratorsFactoryPtr = std::shared_ptr<BarcodesLib::GeneratorsFactory>;

/// A new generator of the model's symbology, configured from the model's elements; an empty pointer for a
/// symbology the factory does not know. Only stores values: nothing is encoded here.
std::shared_ptr<BarcodesLib::IGenerator> makeGenerator(const Model::Main& model, const GeneratorsFactoryPtr& factory);

/// Gives a freshly constructed model the elements its generator supports, filled with the generator's defaults,
/// without undo steps. Throws FactoryException for a symbology without a generator; other exceptions pass.
void initFromGenerator(Model::Main& model, const GeneratorsFactoryPtr& factory);

/// Reads the data-carrying values of `generator` (records, GS1 items, texts, ISBN, number system) into the model,
/// creating missing elements. Equal values change nothing; otherwise `direct` assigns and signals, and without it
/// each change is an undoable command.
void copyGeneratorValues(Model::Main& model, const std::shared_ptr<BarcodesLib::IGenerator>& generator, bool direct);

/// Repairs the model through its generator's fix as one undo step named "Fixing" (none when nothing changed) and
/// returns the status afterwards. Never throws: a failure is logged and gives the neutral ProblemInfo.
ProblemInfo fixModel(Model::Main& model, const GeneratorsFactoryPtr& factory);

/// The status of the model's data without changing its values; refreshes the status column of the GS1 rows.
/// Never throws: a failure is logged and gives the neutral ProblemInfo.
ProblemInfo checkNeedsFixing(const Model::Main& model, const GeneratorsFactoryPtr& factory);

/// The data as the generator prints it: the fixed main text, the ISBN digits or the GS1 element string; "" for
/// a symbology without text and on failure (logged).
QString fixedMainText(const Model::Main& model, const GeneratorsFactoryPtr& factory);

/// The add-on as the generator prints it (EAN/UPC add-on or ISBN price add-on); "" when there is none and on
/// failure (logged).
QString fixedAddonText(const Model::Main& model, const GeneratorsFactoryPtr& factory);

/// The data a file name made from the barcode starts from: the fixed main text, followed by ";" and the fixed add-on
/// when there is one. A Wi-Fi network gives its name (SSID) instead, or `ownName` (the barcode's own name) when
/// that is blank, so that its password never ends up in a file name. "" when the symbology prints no text.
QString fixedDataName(const Model::Main& model, const GeneratorsFactoryPtr& factory, const QString& ownName);

/// A new model from a saved barcode map: its symbology's elements and defaults, then the saved values, with a clean
/// undo stack. Throws Exception "Unable to read symbology from the saved barcode" when "symbology" is empty and
/// "Unable to initialize barcode '<id>': <reason>" when the model cannot be initialised.
std::shared_ptr<Model::Main> loadSavedBarcode(const QVariantMap& saved, const GeneratorsFactoryPtr& factory);

/// The same from a saved map read before: what a batch calls for each row, on several threads at once.
std::shared_ptr<Model::Main> loadSavedBarcode(const Model::SavedBarcode& saved, const GeneratorsFactoryPtr& factory);
