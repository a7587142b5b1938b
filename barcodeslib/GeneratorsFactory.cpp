#include "barcodeslib/GeneratorsFactory.h"

#include "barcodeslib/gs1/DataBarExpandedGenerator.h"
#include "barcodeslib/gs1/DataBarExpandedStackedGenerator.h"
#include "barcodeslib/gs1/GS1_128Generator.h"
#include "barcodeslib/gs1/GS1_DataMatrixGenerator.h"
#include "barcodeslib/databar/DataBarLimitedGenerator.h"
#include "barcodeslib/databar/DataBarOmniGenerator.h"
#include "barcodeslib/databar/DataBarOmniStackedGenerator.h"
#include "barcodeslib/databar/DataBarStackedGenerator.h"
#include "barcodeslib/databar/DataBarTruncatedGenerator.h"
#include "barcodeslib/postal/AustralianPostGenerator.h"
#include "barcodeslib/postal/RM4SCCKlantIndexGenerator.h"
#include "barcodeslib/postal/RM4SCCRoyalMailGenerator.h"
#include "barcodeslib/postal/USPSOneCodeGenerator.h"
#include "barcodeslib/postal/USPSPlanetGenerator.h"
#include "barcodeslib/postal/USPSPostnetGenerator.h"
#include "barcodeslib/linear/BC412Generator.h"
#include "barcodeslib/linear/CodabarGenerator.h"
#include "barcodeslib/linear/Code128Generator.h"
#include "barcodeslib/linear/Code39Generator.h"
#include "barcodeslib/linear/Code93Generator.h"
#include "barcodeslib/linear/ITF14Generator.h"
#include "barcodeslib/linear/Interleaved2Of5Generator.h"
#include "barcodeslib/linear/PharmacodeGenerator.h"
#include "barcodeslib/ean/EAN13Generator.h"
#include "barcodeslib/ean/EAN8Generator.h"
#include "barcodeslib/ean/ISBN13Generator.h"
#include "barcodeslib/ean/UPCAGenerator.h"
#include "barcodeslib/ean/UPCANDCGenerator.h"
#include "barcodeslib/ean/UPCEGenerator.h"
#include "barcodeslib/qr/BaseQRGenerator.h"
#include "barcodeslib/twod/DataMatrixGenerator.h"

#include <algorithm>

namespace BarcodesLib
{

namespace
{

template <typename T> Generator make()
{
    return Generator{T::id(), T::name(), []() -> std::shared_ptr<IGenerator> { return std::make_shared<T>(); }};
}

} // namespace

GeneratorsFactory::GeneratorsFactory()
{
    // Registration order; the ids are the "symbology" values of saved barcodes and never change.
    m_generators = {
        make<GS1_128Generator>(),                // 10
        make<GS1_DataMatrixGenerator>(),         // 11
        make<QRGenerator>(),                     // 13
        make<DataMatrixGenerator>(),             // 17
        make<DataBarExpandedGenerator>(),        // 28
        make<DataBarExpandedStackedGenerator>(), // 29
        make<EAN8Generator>(), // 1
        make<EAN13Generator>(), // 2
        make<ISBN13Generator>(), // 3
        make<UPCAGenerator>(), // 4
        make<UPCANDCGenerator>(), // 5
        make<UPCEGenerator>(), // 6
        make<QRGenerator>(), // 13
        make<DataBarOmniGenerator>(),
        make<DataBarOmniStackedGenerator>(),
        make<DataBarTruncatedGenerator>(),
        make<DataBarStackedGenerator>(),
        make<DataBarLimitedGenerator>(),
        make<USPSPostnetGenerator>(),
        make<USPSPlanetGenerator>(),
        make<USPSOneCodeGenerator>(),
        make<RM4SCCRoyalMailGenerator>(),
        make<RM4SCCKlantIndexGenerator>(),
        make<AustralianPostGenerator>(),
        make<Code39Generator>(),          // 7
        make<Code93Generator>(),          // 8
        make<Code128Generator>(),         // 9
        make<QRGenerator>(),              // 13
        make<PharmacodeGenerator>(),      // 19
        make<ITF14Generator>(),           // 20
        make<CodabarGenerator>(),         // 21
        make<Interleaved2Of5Generator>(), // 22
        make<BC412Generator>(),           // 36
    };
    std::sort(m_generators.begin(), m_generators.end());
}

std::shared_ptr<IGenerator> GeneratorsFactory::create(const std::string& id) const
{
    for (const auto& entry : m_generators)
        if (entry.id == id)
            return entry.creator();
    return {};
}

std::string GeneratorsFactory::name(const std::string& id) const
{
    for (const auto& entry : m_generators)
        if (entry.id == id)
            return entry.name;
    return {};
}

} // namespace BarcodesLib
