/*
 * Turns a contact record into vCard 3.0 text and hands it to the base QR generator as the text to
 * encode. Property lines are collected first and joined at the end, so an empty field simply adds
 * no line. Values go through the escaping helper exactly once on their way into a line, while
 * property names and separators are put around them raw. Escaping a finished line again would
 * double its backslashes.
 */
#include "barcodeslib/qr/QRVCardGenerator.h"

#include <initializer_list>
#include <vector>

namespace BarcodesLib
{

namespace
{

constexpr const char* PRODUCT_ID = "PRODID:-//Veltrane Ltd//Tessara Generator//EN";

// RFC 2426 4 (ESCAPED-CHAR of text values): backslash, comma and semicolon are escaped with a backslash and a line
// break is written as \n. CR LF, a lone CR and a lone LF each count as one line break.
std::string escapeVCardText(const std::string& value)
{
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        const char c = value[i];
        if (c == '\r' || c == '\n')
        {
            // Skips the LF of a CR LF pair, so the pair yields one escaped line break instead of
            // two.
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
                ++i;
            out += "\\n";
            continue;
        }
        if (c == '\\' || c == ',' || c == ';')
            out += '\\';
        out += c;
    }
    return out;
}

bool allEmpty(std::initializer_list<const std::string*> values)
{
    for (const std::string* v : values)
        if (!v->empty())
            return false;
    return true;
}

// A structured value: the components escaped one by one and joined by the separator the format reserves.
std::string components(std::initializer_list<const std::string*> values)
{
    std::string out;
    // A flag rather than a test for empty output: leading components may be empty and still need
    // their separator, so two empty values followed by "Main St" must give ";;Main St".
    bool first = true;
    for (const std::string* v : values)
    {
        if (!first)
            out += ';';
        out += escapeVCardText(*v);
        first = false;
    }
    return out;
}

std::string address(const VCardAddress& a)
{
    return components({&a.postOfficeBox, &a.extendedAddress, &a.street, &a.city, &a.region, &a.postCode, &a.country});
}

// One filled field is enough for the address to be written: a country alone becomes six semicolons
// followed by the country.
bool isEmpty(const VCardAddress& a)
{
    return allEmpty({&a.postOfficeBox, &a.extendedAddress, &a.street, &a.city, &a.region, &a.postCode, &a.country});
}

void addIfSet(std::vector<std::string>& lines, const char* property, const std::string& value)
{
    if (!value.empty())
        lines.push_back(property + escapeVCardText(value));
}

} // namespace

std::string buildVCardPayload(const VCardData& d)
{
    // Fills the third N component, for which the record has no field. Without it prefix and suffix
    // would move one place forward; Doe, Ann and the prefix Dr. give "N:Doe;Ann;;Dr.;".
    const std::string noAdditionalNames;
    std::vector<std::string> lines{"BEGIN:VCARD", "VERSION:3.0", PRODUCT_ID};
    if (!allEmpty({&d.prefix, &d.firstName, &d.lastName, &d.suffix}))
        lines.push_back("N:" + components({&d.lastName, &d.firstName, &noAdditionalNames, &d.prefix, &d.suffix}));
    if (!d.firstName.empty() || !d.lastName.empty())
    {
        std::string formatted = d.firstName;
        if (!d.firstName.empty() && !d.lastName.empty())
            formatted += ' ';
        formatted += d.lastName;
        lines.push_back("FN:" + escapeVCardText(formatted));
    }
    addIfSet(lines, "ORG:", d.org);
    addIfSet(lines, "TITLE:", d.title);
    addIfSet(lines, "EMAIL:", d.email);
    addIfSet(lines, "URL:", d.url);
    addIfSet(lines, "TEL;TYPE=WORK,VOICE:", d.workPhone);
    if (!isEmpty(d.workAddress))
        lines.push_back("ADR;TYPE=WORK:" + address(d.workAddress));
    addIfSet(lines, "TEL;TYPE=HOME,VOICE:", d.homePhone);
    if (!isEmpty(d.homeAddress))
        lines.push_back("ADR;TYPE=HOME:" + address(d.homeAddress));
    lines.emplace_back("END:VCARD");

    std::string card;
    for (std::size_t i = 0; i < lines.size(); ++i)
        card += (i ? "\n" : "") + lines[i];
    return card;
}

void QRVCardGenerator::setVCard(const VCardData& data)
{
    m_vCardData = data;
    setText(buildVCardPayload(m_vCardData));
}

} // namespace BarcodesLib
