/*
 * Selects the KIX symbology, which the inherited encoding and length limit both read.
 */
#include "barcodeslib/postal/RM4SCCKlantIndexGenerator.h"

#include "barcodeslib/postal/PostalCommon.h"

namespace BarcodesLib
{

int RM4SCCKlantIndexGenerator::zintSymbology()
{
    return ZINT_KIX;
}

} // namespace BarcodesLib
