#include "model/DataRecord.h"

#include "barcodeslib/Ascii.h"
#include "barcodeslib/Capabilities.h"
#include "barcodeslib/GeneratorsFactory.h"
#include "barcodeslib/gs1/ElementString.h"
#include "common/Exception.h"
#include "common/QStringFormatter.h"
#include "model/CapabilityCast.h"
#include "model/Main.h"
#include "model/elements/EPC.h"
#include "model/elements/GS1.h"
#include "model/elements/ISBN.h"
#include "model/elements/StringProperty.h"
#include "model/elements/VCard.h"
#include "model/elements/WiFi.h"

#include <array>
#include <cmath>
#include <optional>
#include <spdlog/spdlog.h>
#include <stdexcept>

using Model::Main;
namespace Elements = Model::Elements;

namespace
{

// Constant-initialised, so that records made during static initialisation elsewhere can use them.
constexpr QLatin1String DATA_KEY("data");
constexpr QLatin1String ADDON_KEY("addon");
constexpr QLatin1String PRICE_KEY("price");
constexpr QLatin1String ISBN_KEY("isbn");
constexpr QLatin1String AMOUNT_KEY("amount");

const QString FILLED_TEXT_TOO_LONG =
    QStringLiteral("Text variables make the text longer than %1 characters (a value may hold further placeholders)");

// The limits of a credit transfer amount in euros, as the payment element clamps it.
constexpr double AMOUNT_MIN = 0.01;
constexpr double AMOUNT_MAX = 999999999.99;

template <typename E> struct TextProperty
{
    const QString& (E::*get)() const;
    void (E::*set)(const QString&, bool);
};

// The texts of a contact card, in property order; each may be a template of placeholders.
constexpr std::array<TextProperty<Elements::VCard>, 20> VCARD_TEXTS{{
    {&Elements::VCard::prefix, &Elements::VCard::set_prefix},
    {&Elements::VCard::firstName, &Elements::VCard::set_firstName},
    {&Elements::VCard::lastName, &Elements::VCard::set_lastName},
    {&Elements::VCard::suffix, &Elements::VCard::set_suffix},
    {&Elements::VCard::org, &Elements::VCard::set_org},
    {&Elements::VCard::title, &Elements::VCard::set_title},
    {&Elements::VCard::email, &Elements::VCard::set_email},
    {&Elements::VCard::url, &Elements::VCard::set_url},
    {&Elements::VCard::workPhone, &Elements::VCard::set_workPhone},
    {&Elements::VCard::workStreetAddress, &Elements::VCard::set_workStreetAddress},
    // 10
    {&Elements::VCard::workCity, &Elements::VCard::set_workCity},
    {&Elements::VCard::workRegion, &Elements::VCard::set_workRegion},
    {&Elements::VCard::workPostCode, &Elements::VCard::set_workPostCode},
    {&Elements::VCard::workCountry, &Elements::VCard::set_workCountry},
    {&Elements::VCard::homePhone, &Elements::VCard::set_homePhone},
    {&Elements::VCard::homeStreetAddress, &Elements::VCard::set_homeStreetAddress},
    {&Elements::VCard::homeCity, &Elements::VCard::set_homeCity},
    {&Elements::VCard::homeRegion, &Elements::VCard::set_homeRegion},
    {&Elements::VCard::homePostCode, &Elements::VCard::set_homePostCode},
    {&Elements::VCard::homeCountry, &Elements::VCard::set_homeCountry},
}};

// Hidden flag and encryption are settings, not data: only the two texts take placeholders.
constexpr std::array<TextProperty<Elements::WiFi>, 2> WIFI_TEXTS{{
    {&Elements::WiFi::ssid, &Elements::WiFi::set_ssid},
    {&Elements::WiFi::password, &Elements::WiFi::set_password},
}};

constexpr std::array<TextProperty<Elements::EPC>, 7> EPC_TEXTS{{
    {&Elements::EPC::receiver, &Elements::EPC::set_receiver},
    {&Elements::EPC::iban, &Elements::EPC::set_iban},
    {&Elements::EPC::bic, &Elements::EPC::set_bic},
    {&Elements::EPC::purpose, &Elements::EPC::set_purpose},
    {&Elements::EPC::paymentReference, &Elements::EPC::set_paymentReference},
    {&Elements::EPC::remittanceInformation, &Elements::EPC::set_remittanceInformation},
    {&Elements::EPC::notes, &Elements::EPC::set_notes},
}};

// Each text becomes its template filled from the record, as one undoable change when it differs.
template <typename E, std::size_t N>
void fillTemplates(E& element, const DataRecord& record, const std::array<TextProperty<E>, N>& texts)
{
    for (const auto& text : texts)
    {
        const QString current = (element.*text.get)();
        const QString filled = substituteVariables(current, QString(), record, false);
        if (filled != current)
        {
            (element.*text.set)(filled, false);
        }
    }
}

// The value of the variable `key`, matched ignoring case like the placeholders; none when absent.
std::optional<QVariant> variable(const DataRecord& record, const QString& key)
{
    for (auto it = record.variables.constBegin(); it != record.variables.constEnd(); ++it)
    {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
        {
            return it.value();
        }
    }
    return std::nullopt;
}

enum class AmountState
{
    Absent,
    Valid,
    Invalid,
};

// The payment amount of a record: a decimal number with a full stop whatever the locale ("12,50" is refused
// rather than read as 1250). A missing or blank value gives no amount.
AmountState recordAmount(const DataRecord& record, double& amount)
{
    const auto value = variable(record, AMOUNT_KEY);
    if (!value)
    {
        return AmountState::Absent;
    }
    const QString text = value->toString().trimmed();
    if (text.isEmpty())
    {
        return AmountState::Absent;
    }
    const auto parsed = BarcodesLib::parseDouble(text.toStdString());
    if (!parsed || !std::isfinite(*parsed))
    {
        return AmountState::Invalid;
    }
    amount = std::min(std::max(*parsed, AMOUNT_MIN), AMOUNT_MAX);
    return AmountState::Valid;
}

QString keepCharacters(const QString& text, bool keepPoint)
{
    QString kept;
    for (const QChar c : text)
    {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (keepPoint && c == QLatin1Char('.')))
        {
            kept.append(c);
        }
    }
    return kept;
}

const BarcodesLib::GeneratorsFactory& sharedFactory()
{
    static const BarcodesLib::GeneratorsFactory factory;
    return factory;
}

void applyIsbn(Elements::ISBN& isbn, const DataRecord& record)
{
    QString digits = keepCharacters(record.data, false);
    // Data without a single digit would leave the template's own number in place: a barcode of another book that
    // looks right. Empty data (a blank cell) keeps the number as before.
    if (digits.isEmpty() && !record.data.trimmed().isEmpty())
    {
        throw Exception(QStringLiteral("ISBN data '%1' holds no digit").arg(record.data));
    }
    const QString priceText = keepCharacters(record.addon.isEmpty() ? record.price : record.addon, true);
    // 12 or 13 digits carry the prefix ("978", "979") in front of the book number.
    if (digits.size() > 11)
    {
        const int prefix = isbn.prefixes().indexOf(digits.left(3));
        if (prefix >= 0)
        {
            digits.remove(0, 3);
            isbn.set_prefix(prefix, true);
        }
    }
    if (!digits.isEmpty())
    {
        isbn.set_mainText(digits, true);
    }
    // The ISBN generator knows how a price add-on maps to a price type and a price.
    auto generator = sharedFactory().create("isbn-13");
    auto* properties = Model::capabilityCast<BarcodesLib::IPropertiesISBN>(generator.get());
    if (properties != nullptr && properties->setPriceFromAddon(priceText.toStdString()))
    {
        isbn.set_priceType(properties->priceType(), false);
        isbn.set_price(QString::fromStdString(properties->price()), false);
    }
}

// The AI that the bracket at `open` opens in `text`: the digits up to the closing bracket when they form an AI of
// the table; empty otherwise. `close` receives the position of the closing bracket.
QString openedAi(const QString& text, int open, QChar closing, int& close)
{
    close = text.indexOf(closing, open + 1);
    if (close < 0)
    {
        return QString();
    }
    const QString ai = text.mid(open + 1, close - open - 1);
    for (const QChar c : ai)
    {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        {
            return QString();
        }
    }
    if (BarcodesLib::findApplicationIdentifier(ai.toStdString()).parts.empty())
    {
        return QString();
    }
    return ai;
}

// Bracketed element strings, "(01)09501101530003(17)201231" or with square or curly brackets. A bracket that opens
// no known AI is data of the item before it, so "(10)AB(C)12" keeps "AB(C)12" (GS1 character set 82 holds both
// round brackets). Text before the first AI has no item to go to and throws std::runtime_error. Data is trimmed.
std::vector<BarcodesLib::GS1Item> parseBracketed(const QString& text)
{
    static const QString OPENING = QStringLiteral("([{");
    static const QString CLOSING = QStringLiteral(")]}");
    const int kind = OPENING.indexOf(text.at(0));
    if (kind < 0)
    {
        return {};
    }
    const QChar opening = OPENING.at(kind);
    const QChar closing = CLOSING.at(kind);
    std::vector<std::pair<QString, QString>> found;
    for (int i = 0; i < text.size();)
    {
        int close = -1;
        const QString ai = text.at(i) == opening ? openedAi(text, i, closing, close) : QString();
        if (!ai.isEmpty())
        {
            found.emplace_back(ai, QString());
            i = close + 1;
            continue;
        }
        // Everything up to the next bracket that might open an AI belongs to the current item.
        int next = text.indexOf(opening, i + 1);
        if (next < 0)
        {
            next = text.size();
        }
        if (found.empty())
        {
            throw std::runtime_error(
                QStringLiteral("'%1' does not follow a known AI in brackets").arg(text.mid(i, next - i)).toStdString());
        }
        found.back().second += text.mid(i, next - i);
        i = next;
    }
    std::vector<BarcodesLib::GS1Item> items;
    for (const auto& [ai, data] : found)
    {
        items.push_back({0, ai.toStdString(), data.trimmed().toStdString()});
    }
    return items;
}

bool applyGs1(Elements::GS1& gs1, const DataRecord& record)
{
    const QString text = record.data.trimmed();
    if (text.isEmpty())
    {
        // The rows are templates: their AIs and data take the record's variables.
        std::vector<BarcodesLib::GS1Item> items;
        for (const auto& row : gs1.rows())
        {
            items.push_back({0, substituteVariables(row.appid, QString(), record, false).toStdString(),
                             substituteVariables(row.data, QString(), record, false).toStdString()});
        }
        gs1.set_generatorsLibItems(items, true);
        return true;
    }
    std::vector<BarcodesLib::GS1Item> items;
    try
    {
        items = BarcodesLib::parseElementString(text.toStdString());
        if (items.empty())
        {
            items = parseBracketed(text);
        }
    }
    catch (const std::exception& e)
    {
        spdlog::error("GS1: error parsing '{}': {}", text, e.what());
        return false;
    }
    if (items.empty())
    {
        return false;
    }
    gs1.set_generatorsLibItems(items, true);
    return true;
}

} // namespace

DataRecord::DataRecord(const QString& data, const QString& addon, const QString& price, const QString& isbn,
                       const QVariantMap& variables)
    : data(data), addon(addon), price(price), isbn(isbn), variables(variables)
{
    const std::array<std::pair<QLatin1String, const QString*>, 4> named{{
        {DATA_KEY, &data},
        {ADDON_KEY, &addon},
        {PRICE_KEY, &price},
        {ISBN_KEY, &isbn},
    }};
    for (const auto& [key, value] : named)
    {
        if (!value->isEmpty())
        {
            this->variables.insert(key, *value);
        }
    }
}

DataRecord DataRecord::fromString(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    return DataRecord(parts.value(0).trimmed(), parts.value(1).trimmed());
}

DataRecord DataRecord::fromString(const QString& text, const Main& model)
{
    // Only an add-on or a price can take what follows the ";"; elsewhere it is part of the data (a vCard's
    // "N:Doe;John", a QR Code's "key=1;value=2").
    if (model.addonText() != nullptr || model.isbn() != nullptr)
    {
        return fromString(text);
    }
    return DataRecord(text.trimmed());
}

DataRecord DataRecord::fromModel(const Main& model)
{
    if (const auto* multiline = static_cast<const Elements::StringProperty*>(model.mainTextMultiline()))
    {
        return DataRecord(multiline->text());
    }
    if (const auto* isbn = static_cast<const Elements::ISBN*>(model.isbn()))
    {
        return DataRecord(isbn->prefixes().value(isbn->prefix()) + isbn->mainText(), QString(), isbn->price());
    }
    if (const auto* gs1 = static_cast<const Elements::GS1*>(model.gs1()))
    {
        QString data;
        for (const auto& row : gs1->rows())
        {
            data += QStringLiteral("(%1)%2").arg(row.appid.trimmed(), row.data.trimmed());
        }
        return DataRecord(data);
    }
    if (const auto* mainText = static_cast<const Elements::StringProperty*>(model.mainText()))
    {
        const auto* addonText = static_cast<const Elements::StringProperty*>(model.addonText());
        return DataRecord(mainText->text(), addonText != nullptr ? addonText->text() : QString());
    }
    return DataRecord();
}

QString DataRecord::toString(const DataRecord& record, const QString& fallback)
{
    if (record.data.isEmpty())
    {
        return fallback;
    }
    if (!record.addon.isEmpty())
    {
        return record.data + QLatin1Char(';') + record.addon;
    }
    if (!record.price.isEmpty())
    {
        return record.data + QLatin1Char(';') + record.price;
    }
    return record.data;
}

void PrintTo(const DataRecord& record, std::ostream* os)
{
    *os << "DataRecord{data \"" << record.data.toStdString() << "\", addon \"" << record.addon.toStdString()
        << "\", price \"" << record.price.toStdString() << "\", isbn \"" << record.isbn.toStdString() << "\", "
        << record.variables.size() << " variables}";
}

QString substituteVariables(const QString& text, const QString& data, const DataRecord& record, bool dataWhenUnchanged)
{
    if (!data.isEmpty() && !dataWhenUnchanged)
    {
        return data;
    }
    // Without an opening brace no placeholder can match (no character folds to one), so no variable changes the
    // text; a text past the bound still goes the long way, which refuses it.
    if (text.size() <= MAX_FILLED_TEXT_LENGTH && !text.contains(QLatin1Char('{')))
    {
        return dataWhenUnchanged ? data : text;
    }
    QString filled = text;
    for (auto it = record.variables.constBegin(); it != record.variables.constEnd(); ++it)
    {
        const QString placeholder = QLatin1Char('{') + it.key() + QLatin1Char('}');
        const QString value = it.value().toString();
        // A value holding placeholders of later keys multiplies the text with every key: eight values of ten
        // placeholders each would make 10^8 copies. The length is checked before the text is built.
        const qint64 growth = value.size() - placeholder.size();
        // Counted only when the text could pass the bound at all, so that short texts cost nothing more.
        if (growth > 0 && filled.size() + filled.size() / placeholder.size() * growth > MAX_FILLED_TEXT_LENGTH &&
            filled.size() + filled.count(placeholder, Qt::CaseInsensitive) * growth > MAX_FILLED_TEXT_LENGTH)
        {
            throw Exception(FILLED_TEXT_TOO_LONG.arg(MAX_FILLED_TEXT_LENGTH));
        }
        // QString::replace continues after each inserted value, so a value holding its own placeholder ends.
        filled.replace(placeholder, value, Qt::CaseInsensitive);
    }
    if (dataWhenUnchanged && filled == text)
    {
        return data;
    }
    return filled;
}

namespace Model
{

bool Main::applyData(const DataRecord& record)
{
    if (m_vcard)
    {
        fillTemplates(*m_vcard, record, VCARD_TEXTS);
        return true;
    }
    if (m_wifi)
    {
        fillTemplates(*m_wifi, record, WIFI_TEXTS);
        return true;
    }
    if (m_epc)
    {
        // A record whose amount is no number is refused whole, before anything changes; a record without an
        // amount leaves the document's amount as it is.
        double amount = 0.0;
        const AmountState state = recordAmount(record, amount);
        if (state == AmountState::Invalid)
        {
            return false;
        }
        fillTemplates(*m_epc, record, EPC_TEXTS);
        if (state == AmountState::Valid)
        {
            m_epc->set_amount(amount, false);
        }
        return true;
    }
    if (m_mainTextMultiline)
    {
        m_mainTextMultiline->set_text(substituteVariables(m_mainTextMultiline->text(), record.data, record, true),
                                      true);
        return true;
    }
    if (m_isbn)
    {
        applyIsbn(*m_isbn, record);
        return true;
    }
    if (m_gs1)
    {
        return applyGs1(*m_gs1, record);
    }
    if (!m_mainText)
    {
        return false;
    }
    m_mainText->set_text(substituteVariables(m_mainText->text(), record.data, record, true), true);
    if (m_addonText)
    {
        m_addonText->set_text(substituteVariables(m_addonText->text(), record.addon, record, true), true);
    }
    return true;
}

} // namespace Model
