/*
 * Carries values between a barcode document and a generator that the factory creates for the
 * document's symbology. To check, fix or read a document, a new generator is made, filled from the
 * document and queried, then dropped, so no generator state lasts between calls. Values flow back
 * only through copyGeneratorValues, for a new document or after a fix. Checking, fixing and
 * reading fixed texts log a std::exception and return an empty result, while initialising and
 * loading throw.
 */
#include "model/GeneratorBridge.h"

#include "barcodeslib/Capabilities.h"
#include "common/Exception.h"
#include "common/QStringFormatter.h"
#include "model/CapabilityCast.h"
#include "model/GeneratorCapabilities.h"
#include "model/Main.h"
#include "model/SavedBarcode.h"
#include "model/UndoMacro.h"
#include "model/elements/GS1.h"
#include "model/elements/WiFi.h"

#include <QUndoStack>
#include <spdlog/spdlog.h>
#include <string>

using namespace BarcodesLib;
using Model::Main;
namespace Elements = Model::Elements;

namespace
{

// The bridge's element getters create nothing when asked with `create` false, so a document only read is safe to
// reach through them.
Main& writable(const Main& model)
{
    return const_cast<Main&>(model);
}

std::shared_ptr<IGenerator> requireGenerator(const Main& model, const GeneratorsFactoryPtr& factory)
{
    // makeGenerator returns null both for a missing factory and for a symbology the factory does
    // not create; here both become one exception, which the callers' catch blocks log.
    auto generator = makeGenerator(model, factory);
    if (!generator)
    {
        throw FactoryException(model.symbology());
    }
    return generator;
}

} // namespace

std::shared_ptr<IGenerator> makeGenerator(const Main& model, const GeneratorsFactoryPtr& factory)
{
    if (!factory)
    {
        return {};
    }
    auto generator = factory->create(model.symbology().toStdString());
    if (!generator)
    {
        return {};
    }
    // The copy goes from document to generator, so a caller gets a generator that already holds
    // the document's data.
    writeCapabilities(writable(model), generator.get());
    return generator;
}

void initFromGenerator(Main& model, const GeneratorsFactoryPtr& factory)
{
    // Not makeGenerator: the document's values must not reach the generator first, since the
    // generator's own initial values are what is copied back below.
    auto generator = factory ? factory->create(model.symbology().toStdString()) : nullptr;
    if (!generator)
    {
        throw FactoryException(model.symbology());
    }
    // The flag is only ever raised here; a symbology without IFix leaves it as it was.
    if (Model::capabilityCast<IFix>(generator.get()) != nullptr && !model.supportsFixing())
    {
        model.set_supportsFixing(true, true);
    }
    readCapabilitySettings(model, generator.get());
    copyGeneratorValues(model, generator, true);
}

void copyGeneratorValues(Main& model, const std::shared_ptr<IGenerator>& generator, bool direct)
{
    readCapabilityValues(model, generator.get(), direct);
}

ProblemInfo fixModel(Main& model, const GeneratorsFactoryPtr& factory)
{
    try
    {
        auto generator = requireGenerator(model, factory);
        if (auto* fixer = Model::capabilityCast<IFix>(generator.get()))
        {
            fixer->fix();
            // fix() changed the generator alone. The macro groups the fields copied back into one
            // undo step, and opening it after fix() means that a throwing fix() leaves no step
            // behind. The document must have an undo stack.
            Model::UndoMacro macro(*model.undo(), QStringLiteral("Fixing"));
            copyGeneratorValues(model, generator, false);
        }
        // Validated after the fix, so the result tells what is still wrong; without IFix it is a
        // plain check.
        return ProblemInfo(generator->validate());
    }
    catch (const std::exception& e)
    {
        spdlog::error("Error fixing generator '{}': {}", model.symbology(), e.what());
        return ProblemInfo();
    }
}

ProblemInfo checkNeedsFixing(const Main& model, const GeneratorsFactoryPtr& factory)
{
    try
    {
        auto generator = requireGenerator(model, factory);
        const int code = generator->validate();
        auto* rows = static_cast<Elements::GS1*>(model.gs1());
        auto* gs1 = Model::capabilityCast<IGS1Data>(generator.get());
        if (rows != nullptr && gs1 != nullptr)
        {
            // Row statuses change even though the model is const, because the element is reached
            // through a non-const pointer.
            rows->updateStatus(gs1->items());
        }
        return ProblemInfo(code);
    }
    catch (const std::exception& e)
    {
        spdlog::error("Error checking if generator '{}' needs fixing: {}", model.symbology(), e.what());
        return ProblemInfo();
    }
}

QString fixedMainText(const Main& model, const GeneratorsFactoryPtr& factory)
{
    try
    {
        auto generator = requireGenerator(model, factory);
        // The first interface found decides; a generator with none of the three gives an empty
        // text.
        if (auto* mainText = Model::capabilityCast<IMainText>(generator.get()))
        {
            return QString::fromStdString(mainText->fixedText());
        }
        if (auto* isbn = Model::capabilityCast<IPropertiesISBN>(generator.get()))
        {
            return QString::fromStdString(isbn->isbnDigits());
        }
        if (auto* gs1 = Model::capabilityCast<IGS1Data>(generator.get()))
        {
            return QString::fromStdString(gs1->elementStringText());
        }
        return QString();
    }
    catch (const std::exception& e)
    {
        spdlog::error("Error getting fixed main text from generator '{}': {}", model.symbology(), e.what());
        return QString();
    }
}

QString fixedAddonText(const Main& model, const GeneratorsFactoryPtr& factory)
{
    try
    {
        auto generator = requireGenerator(model, factory);
        if (auto* addonText = Model::capabilityCast<IAddonText>(generator.get()))
        {
            return QString::fromStdString(addonText->fixedAddonText());
        }
        if (auto* isbn = Model::capabilityCast<IPropertiesISBN>(generator.get()))
        {
            // For an ISBN the price takes the place of the add-on.
            return QString::fromStdString(isbn->priceAddonText());
        }
        return QString();
    }
    catch (const std::exception& e)
    {
        spdlog::error("Error getting fixed addon text from generator '{}': {}", model.symbology(), e.what());
        return QString();
    }
}

QString fixedDataName(const Main& model, const GeneratorsFactoryPtr& factory, const QString& ownName)
{
    // The network text holds the password (and phone cameras show the network's name anyway).
    if (const auto* wifi = static_cast<const Elements::WiFi*>(model.wifi()))
    {
        // Trimming only tests for a blank name; the network name itself is returned untrimmed.
        return wifi->ssid().trimmed().isEmpty() ? ownName : wifi->ssid();
    }
    QString name = fixedMainText(model, factory);
    if (name.isEmpty())
    {
        return name;
    }
    const QString addon = fixedAddonText(model, factory);
    if (!addon.isEmpty())
    {
        // Main text "123" with add-on "45" gives "123;45", the form that DataRecord::fromString
        // splits again.
        name += QLatin1Char(';') + addon;
    }
    return name;
}

std::shared_ptr<Main> loadSavedBarcode(const QVariantMap& saved, const GeneratorsFactoryPtr& factory)
{
    return loadSavedBarcode(Model::SavedBarcode(saved), factory);
}

std::shared_ptr<Main> loadSavedBarcode(const Model::SavedBarcode& saved, const GeneratorsFactoryPtr& factory)
{
    const QString& symbology = saved.symbology();
    if (symbology.isEmpty())
    {
        throw Exception(QStringLiteral("Unable to read symbology from the saved barcode"));
    }
    auto model = std::make_shared<Main>(symbology);
    try
    {
        initFromGenerator(*model, factory);
    }
    catch (const std::exception& e)
    {
        throw Exception(
            QStringLiteral("Unable to initialize barcode '%1': %2").arg(symbology, QString::fromUtf8(e.what())));
    }
    // Loading comes after initialising, so saved values replace the generator's initial ones; the
    // other way round the initial values would overwrite them. Exceptions from load pass on
    // without the wrapping above.
    model->load(saved);
    return model;
}
