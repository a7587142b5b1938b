#include "barcodeslib/GeneratorsFactory.h"

#include "barcodeslib/ean/EAN13Generator.h"
#include "barcodeslib/ean/EAN8Generator.h"
#include "barcodeslib/ean/ISBN13Generator.h"
#include "barcodeslib/ean/UPCAGenerator.h"
#include "barcodeslib/ean/UPCANDCGenerator.h"
#include "barcodeslib/ean/UPCEGenerator.h"
#include "barcodeslib/qr/BaseQRGenerator.h"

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
        make<EAN8Generator>(), // 1
        make<EAN13Generator>(), // 2
        make<ISBN13Generator>(), // 3
        make<UPCAGenerator>(), // 4
        make<UPCANDCGenerator>(), // 5
        make<UPCEGenerator>(), // 6
        make<QRGenerator>(), // 13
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
