// QR Code carrying a SEPA credit-transfer request in the "BCD" text form of EPC069-12.
#pragma once

#include "barcodeslib/Records.h"
#include "barcodeslib/qr/BaseQRGenerator.h"

#include <string>

namespace BarcodesLib
{

/// "EUR" and the amount rounded to the cent, halves upward ("EUR12.50"); the empty text for an amount that has no
/// such form (negative, not finite or beyond 64-bit cents), which EPC069-12 reads as "no amount given".
std::string epcAmountText(double amount);

/// The twelve lines of the payment text joined by single line feeds, every line present. A line break inside a
/// value becomes one space, so that no value can move the fields after it to other lines. Never fails.
std::string buildEpcPayload(const EpcData& data);

class QREPCGenerator : public BaseQRGenerator, public IGeneratorEPC
{
public:
    /// Holds the default record (amount 1.0, empty texts) and its payment text.
    QREPCGenerator();

    static const char* id() { return "qr-epc-code"; }
    static const char* name() { return "EPC QR Code"; }

    EpcData epc() override { return m_epcData; }
    /// Stores the record and replaces the data text by its payment text.
    void setEpc(const EpcData& data) override;

private:
    EpcData m_epcData;
};

} // namespace BarcodesLib
