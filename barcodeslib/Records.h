// Value records that generators exchange with the barcode model: GS1 items and the QR payload records.
#pragma once

#include <ostream>
#include <string>

namespace BarcodesLib
{

/// One GS1 element: the item check's error code, the Application Identifier (digits only) and its data.
struct GS1Item
{
    int error = 0;
    std::string appid;
    std::string data;
    bool operator==(const GS1Item& o) const { return error == o.error && appid == o.appid && data == o.data; }
};

/// One vCard ADR value, components in their vCard order.
struct VCardAddress
{
    std::string postOfficeBox;
    std::string extendedAddress;
    std::string street;
    std::string city;
    std::string region;
    std::string postCode;
    std::string country;
    bool operator==(const VCardAddress& o) const
    {
        return postOfficeBox == o.postOfficeBox && extendedAddress == o.extendedAddress && street == o.street &&
               city == o.city && region == o.region && postCode == o.postCode && country == o.country;
    }
};

/// A contact card; `revision` is kept but never written into the card.
struct VCardData
{
    std::string prefix;
    std::string firstName;
    std::string lastName;
    std::string suffix;
    std::string email;
    std::string url;
    std::string org;
    std::string title;
    std::string workPhone;
    VCardAddress workAddress;
    std::string homePhone;
    VCardAddress homeAddress;
    std::string revision;
    bool operator==(const VCardData& o) const
    {
        return prefix == o.prefix && firstName == o.firstName && lastName == o.lastName && suffix == o.suffix &&
               email == o.email && url == o.url && org == o.org && title == o.title && workPhone == o.workPhone &&
               workAddress == o.workAddress && homePhone == o.homePhone && homeAddress == o.homeAddress &&
               revision == o.revision;
    }
};

/// Wireless network settings; `encryption` indexes "None,WEP,WPA,WPA2".
struct WiFiData
{
    std::string ssid;
    std::string password;
    int encryption = 2;
    bool hidden = false;
    bool operator==(const WiFiData& o) const
    {
        return ssid == o.ssid && password == o.password && encryption == o.encryption && hidden == o.hidden;
    }
};

/// A SEPA credit transfer; `amount` in euros.
struct EpcData
{
    std::string receiver;
    std::string iban;
    std::string bic;
    double amount = 1.0;
    std::string purpose;
    std::string paymentReference;
    std::string remittanceInformation;
    std::string notes;
    bool operator==(const EpcData& o) const
    {
        return receiver == o.receiver && iban == o.iban && bic == o.bic && amount == o.amount &&
               purpose == o.purpose && paymentReference == o.paymentReference &&
               remittanceInformation == o.remittanceInformation && notes == o.notes;
    }
};

inline void PrintTo(const GS1Item& v, std::ostream* os)
{
    *os << "GS1Item{" << v.error << ", (" << v.appid << ")" << v.data << "}";
}

} // namespace BarcodesLib
