// The layout chain of a barcode document: symbol, free texts, margins, border, crop marks, canvas and background.
#pragma once

#include "barcodeslib/layout/Adapters.h"
#include "barcodeslib/layout/TextAdapter.h"
#include "model/GeneratorBridge.h"

#include <memory>

namespace Model
{
class Main;
}

namespace Rendering
{

/// The chain of the document's generator (configured from its elements) wrapped, innermost first, in a text node
/// (only when there are text blocks), margins, border, crop marks, canvas (with the border inside the canvas edge
/// when it follows the canvas) and the background. Lengths in millimetres. Reads the document only; throws
/// FactoryException for a symbology the factory does not know.
std::shared_ptr<BarcodesLib::IRenderable> buildRenderTree(const Model::Main& model,
                                                          const GeneratorsFactoryPtr& factory);

/// Sets the text variables the generator offers: {data} and {main} (the printed main text, ISBN digits or GS1
/// element string), {addon}, and for ISBN also {isbn} (hyphenated) and {price}. Later capabilities replace
/// earlier values of the same name.
void setGeneratorVariables(BarcodesLib::TextAdapter& texts, const std::shared_ptr<BarcodesLib::IGenerator>& generator);

} // namespace Rendering
