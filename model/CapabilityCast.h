// A generator's capability interfaces, found as dynamic_cast finds them but without its search on every call.
#pragma once

#include "barcodeslib/IGenerator.h"

#include <cstddef>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Model
{

/// dynamic_cast<Cap*>(generator). A generator class implements a dozen of the interfaces, so the cast searches a
/// wide hierarchy, and a row of a batch asks for each interface several times. The place of an interface inside an
/// object is the same for every object of one class: the first cast per class and thread is kept as an offset from
/// the start of the whole object (or as "not implemented").
template <typename Cap>
Cap* capabilityCast(BarcodesLib::IGenerator* generator)
{
    if (generator == nullptr)
        return nullptr;
    // Offsets by the generator's class; NOT_IMPLEMENTED when it lacks the interface.
    constexpr std::ptrdiff_t NOT_IMPLEMENTED = PTRDIFF_MIN;
    thread_local std::vector<std::pair<const std::type_info*, std::ptrdiff_t>> offsets;
    const std::type_info* type = &typeid(*generator);
    char* whole = static_cast<char*>(dynamic_cast<void*>(generator));
    for (const auto& known : offsets)
    {
        if (known.first == type)
            return known.second == NOT_IMPLEMENTED ? nullptr : reinterpret_cast<Cap*>(whole + known.second);
    }
    Cap* capability = dynamic_cast<Cap*>(generator);
    offsets.emplace_back(type, capability ? reinterpret_cast<char*>(capability) - whole : NOT_IMPLEMENTED);
    return capability;
}

} // namespace Model
