// The registry of the barcode generators: id, display name and creator, in display order.
#pragma once

#include "barcodeslib/IGenerator.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace BarcodesLib
{

/// One registry entry; entries sort by display name, byte by byte.
struct Generator
{
    std::string id;
    std::string name;
    std::function<std::shared_ptr<IGenerator>()> creator;
    bool operator<(const Generator& other) const { return name < other.name; }
};

/// Immutable after construction; safe to read from any thread.
class GeneratorsFactory
{
public:
    GeneratorsFactory();
    /// All entries in display order.
    const std::vector<Generator>& generators() const { return m_generators; }
    /// A new generator with its symbology's defaults, or an empty pointer for an id that is not registered
    /// (compared byte for byte).
    std::shared_ptr<IGenerator> create(const std::string& id) const;
    /// The display name of `id`, or the empty text.
    std::string name(const std::string& id) const;

private:
    std::vector<Generator> m_generators;
};

} // namespace BarcodesLib
