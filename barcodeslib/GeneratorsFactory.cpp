#include "barcodeslib/GeneratorsFactory.h"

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
