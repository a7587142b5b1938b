// QR Code carrying a vCard 3.0 (RFC 2426) contact card built from a VCardData record.
#pragma once

#include "barcodeslib/Records.h"
#include "barcodeslib/qr/BaseQRGenerator.h"

#include <string>

namespace BarcodesLib
{

/// The card text of `data`: lines joined by a single line feed, every value escaped as RFC 2426 4 requires for
/// text, so no value can add a property or shift a component. `revision` is not written. Never fails.
std::string buildVCardPayload(const VCardData& data);

class QRVCardGenerator : public BaseQRGenerator, public IGeneratorVCard
{
public:
    static const char* id() { return "qr-vcard-code"; }
    static const char* name() { return "QR Code with vCard"; }

    VCardData vCard() override { return m_vCardData; }
    /// Stores the record and replaces the data text by its card text.
    void setVCard(const VCardData& data) override;

private:
    VCardData m_vCardData;
};

} // namespace BarcodesLib
