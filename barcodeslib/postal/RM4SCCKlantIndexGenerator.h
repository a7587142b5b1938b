// The Dutch KIX code: the Royal Mail bar alphabet without start, stop or check character.
#pragma once

#include "barcodeslib/postal/RM4SCCRoyalMailGenerator.h"

namespace BarcodesLib
{

class RM4SCCKlantIndexGenerator : public RM4SCCRoyalMailGenerator
{
public:
    ~RM4SCCKlantIndexGenerator() override = default;
    static const char* id() { return "kix"; }
    static const char* name() { return "KIX Code"; }

    /// 90 (KIX).
    int zintSymbology() override;
};

} // namespace BarcodesLib
