#include "barcodeslib/GeneratorsFactory.h"

#include "barcodeslib/qr/BaseQRGenerator.h"
#include "barcodeslib/qr/QREPCGenerator.h"
#include "barcodeslib/qr/QRVCardGenerator.h"
#include "barcodeslib/qr/QRWiFiGenerator.h"
#include "barcodeslib/twod/AztecCodeGenerator.h"
#include "barcodeslib/twod/PDF417Generator.h"

#include <algorithm>

namespace BarcodesLib
{

namespace
{

template <typename T>
Generator make()
{
    return Generator{T::id(), T::name(), []() -> std::shared_ptr<IGenerator> { return std::make_shared<T>(); }};
}

} // namespace

GeneratorsFactory::GeneratorsFactory()
{
    // Registration order; the ids are the "symbology" values of saved barcodes and never change.
    m_generators = {
        make<AztecCodeGenerator>(), // 12
        make<QRGenerator>(),        // 13
        make<QRVCardGenerator>(),   // 14
        make<QRWiFiGenerator>(),    // 15
        make<QREPCGenerator>(),     // 16
        make<PDF417Generator>(),    // 18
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
