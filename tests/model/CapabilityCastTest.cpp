// Kept capability casts against dynamic_cast, for every generator and interface.
#include "model/CapabilityCast.h"

#include "barcodeslib/Capabilities.h"
#include "barcodeslib/GeneratorsFactory.h"

#include <gtest/gtest.h>

using namespace BarcodesLib;

namespace
{

// Compares the addresses and not only null against non-null, so a cast that finds the interface
// but points to a wrong place inside the object fails too.
template <typename Cap>
void expectSameAsDynamicCast(IGenerator* first, IGenerator* second, const std::string& id)
{
    // Twice for each of two objects of the class: the first cast is kept, the others use it.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ(Model::capabilityCast<Cap>(first), dynamic_cast<Cap*>(first)) << id << " " << typeid(Cap).name();
        EXPECT_EQ(Model::capabilityCast<Cap>(second), dynamic_cast<Cap*>(second)) << id << " " << typeid(Cap).name();
    }
}

// The comma fold runs the comparison once for each interface of the list, from left to right.
template <typename... Caps>
void expectAll(IGenerator* first, IGenerator* second, const std::string& id)
{
    (expectSameAsDynamicCast<Caps>(first, second, id), ...);
}

} // namespace

TEST(CapabilityCast, AnswersAsDynamicCastForEveryGenerator)
{
    GeneratorsFactory factory;
    int found = 0;
    for (const auto& entry : factory.generators())
    {
        const auto first = factory.create(entry.id);
        // Both objects live at the same time and so have different addresses: an answer kept as a
        // plain pointer from the first would be wrong for the second.
        const auto second = factory.create(entry.id);
        ASSERT_TRUE(first && second) << entry.id;
        expectAll<IGenerator1D, IGenerator2D, IMainText, IMainTextMultiline, IAddonText, IAddon, IDistanceToAddon,
                  ILightMarginIndicator, ICheckDigit, IStartStopCharacters, IFullASCIICharSet, ISquareSymbol,
                  IBarHeight, IBorderWidth, IHumanReadableText, ISimpleText, IFix, IErrorCorrection, IAdjustSize, ICols,
                  IRatio, IBorderType, IHumanReadableTextFormat, INumberSystem, IDataBarExpandedStacked, ICodeSet,
                  IQRCodeSpecific, IPrefSuffCharacters, IGS1Data, IGeneratorVCard, IGeneratorWiFi, IGeneratorEPC,
                  IPropertiesISBN>(first.get(), second.get(), entry.id);
        // Adds 1 for a generator with a main text. Without this count the test would pass if the
        // factory listed no generator at all.
        found += Model::capabilityCast<IMainText>(first.get()) != nullptr;
    }
    EXPECT_GT(found, 0);
    // A null pointer has no class to look up, so this case stands apart from the loop.
    EXPECT_EQ(Model::capabilityCast<IMainText>(nullptr), nullptr);
}
