// The capability table of the generator bridge: which element stands for which generator capability, and how
// values travel between them.
#pragma once

#include "barcodeslib/IGenerator.h"

namespace Model
{
class Main;
}

/// Configures `generator` from the model's elements, one capability after the other in the order generators rely
/// on; capabilities without an element in the model are skipped. Creates no element.
void writeCapabilities(Model::Main& model, BarcodesLib::IGenerator* generator);

/// Creates the setting elements of the generator's capabilities (sizes, fonts, switches, option lists) that the
/// model lacks and assigns the generator's values directly, without undo steps.
void readCapabilitySettings(Model::Main& model, BarcodesLib::IGenerator* generator);

/// Reads the data-carrying values (records, GS1 items, texts, ISBN, number system) into the model, creating
/// missing elements; equal values change nothing, others are assigned (`direct`) or pushed as undo commands.
void readCapabilityValues(Model::Main& model, BarcodesLib::IGenerator* generator, bool direct);
