#include "barcodeslib/GeneratorsFactory.h"

#include "barcodeslib/linear/BC412Generator.h"
#include "barcodeslib/linear/CodabarGenerator.h"
#include "barcodeslib/linear/Code128Generator.h"
#include "barcodeslib/linear/Code39Generator.h"
#include "barcodeslib/linear/Code93Generator.h"
#include "barcodeslib/linear/ITF14Generator.h"
#include "barcodeslib/linear/Interleaved2Of5Generator.h"
#include "barcodeslib/linear/PharmacodeGenerator.h"
#include "barcodeslib/qr/BaseQRGenerator.h"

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
