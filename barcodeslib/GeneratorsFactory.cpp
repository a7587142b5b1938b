/*
 * Builds the table of all generators once, in the constructor, and answers lookups by id from it.
 * Each entry pairs an id and a display name with a function that makes the generator, so filling
 * the table constructs no generator. The constructor sorts the table by name, and the lookups
 * afterwards only read it.
 */
#include "barcodeslib/GeneratorsFactory.h"

#include "barcodeslib/databar/DataBarLimitedGenerator.h"
#include "barcodeslib/databar/DataBarOmniGenerator.h"
#include "barcodeslib/databar/DataBarOmniStackedGenerator.h"
#include "barcodeslib/databar/DataBarStackedGenerator.h"
#include "barcodeslib/databar/DataBarTruncatedGenerator.h"
#include "barcodeslib/ean/EAN13Generator.h"
#include "barcodeslib/ean/EAN8Generator.h"
#include "barcodeslib/ean/ISBN13Generator.h"
#include "barcodeslib/ean/UPCAGenerator.h"
#include "barcodeslib/ean/UPCANDCGenerator.h"
#include "barcodeslib/ean/UPCEGenerator.h"
#include "barcodeslib/gs1/DataBarExpandedGenerator.h"
#include "barcodeslib/gs1/DataBarExpandedStackedGenerator.h"
#include "barcodeslib/gs1/GS1_128Generator.h"
#include "barcodeslib/gs1/GS1_DataMatrixGenerator.h"
#include "barcodeslib/linear/BC412Generator.h"
#include "barcodeslib/linear/CodabarGenerator.h"
#include "barcodeslib/linear/Code128Generator.h"
#include "barcodeslib/linear/Code39Generator.h"
#include "barcodeslib/linear/Code93Generator.h"
#include "barcodeslib/linear/ITF14Generator.h"
#include "barcodeslib/linear/Interleaved2Of5Generator.h"
#include "barcodeslib/linear/PharmacodeGenerator.h"
#include "barcodeslib/postal/AustralianPostGenerator.h"
#include "barcodeslib/postal/RM4SCCKlantIndexGenerator.h"
#include "barcodeslib/postal/RM4SCCRoyalMailGenerator.h"
#include "barcodeslib/postal/USPSOneCodeGenerator.h"
#include "barcodeslib/postal/USPSPlanetGenerator.h"
#include "barcodeslib/postal/USPSPostnetGenerator.h"
#include "barcodeslib/qr/BaseQRGenerator.h"
#include "barcodeslib/qr/QREPCGenerator.h"
#include "barcodeslib/qr/QRVCardGenerator.h"
#include "barcodeslib/qr/QRWiFiGenerator.h"
#include "barcodeslib/twod/AztecCodeGenerator.h"
#include "barcodeslib/twod/DataMatrixGenerator.h"
#include "barcodeslib/twod/PDF417Generator.h"

#include <algorithm>

namespace BarcodesLib
{

namespace
{

// T must derive from IGenerator, have a default constructor, and offer id() and name() as static
// functions, because both are called here without an object. The lambda captures nothing and runs
// make_shared only when the entry's creator is called.
template <typename T> Generator make()
{
    return Generator{T::id(), T::name(), []() -> std::shared_ptr<IGenerator> { return std::make_shared<T>(); }};
}

} // namespace

// A new symbology needs its header included above and one make line in this list. Its id must
// differ from all the others, since lookups stop at the first match and a second entry with the
// same id could not be reached.
GeneratorsFactory::GeneratorsFactory()
{
    // Registration order; the ids are the "symbology" values of saved barcodes and never change. Display order
    // comes from the sort by name.
    m_generators = {
        make<EAN8Generator>(),
        make<EAN13Generator>(),
        make<ISBN13Generator>(),
        make<UPCAGenerator>(),
        make<UPCANDCGenerator>(), // 5
        make<UPCEGenerator>(),
        make<Code39Generator>(),
        make<Code93Generator>(),
        make<Code128Generator>(),
        make<GS1_128Generator>(), // 10
        make<GS1_DataMatrixGenerator>(),
        make<AztecCodeGenerator>(),
        make<QRGenerator>(),
        make<QRVCardGenerator>(),
        make<QRWiFiGenerator>(), // 15
        make<QREPCGenerator>(),
        make<DataMatrixGenerator>(),
        make<PDF417Generator>(),
        make<PharmacodeGenerator>(),
        make<ITF14Generator>(), // 20
        make<CodabarGenerator>(),
        make<Interleaved2Of5Generator>(),
        make<DataBarOmniGenerator>(),
        make<DataBarOmniStackedGenerator>(),
        make<DataBarTruncatedGenerator>(), // 25
        make<DataBarStackedGenerator>(),
        make<DataBarLimitedGenerator>(),
        make<DataBarExpandedGenerator>(),
        make<DataBarExpandedStackedGenerator>(),
        make<USPSPostnetGenerator>(), // 30
        make<USPSPlanetGenerator>(),
        make<USPSOneCodeGenerator>(),
        make<RM4SCCRoyalMailGenerator>(),
        make<RM4SCCKlantIndexGenerator>(),
        make<AustralianPostGenerator>(), // 35
        make<BC412Generator>(),
    };
    // Names compare as text, not as numbers: a name ending in "128" would come before the same
    // name ending in "39", because '1' is less than '3'. std::sort does not keep the order of
    // equal names.
    std::sort(m_generators.begin(), m_generators.end());
}

std::shared_ptr<IGenerator> GeneratorsFactory::create(const std::string& id) const
{
    // The table is ordered by name, not by id, so a binary search on the id would not work; the
    // scan is linear. Each match runs the creator again, so two calls with the same id give two
    // independent generators.
    for (const auto& entry : m_generators)
        if (entry.id == id)
            return entry.creator();
    return {};
}

std::string GeneratorsFactory::name(const std::string& id) const
{
    // Reads the stored name, so no generator is created just to label an id.
    for (const auto& entry : m_generators)
        if (entry.id == id)
            return entry.name;
    return {};
}

} // namespace BarcodesLib
