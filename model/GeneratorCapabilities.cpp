/*
 * Moves values between a document's elements and its symbology's generator, one capability
 * interface at a time and in both directions. Writing walks one ordered step table and pushes the
 * elements into the generator. Reading is split in two: a second table takes over settings, option
 * lists and switches, and a separate function takes over the data values. A new document needs the
 * settings first, because some data values, such as the ISBN prefix, are indexes into lists that
 * the settings pass fills in. Which table steps suit a generator class is worked out once per
 * thread and remembered in a bit mask.
 */
#include "model/GeneratorCapabilities.h"

#include "barcodeslib/Capabilities.h"
#include "model/CapabilityCast.h"
#include "model/Main.h"
#include "model/elements/Addon.h"
#include "model/elements/BarHeight.h"
#include "model/elements/BoolProperty.h"
#include "model/elements/BorderWidth.h"
#include "model/elements/DistanceToAddon.h"
#include "model/elements/EPC.h"
#include "model/elements/GS1.h"
#include "model/elements/Generator1D.h"
#include "model/elements/Generator2D.h"
#include "model/elements/HumanReadableText.h"
#include "model/elements/ISBN.h"
#include "model/elements/ListProperty.h"
#include "model/elements/QR.h"
#include "model/elements/SimpleText.h"
#include "model/elements/StringProperty.h"
#include "model/elements/VCard.h"
#include "model/elements/WiFi.h"

#include <QStringList>
#include <array>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

using namespace BarcodesLib;
using Model::Main;
namespace Elements = Model::Elements;

namespace
{

using GeneratorStep = void (*)(Main&, IGenerator*);

// Counterpart of toUtf8: every text a generator hands out is decoded as UTF-8 here before it
// reaches an element.
QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// Generators are written the texts of every row: ASCII, by far the most common, is copied without the detour through
// a QByteArray (and without any allocation for short texts); UTF-8 gives ASCII the same bytes.
std::string toUtf8(const QString& text)
{
    // The string gets its full length up front, one byte per UTF-16 unit, so the loop can store by
    // index. That length is right only as long as every unit is ASCII.
    std::string ascii(static_cast<std::size_t>(text.size()), '\0');
    const QChar* characters = text.constData();
    for (int i = 0; i < text.size(); ++i)
    {
        const ushort unit = characters[i].unicode();
        // From 0x80 on, UTF-8 needs more than one byte per character, so the half-filled copy is
        // dropped and the whole text is converted anew. "Aé" stores the "A", meets 0xE9 and
        // returns the three bytes from toStdString. Surrogate halves lie above 0x80 too and take
        // the same way out.
        if (unit >= 0x80)
        {
            return text.toStdString();
        }
        ascii[static_cast<std::size_t>(i)] = static_cast<char>(unit);
    }
    return ascii;
}

// Option lists arrive as one comma-joined text; empty choices are kept so that indexes stay aligned, but an
// empty text is a list without choices (whose index then reads -1).
QStringList splitOptions(const std::string& list)
{
    // Splitting an empty QString gives a list with one empty entry, not an empty list, so this
    // case has to return before the split. By contrast "A,,C" becomes three entries, and "C" keeps
    // position 2.
    if (list.empty())
    {
        return QStringList();
    }
    return fromUtf8(list).split(QLatin1Char(','));
}

// Start and stop characters arrive as a run of single characters, such as "ABCD".
QStringList splitCharacters(const std::string& characters)
{
    QStringList list;
    // Each UTF-16 unit becomes its own entry, so the position in the run is the position in the
    // list: "ABCD" gives four entries with "C" at position 2. There is no separator, which is why
    // splitOptions would not do here.
    for (const QChar c : fromUtf8(characters))
    {
        list.append(QString(c));
    }
    return list;
}

// A capability chosen from a list of names: the document keeps the list and the index.
template <typename Cap, std::string (Cap::*List)(), int (Cap::*Index)(), void (Cap::*SetIndex)(int),
          std::shared_ptr<Elements::ListProperty> (Main::*Element)(bool)>
struct OptionList
{
    // Sends only the index; the list belongs to the generator and never travels this way. The
    // element is asked for with false and tested, so a document without it leaves the generator's
    // own setting as it is.
    static void write(Main& model, IGenerator* generator)
    {
        auto* capability = Model::capabilityCast<Cap>(generator);
        auto element = (model.*Element)(false);
        if (capability != nullptr && element)
        {
            (capability->*SetIndex)(element->index());
        }
    }

    // Asks for the element with true and uses it without a null test, because a document being set
    // up has to gain an element for each capability its generator has.
    static void read(Main& model, IGenerator* generator)
    {
        auto* capability = Model::capabilityCast<Cap>(generator);
        if (capability == nullptr)
        {
            return;
        }
        auto element = (model.*Element)(true);
        // The list goes in before the index, so that the index is set against the choices it
        // refers to. The true passed with the index is the direct flag: a default taken from the
        // generator is not an edit to undo.
        element->set_list(splitOptions((capability->*List)()));
        element->set_index((capability->*Index)(), true);
    }
};

// A capability that is one switch.
template <typename Cap, bool (Cap::*Get)(), void (Cap::*Set)(bool),
          std::shared_ptr<Elements::BoolProperty> (Main::*Element)(bool)>
struct Flag
{
    // Like OptionList, a missing element means that the setter is not called and the generator
    // keeps its own value; it is not treated as a switch turned off.
    static void write(Main& model, IGenerator* generator)
    {
        auto* capability = Model::capabilityCast<Cap>(generator);
        auto element = (model.*Element)(false);
        if (capability != nullptr && element)
        {
            (capability->*Set)(element->enabled());
        }
    }

    // Creates the element only when the capability is present, so the presence of the element in
    // the document tells whether the symbology offers the switch.
    static void read(Main& model, IGenerator* generator)
    {
        if (auto* capability = Model::capabilityCast<Cap>(generator))
        {
            (model.*Element)(true)->set_enabled((capability->*Get)(), true);
        }
    }
};

using HumanReadableTextFormatList =
    OptionList<IHumanReadableTextFormat, &IHumanReadableTextFormat::textFormatList,
               &IHumanReadableTextFormat::textFormat, &IHumanReadableTextFormat::setTextFormat,
               &Main::get_humanReadableTextFormat>;
using ErrorCorrectionList =
    OptionList<IErrorCorrection, &IErrorCorrection::errorCorrectionList, &IErrorCorrection::errorCorrection,
               &IErrorCorrection::setErrorCorrection, &Main::get_errorCorrection>;
using AdjustSizeList = OptionList<IAdjustSize, &IAdjustSize::sizeList, &IAdjustSize::sizeIndex,
                                  &IAdjustSize::setSizeIndex, &Main::get_adjustSize>;
using CodeSetList =
    OptionList<ICodeSet, &ICodeSet::codeSetList, &ICodeSet::codeSet, &ICodeSet::setCodeSet, &Main::get_codeSet>;
using RatioList = OptionList<IRatio, &IRatio::ratioList, &IRatio::ratio, &IRatio::setRatio, &Main::get_ratio>;
using NumberSystemList = OptionList<INumberSystem, &INumberSystem::numberSystemList, &INumberSystem::numberSystem,
                                    &INumberSystem::setNumberSystem, &Main::get_numberSystem>;
using BorderTypeList = OptionList<IBorderType, &IBorderType::borderTypeList, &IBorderType::borderType,
                                  &IBorderType::setBorderType, &Main::get_borderType>;
using ColsList = OptionList<ICols, &ICols::colsList, &ICols::cols, &ICols::setCols, &Main::get_dataColumns>;
using RowWidthList =
    OptionList<IDataBarExpandedStacked, &IDataBarExpandedStacked::segmentsList, &IDataBarExpandedStacked::segments,
               &IDataBarExpandedStacked::setSegments, &Main::get_rowWidth>;

using LightMarginIndicatorFlag = Flag<ILightMarginIndicator, &ILightMarginIndicator::lightMarginIndicator,
                                      &ILightMarginIndicator::setLightMarginIndicator, &Main::get_lightMarginIndicator>;
using SquareSymbolFlag =
    Flag<ISquareSymbol, &ISquareSymbol::squareSymbol, &ISquareSymbol::setSquareSymbol, &Main::get_squareSymbol>;
using StartStopCharactersFlag = Flag<IStartStopCharacters, &IStartStopCharacters::startStopCharacters,
                                     &IStartStopCharacters::setStartStopCharacters, &Main::get_startStopCharacters>;
using CheckDigitFlag = Flag<ICheckDigit, &ICheckDigit::checkDigit, &ICheckDigit::setCheckDigit, &Main::get_checkDigit>;
using FullAsciiFlag = Flag<IFullASCIICharSet, &IFullASCIICharSet::fullASCIICharSet,
                           &IFullASCIICharSet::setFullASCIICharSet, &Main::get_fullAscii>;

// The twenty contact fields in their property order, with the record field each one travels in.
struct VCardField
{
    // The getter and the setter are pointers to members of the element, called through .* on
    // whichever element is at hand.
    const QString& (Elements::VCard::*get)() const;
    // The bool is the direct flag of the copy functions, handed through unchanged for each field.
    void (Elements::VCard::*set)(const QString&, bool);
    // A function rather than a pointer to member, because some fields sit one level deeper, as in
    // workAddress.street, where a pointer to a member of VCardData cannot reach. It returns a
    // reference that can be written to, so the same entry serves both to fill a record and to read
    // one.
    std::string& (*field)(VCardData&);
};

// Used by writeVCard and copyVCard alike, so an entry added here travels both ways. The array size
// must follow the number of entries: too many do not compile, but too few leave null pointers at
// the end, which the loops would call. The lambdas capture nothing, which is what lets them
// convert to plain function pointers.
constexpr std::array<VCardField, 20> VCARD_FIELDS{{
    {&Elements::VCard::prefix, &Elements::VCard::set_prefix, [](VCardData& d) -> std::string& { return d.prefix; }},
    {&Elements::VCard::firstName, &Elements::VCard::set_firstName,
     [](VCardData& d) -> std::string& { return d.firstName; }},
    {&Elements::VCard::lastName, &Elements::VCard::set_lastName,
     [](VCardData& d) -> std::string& { return d.lastName; }},
    {&Elements::VCard::suffix, &Elements::VCard::set_suffix, [](VCardData& d) -> std::string& { return d.suffix; }},
    {&Elements::VCard::org, &Elements::VCard::set_org, [](VCardData& d) -> std::string& { return d.org; }},
    {&Elements::VCard::title, &Elements::VCard::set_title, [](VCardData& d) -> std::string& { return d.title; }},
    {&Elements::VCard::email, &Elements::VCard::set_email, [](VCardData& d) -> std::string& { return d.email; }},
    {&Elements::VCard::url, &Elements::VCard::set_url, [](VCardData& d) -> std::string& { return d.url; }},
    {&Elements::VCard::workPhone, &Elements::VCard::set_workPhone,
     [](VCardData& d) -> std::string& { return d.workPhone; }},
    {&Elements::VCard::workStreetAddress, &Elements::VCard::set_workStreetAddress,
     [](VCardData& d) -> std::string& { return d.workAddress.street; }},
    // 10
    {&Elements::VCard::workCity, &Elements::VCard::set_workCity,
     [](VCardData& d) -> std::string& { return d.workAddress.city; }},
    {&Elements::VCard::workRegion, &Elements::VCard::set_workRegion,
     [](VCardData& d) -> std::string& { return d.workAddress.region; }},
    {&Elements::VCard::workPostCode, &Elements::VCard::set_workPostCode,
     [](VCardData& d) -> std::string& { return d.workAddress.postCode; }},
    {&Elements::VCard::workCountry, &Elements::VCard::set_workCountry,
     [](VCardData& d) -> std::string& { return d.workAddress.country; }},
    {&Elements::VCard::homePhone, &Elements::VCard::set_homePhone,
     [](VCardData& d) -> std::string& { return d.homePhone; }},
    {&Elements::VCard::homeStreetAddress, &Elements::VCard::set_homeStreetAddress,
     [](VCardData& d) -> std::string& { return d.homeAddress.street; }},
    {&Elements::VCard::homeCity, &Elements::VCard::set_homeCity,
     [](VCardData& d) -> std::string& { return d.homeAddress.city; }},
    {&Elements::VCard::homeRegion, &Elements::VCard::set_homeRegion,
     [](VCardData& d) -> std::string& { return d.homeAddress.region; }},
    {&Elements::VCard::homePostCode, &Elements::VCard::set_homePostCode,
     [](VCardData& d) -> std::string& { return d.homeAddress.postCode; }},
    {&Elements::VCard::homeCountry, &Elements::VCard::set_homeCountry,
     [](VCardData& d) -> std::string& { return d.homeAddress.country; }},
}};

// The text fields of a credit transfer, in property order; the amount travels apart.
struct EpcField
{
    // Same scheme as VCardField: one entry holds the element's getter, its setter and the way to
    // the record's field.
    const QString& (Elements::EPC::*get)() const;
    void (Elements::EPC::*set)(const QString&, bool);
    std::string& (*field)(EpcData&);
};

// Shared by writeEPC and copyEPC, so both directions cover the same fields. As with the contact
// table, the array size has to match the entries, or null pointers remain at the end.
constexpr std::array<EpcField, 7> EPC_FIELDS{{
    {&Elements::EPC::receiver, &Elements::EPC::set_receiver, [](EpcData& d) -> std::string& { return d.receiver; }},
    {&Elements::EPC::iban, &Elements::EPC::set_iban, [](EpcData& d) -> std::string& { return d.iban; }},
    {&Elements::EPC::bic, &Elements::EPC::set_bic, [](EpcData& d) -> std::string& { return d.bic; }},
    {&Elements::EPC::purpose, &Elements::EPC::set_purpose, [](EpcData& d) -> std::string& { return d.purpose; }},
    {&Elements::EPC::paymentReference, &Elements::EPC::set_paymentReference,
     [](EpcData& d) -> std::string& { return d.paymentReference; }},
    {&Elements::EPC::remittanceInformation, &Elements::EPC::set_remittanceInformation,
     [](EpcData& d) -> std::string& { return d.remittanceInformation; }},
    {&Elements::EPC::notes, &Elements::EPC::set_notes, [](EpcData& d) -> std::string& { return d.notes; }},
}};

// --- document -> generator, one function per capability ---

void writeGenerator1D(Main& model, IGenerator* generator)
{
    auto* capability = Model::capabilityCast<IGenerator1D>(generator);
    // The static_cast checks nothing at run time, so the accessor and the type named in the cast
    // have to belong together; a step copied for a new capability must change both. The result is
    // null when the document lacks the element, and then the generator keeps its own value.
    auto* element = static_cast<Elements::Generator1D*>(model.generator1D());
    if (capability != nullptr && element)
    {
        capability->setWidthAdjustment(element->widthAdjustment());
    }
}

// Both values are sent whatever automaticSetup says; how the width counts under automatic setup is
// left to the generator.
void writeGenerator2D(Main& model, IGenerator* generator)
{
    auto* capability = Model::capabilityCast<IGenerator2D>(generator);
    auto* element = static_cast<Elements::Generator2D*>(model.generator2D());
    if (capability != nullptr && element)
    {
        capability->setSymbolWidth(element->symbolWidth());
        capability->setAutomaticSetup(element->automaticSetup());
    }
}

// Runs before writeMainText and writeVCard in WRITE_ORDER, so a later step that also sets the text
// has the last word.
void writeMainTextMultiline(Main& model, IGenerator* generator)
{
    auto* capability = Model::capabilityCast<IMainTextMultiline>(generator);
    auto* element = static_cast<Elements::StringProperty*>(model.mainTextMultiline());
    if (capability != nullptr && element)
    {
        capability->setText(toUtf8(element->text()));
    }
}

// Has its own element, separate from the multi-line text. A generator with both capabilities gets
// each text whose element exists, the single-line one last.
void writeMainText(Main& model, IGenerator* generator)
{
    auto* capability = Model::capabilityCast<IMainText>(generator);
    auto* element = static_cast<Elements::StringProperty*>(model.mainText());
    if (capability != nullptr && element)
    {
        capability->setText(toUtf8(element->text()));
    }
}

// Handles only the add-on's data; its font and alignment belong to another capability and go
// through writeAddon.
void writeAddonText(Main& model, IGenerator* generator)
{
    auto* capability = Model::capabilityCast<IAddonText>(generator);
    auto* element = static_cast<Elements::StringProperty*>(model.addonText());
    if (capability != nullptr && element)
    {
        capability->setAddonText(toUtf8(element->text()));
    }
}

// Sends appearance only. The counterpart readAddon takes over the same five values, so a setting
// added here needs its line there as well.
void writeAddon(Main& model, IGenerator* generator)
{
    auto* capability = Model::capabilityCast<IAddon>(generator);
    auto* element = static_cast<Elements::Addon*>(model.addon());
    if (capability != nullptr && element)
    {
        capability->setAddonJustify(element->justify());
        capability->setAddonAutoSize(element->autoSize());
        capability->setAddonFontSize(element->fontSize());
        capability->setAddonFontFamily(toUtf8(element->fontFamily()));
        capability->setAddonFontStyle(toUtf8(element->fontStyle()));
    }
}

// Sends in one step what comes back in two: readISBNLists takes the lists and three of the
// indexes, and copyISBN takes the prefix, the main text and the price.
void writeISBN(Main& model, IGenerator* generator)
{
    auto* capability = Model::capabilityCast<IPropertiesISBN>(generator);
    auto* element = static_cast<Elements::ISBN*>(model.isbn());
    if (capability == nullptr || !element)
    {
        return;
    }
    // The generator derives the printed forms from the indexes, so they go before the main text, and the main
    // text before the price.
    capability->setPrefix(element->prefix());
    capability->setPriceType(element->priceType());
    capability->setTextType(element->textType());
    capability->setFormatType(element->formatType());
    capability->setMainText(toUtf8(element->mainText()));
    capability->setPrice(toUtf8(element->price()));
}

// Hands the contact over as one whole record, not field by field, so a field that is blank in the
// document also replaces whatever the generator held.
void writeVCard(Main& model, IGenerator* generator)
{
    auto* capability = Model::capabilityCast<IGeneratorVCard>(generator);
    auto* element = static_cast<Elements::VCard*>(model.vcard());
    if (capability == nullptr || !element)
    {
        return;
    }
    // Starts from a fresh record instead of the generator's current one, so nothing from an
    // earlier contact can remain in it.
    VCardData record;
    for (const auto& field : VCARD_FIELDS)
    {
        // The outer parentheses are needed because a call binds tighter than .*; without them the
        // compiler would try to call field.get itself. The left side writes through the reference
        // that the accessor returns.
        field.field(record) = toUtf8(((*element).*field.get)());
    }
    capability->setVCard(record);
}

// Sends the chosen encryption but not the names of the choices: those flow only from the generator
// to the document, in copyWiFi.
void writeWiFi(Main& model, IGenerator* generator)
{
    auto* capability = Model::capabilityCast<IGeneratorWiFi>(generator);
    auto* element = static_cast<Elements::WiFi*>(model.wifi());
    if (capability == nullptr || !element)
    {
        return;
    }
    WiFiData record;
    record.ssid = toUtf8(element->ssid());
    record.password = toUtf8(element->password());
    record.hidden = element->hidden();
    record.encryption = element->encryption();
    capability->setWiFi(record);
}

// Builds a fresh record and hands it over whole, as writeVCard does, so blank fields overwrite
// too.
void writeEPC(Main& model, IGenerator* generator)
{
    auto* capability = Model::capabilityCast<IGeneratorEPC>(generator);
    auto* element = static_cast<Elements::EPC*>(model.epc());
    if (capability == nullptr || !element)
    {
        return;
    }
    EpcData record;
    for (const auto& field : EPC_FIELDS)
    {
        field.field(record) = toUtf8(((*element).*field.get)());
    }
    // The amount is not a text and so has no entry in EPC_FIELDS; it has to be copied by hand here
    // and again in copyEPC.
    record.amount = element->amount();
    capability->setEpc(record);
}

void writeDistanceToAddon(Main& model, IGenerator* generator)
{
    auto* capability = Model::capabilityCast<IDistanceToAddon>(generator);
    auto* element = static_cast<Elements::DistanceToAddon*>(model.distanceToAddon());
    if (capability != nullptr && element)
    {
        capability->setDistanceToAddon(element->distance());
    }
}

// The start and the stop character share one capability but have an element each, so WRITE_ORDER
// lists two steps with the same test. Either element may be missing without holding up the other.
void writeStartSymbol(Main& model, IGenerator* generator)
{
    auto* capability = Model::capabilityCast<IPrefSuffCharacters>(generator);
    auto* element = static_cast<Elements::ListProperty*>(model.startSymbol());
    if (capability != nullptr && element)
    {
        capability->setStartCharacter(element->index());
    }
}

// Independent of writeStartSymbol: the two indexes refer to two lists, which need not be equal.
void writeStopSymbol(Main& model, IGenerator* generator)
{
    auto* capability = Model::capabilityCast<IPrefSuffCharacters>(generator);
    auto* element = static_cast<Elements::ListProperty*>(model.stopSymbol());
    if (capability != nullptr && element)
    {
        capability->setStopCharacter(element->index());
    }
}

// The fixed height is sent even when the automatic height is on, so that the generator holds both
// values and the choice between them is its own.
void writeBarHeight(Main& model, IGenerator* generator)
{
    auto* capability = Model::capabilityCast<IBarHeight>(generator);
    auto* element = static_cast<Elements::BarHeight*>(model.barHeight());
    if (capability != nullptr && element)
    {
        capability->setAutomaticBarHeight(element->automaticBarHeight());
        capability->setBarHeight(element->barHeight());
    }
}

// The list of mask names is not sent, only the chosen index; readQR brings the names into the
// document.
void writeQR(Main& model, IGenerator* generator)
{
    auto* capability = Model::capabilityCast<IQRCodeSpecific>(generator);
    auto* element = static_cast<Elements::QR*>(model.qr());
    if (capability != nullptr && element)
    {
        capability->setBitMask(element->bitMask());
        capability->setReserveEmptySpace(element->reserveEmptySpace());
        capability->setCenterEmptySpace(element->centerEmptySpace());
        capability->setReduceEmptySpace(element->reduceEmptySpace());
    }
}

void writeBorderWidth(Main& model, IGenerator* generator)
{
    auto* capability = Model::capabilityCast<IBorderWidth>(generator);
    auto* element = static_cast<Elements::BorderWidth*>(model.borderWidth());
    if (capability != nullptr && element)
    {
        capability->setBorderWidth(element->width());
    }
}

// The element converts its rows to the library's item type, and the items go over in one call, so
// the number and order of the rows are carried along. copyGS1 is the way back.
void writeGS1(Main& model, IGenerator* generator)
{
    auto* capability = Model::capabilityCast<IGS1Data>(generator);
    auto* element = static_cast<Elements::GS1*>(model.gs1());
    if (capability != nullptr && element)
    {
        capability->setItems(element->generatorsLibItems());
    }
}

// Covers the look of the printed text, not its content, which comes from the data steps.
// readHumanReadableText mirrors the same five values.
void writeHumanReadableText(Main& model, IGenerator* generator)
{
    auto* capability = Model::capabilityCast<IHumanReadableText>(generator);
    auto* element = static_cast<Elements::HumanReadableText*>(model.humanReadableText());
    if (capability != nullptr && element)
    {
        capability->setTextVisible(element->visible());
        capability->setTextAutoSize(element->autoSize());
        capability->setTextSize(element->size());
        capability->setTextFontFamily(toUtf8(element->fontFamily()));
        capability->setTextFontStyle(toUtf8(element->fontStyle()));
    }
}

void writeSimpleText(Main& model, IGenerator* generator)
{
    auto* capability = Model::capabilityCast<ISimpleText>(generator);
    auto* element = static_cast<Elements::SimpleText*>(model.simpleText());
    if (capability != nullptr && element)
    {
        capability->setTextBelow(element->below());
        capability->setTextDistance(element->distance());
    }
}

// Gives each interface test the same plain signature, so that tests for unrelated interfaces fit
// into one table. A null generator yields false, as dynamic_cast passes null through.
template <typename Cap> bool implements(IGenerator* generator)
{
    return dynamic_cast<Cap*>(generator) != nullptr;
}

// A configuring or reading step with the test of the capability it needs: without it the step does nothing.
struct CapabilityStep
{
    // Must depend on the generator's class alone and never on its current state, because stepsOf
    // keeps the answer and reuses it for other objects of that class.
    bool (*applies)(IGenerator*);
    // Looks up the capability and, when writing, the element again for itself, so running a step
    // needs nothing passed on from the test.
    GeneratorStep run;
};

// The order in which a generator is configured. It matters where a generator derives state from an earlier
// setter: the multi-line text goes before the contact record, so that a vCard generator's own text wins.
constexpr std::array<CapabilityStep, 33> WRITE_ORDER{{
    {implements<IGenerator1D>, writeGenerator1D},
    {implements<IGenerator2D>, writeGenerator2D},
    {implements<IMainTextMultiline>, writeMainTextMultiline},
    {implements<IMainText>, writeMainText},
    {implements<IAddonText>, writeAddonText},
    {implements<IAddon>, writeAddon},
    {implements<IPropertiesISBN>, writeISBN},
    {implements<IGeneratorVCard>, writeVCard},
    {implements<IGeneratorWiFi>, writeWiFi},
    {implements<IGeneratorEPC>, writeEPC},
    // 10
    {implements<ILightMarginIndicator>, LightMarginIndicatorFlag::write},
    {implements<ISquareSymbol>, SquareSymbolFlag::write},
    {implements<IDistanceToAddon>, writeDistanceToAddon},
    {implements<IStartStopCharacters>, StartStopCharactersFlag::write},
    {implements<ICheckDigit>, CheckDigitFlag::write},
    {implements<IFullASCIICharSet>, FullAsciiFlag::write},
    {implements<IPrefSuffCharacters>, writeStartSymbol},
    {implements<IPrefSuffCharacters>, writeStopSymbol},
    {implements<IBarHeight>, writeBarHeight},
    {implements<IErrorCorrection>, ErrorCorrectionList::write},
    // 20
    {implements<IHumanReadableTextFormat>, HumanReadableTextFormatList::write},
    {implements<IAdjustSize>, AdjustSizeList::write},
    {implements<IQRCodeSpecific>, writeQR},
    {implements<ICodeSet>, CodeSetList::write},
    {implements<IRatio>, RatioList::write},
    {implements<INumberSystem>, NumberSystemList::write},
    {implements<IBorderType>, BorderTypeList::write},
    {implements<IBorderWidth>, writeBorderWidth},
    {implements<ICols>, ColsList::write},
    {implements<IGS1Data>, writeGS1},
    // 30
    {implements<IDataBarExpandedStacked>, RowWidthList::write},
    {implements<IHumanReadableText>, writeHumanReadableText},
    {implements<ISimpleText>, writeSimpleText},
}};

// The steps a generator class has the capability for, by class.
using KnownSteps = std::vector<std::pair<const std::type_info*, std::uint64_t>>;

// The steps of `order` a generator's class has the capability for, one bit each. A class implements the same
// interfaces in every object, so the tests run once per class and thread (`known` is the thread's); the others
// would do nothing.
template <std::size_t N>
std::uint64_t stepsOf(IGenerator* generator, const std::array<CapabilityStep, N>& order, KnownSteps& known)
{
    // The mask has 64 bits, so a longer table stops the build here instead of losing its last
    // steps.
    static_assert(N <= 64, "one bit per step");
    // For a polymorphic object typeid gives the actual class behind the pointer, not IGenerator.
    // With a null pointer it would throw std::bad_typeid, which is why the callers return on null
    // first. The type_info object lives until the program ends, so its address may be kept.
    const std::type_info* type = &typeid(*generator);
    // A plain search is enough: the list gains an entry only when a class is first met on this
    // thread, so it stays about as short as the number of symbologies in use.
    for (const auto& entry : known)
    {
        // Comparing addresses is quick. Should one class ever have two type_info objects, the only
        // effect is a second entry with the same bits.
        if (entry.first == type)
        {
            return entry.second;
        }
    }
    std::uint64_t steps = 0;
    for (std::size_t i = 0; i < N; ++i)
    {
        if (order[i].applies(generator))
        {
            // Step i owns bit i. A class with only the steps 0, 3 and 18 gets 1 + 8 + 262144 =
            // 262153. The one has to be 64 bits wide before the shift, as WRITE_ORDER reaches
            // index 32, beyond a 32-bit integer.
            steps |= std::uint64_t{1} << i;
        }
    }
    // The entry holds no trace of the table it was made from, so a list must be used with one
    // table only. Bit 2 means the multi-line text in WRITE_ORDER but the add-on in READ_ORDER.
    known.emplace_back(type, steps);
    return steps;
}

// --- generator -> document defaults, one function per capability ---

void readGenerator1D(Main& model, IGenerator* generator)
{
    // Without the capability no element is created. The setters of all these settings readers get
    // true for direct, so that the defaults of a new document do not appear as steps the user
    // could undo.
    if (auto* capability = Model::capabilityCast<IGenerator1D>(generator))
    {
        model.get_generator1D(true)->set_widthAdjustment(capability->widthAdjustment(), true);
    }
}

// Mirrors writeGenerator2D; a value present in only one of the two would either never reach the
// generator or never get its default.
void readGenerator2D(Main& model, IGenerator* generator)
{
    if (auto* capability = Model::capabilityCast<IGenerator2D>(generator))
    {
        auto element = model.get_generator2D(true);
        element->set_symbolWidth(capability->symbolWidth(), true);
        element->set_automaticSetup(capability->automaticSetup(), true);
    }
}

// Takes the add-on's appearance only; its text is data and follows in readCapabilityValues.
void readAddon(Main& model, IGenerator* generator)
{
    if (auto* capability = Model::capabilityCast<IAddon>(generator))
    {
        auto element = model.get_addon(true);
        element->set_justify(capability->addonJustify(), true);
        element->set_autoSize(capability->addonAutoSize(), true);
        element->set_fontSize(capability->addonFontSize(), true);
        element->set_fontFamily(fromUtf8(capability->addonFontFamily()), true);
        element->set_fontStyle(fromUtf8(capability->addonFontStyle()), true);
    }
}

void readDistanceToAddon(Main& model, IGenerator* generator)
{
    if (auto* capability = Model::capabilityCast<IDistanceToAddon>(generator))
    {
        model.get_distanceToAddon(true)->set_distance(capability->distanceToAddon(), true);
    }
}

// One step fills both elements, whereas writing takes two, so this capability appears once in
// READ_ORDER and twice in WRITE_ORDER.
void readStartStopSymbols(Main& model, IGenerator* generator)
{
    auto* capability = Model::capabilityCast<IPrefSuffCharacters>(generator);
    if (capability == nullptr)
    {
        return;
    }
    auto start = model.get_startSymbol(true);
    // The characters come without separators and therefore go through splitCharacters. As with the
    // other lists, the list is set before its index.
    start->set_list(splitCharacters(capability->startCharacterList()));
    start->set_index(capability->startCharacter(), true);
    auto stop = model.get_stopSymbol(true);
    stop->set_list(splitCharacters(capability->stopCharacterList()));
    stop->set_index(capability->stopCharacter(), true);
}

void readBarHeight(Main& model, IGenerator* generator)
{
    if (auto* capability = Model::capabilityCast<IBarHeight>(generator))
    {
        auto element = model.get_barHeight(true);
        element->set_automaticBarHeight(capability->automaticBarHeight(), true);
        element->set_barHeight(capability->barHeight(), true);
    }
}

void readQR(Main& model, IGenerator* generator)
{
    if (auto* capability = Model::capabilityCast<IQRCodeSpecific>(generator))
    {
        auto element = model.get_qr(true);
        // The mask names are set before the mask, which is an index into them, and they take no
        // direct flag because they are not an edit.
        element->set_bitMasks(splitOptions(capability->bitMaskList()));
        element->set_bitMask(capability->bitMask(), true);
        element->set_reserveEmptySpace(capability->reserveEmptySpace(), true);
        element->set_centerEmptySpace(capability->centerEmptySpace(), true);
        element->set_reduceEmptySpace(capability->reduceEmptySpace(), true);
    }
}

void readBorderWidth(Main& model, IGenerator* generator)
{
    if (auto* capability = Model::capabilityCast<IBorderWidth>(generator))
    {
        model.get_borderWidth(true)->set_width(capability->borderWidth(), true);
    }
}

// Prepares the ISBN element for copyISBN: after this step its four lists are filled, but its data
// values are still to come.
void readISBNLists(Main& model, IGenerator* generator)
{
    if (auto* capability = Model::capabilityCast<IPropertiesISBN>(generator))
    {
        auto element = model.get_isbn(true);
        element->set_prefixes(splitOptions(capability->prefixList()));
        element->set_priceTypes(splitOptions(capability->priceTypeList()));
        element->set_textTypes(splitOptions(capability->textTypeList()));
        element->set_formatTypes(splitOptions(capability->formatTypeList()));
        // Three indexes are set for four lists. The prefix is part of the data and is left to
        // copyISBN, where the caller decides whether the change can be undone.
        element->set_priceType(capability->priceType(), true);
        element->set_textType(capability->textType(), true);
        element->set_formatType(capability->formatType(), true);
    }
}

// The text size is stored even when automatic sizing is on, so a default is there once the user
// turns that off.
void readHumanReadableText(Main& model, IGenerator* generator)
{
    if (auto* capability = Model::capabilityCast<IHumanReadableText>(generator))
    {
        auto element = model.get_humanReadableText(true);
        element->set_visible(capability->textVisible(), true);
        element->set_autoSize(capability->textAutoSize(), true);
        element->set_size(capability->textSize(), true);
        element->set_fontFamily(fromUtf8(capability->textFontFamily()), true);
        element->set_fontStyle(fromUtf8(capability->textFontStyle()), true);
    }
}

void readSimpleText(Main& model, IGenerator* generator)
{
    if (auto* capability = Model::capabilityCast<ISimpleText>(generator))
    {
        auto element = model.get_simpleText(true);
        element->set_below(capability->textBelow(), true);
        element->set_distance(capability->textDistance(), true);
    }
}

// The settings a new document takes from its generator, in this order; the data values follow through
// copyGeneratorValues.
constexpr std::array<CapabilityStep, 24> READ_ORDER{{
    {implements<IGenerator1D>, readGenerator1D},
    {implements<IGenerator2D>, readGenerator2D},
    {implements<IAddon>, readAddon},
    {implements<ILightMarginIndicator>, LightMarginIndicatorFlag::read},
    {implements<ISquareSymbol>, SquareSymbolFlag::read},
    {implements<IDistanceToAddon>, readDistanceToAddon},
    {implements<IStartStopCharacters>, StartStopCharactersFlag::read},
    {implements<ICheckDigit>, CheckDigitFlag::read},
    {implements<IFullASCIICharSet>, FullAsciiFlag::read},
    {implements<IPrefSuffCharacters>, readStartStopSymbols},
    // 10
    {implements<IBarHeight>, readBarHeight},
    {implements<IErrorCorrection>, ErrorCorrectionList::read},
    {implements<IHumanReadableTextFormat>, HumanReadableTextFormatList::read},
    {implements<IAdjustSize>, AdjustSizeList::read},
    {implements<IQRCodeSpecific>, readQR},
    {implements<ICodeSet>, CodeSetList::read},
    {implements<IRatio>, RatioList::read},
    {implements<IBorderType>, BorderTypeList::read},
    {implements<IBorderWidth>, readBorderWidth},
    {implements<IDataBarExpandedStacked>, RowWidthList::read},
    // 20
    {implements<ICols>, ColsList::read},
    {implements<IPropertiesISBN>, readISBNLists},
    {implements<IHumanReadableText>, readHumanReadableText},
    {implements<ISimpleText>, readSimpleText},
}};

// Runs the steps of `order` that the generator's class has the capability for, in their order.
template <std::size_t N>
void runSteps(Main& model, IGenerator* generator, const std::array<CapabilityStep, N>& order, KnownSteps& known)
{
    // The mask is fetched once before the loop. It was made from this same table, so bit i and
    // order[i] always belong together.
    const std::uint64_t steps = stepsOf(generator, order, known);
    for (std::size_t i = 0; i < N; ++i)
    {
        // Bits are tested from the lowest up, which is the order of the table; jumping over steps
        // that do not apply never changes the order of the others.
        if ((steps & (std::uint64_t{1} << i)) != 0)
        {
            order[i].run(model, generator);
        }
    }
}

// --- generator -> document values (copyGeneratorValues) ---

void copyVCard(Main& model, IGeneratorVCard& capability, bool direct)
{
    auto element = model.get_vcard(true);
    // A copy that is deliberately not const, because the accessors in VCARD_FIELDS take the record
    // by non-const reference even when it is only read. Changing the copy does not touch the
    // generator.
    VCardData record = capability.vCard();
    for (const auto& field : VCARD_FIELDS)
    {
        ((*element).*field.set)(fromUtf8(field.field(record)), direct);
    }
}

// Brings back all that writeWiFi sends, plus the names of the encryption choices.
void copyWiFi(Main& model, IGeneratorWiFi& capability, bool direct)
{
    auto element = model.get_wifi(true);
    const WiFiData record = capability.wiFi();
    element->set_ssid(fromUtf8(record.ssid), direct);
    element->set_password(fromUtf8(record.password), direct);
    element->set_hidden(record.hidden, direct);
    // The names are the generator's, not the user's: replaced without an undo step in any case.
    element->set_encryptions(splitOptions(capability.encryptionList()));
    // Set after the names, so that the index refers to the generator's current list. Unlike the
    // names, the choice is the user's data and therefore follows direct.
    element->set_encryption(record.encryption, direct);
}

// Each field is set on its own, so without direct a repair that touches two fields makes two
// commands; joining them into one undo step is up to the caller.
void copyEPC(Main& model, IGeneratorEPC& capability, bool direct)
{
    auto element = model.get_epc(true);
    EpcData record = capability.epc();
    for (const auto& field : EPC_FIELDS)
    {
        ((*element).*field.set)(fromUtf8(field.field(record)), direct);
    }
    // The counterpart of the separate line in writeEPC; a loop over EPC_FIELDS alone would lose
    // the amount.
    element->set_amount(record.amount, direct);
}

// Compares position by position, so the same items in another order count as changed. The status
// is left out on purpose: it may differ between rows that are otherwise equal, and copyGS1 relies
// on that.
bool sameItems(const QVector<Elements::GS1Row>& rows, const std::vector<GS1Item>& items)
{
    // Besides settling unequal lengths quickly, this guards the loop, which uses the row index on
    // both lists. Two empty lists pass and count as equal.
    if (items.size() != static_cast<std::size_t>(rows.size()))
    {
        return false;
    }
    for (int i = 0; i < rows.size(); ++i)
    {
        const GS1Item& item = items[static_cast<std::size_t>(i)];
        // The rows are converted to UTF-8 rather than the items to QString, so the comparison is
        // made on the very bytes that the generator holds.
        if (toUtf8(rows[i].appid) != item.appid || toUtf8(rows[i].data) != item.data)
        {
            return false;
        }
    }
    return true;
}

// Decides between refreshing and replacing. The refresh path takes no direct flag, so a check that
// only brings new status texts leaves the undo stack alone even when direct is false.
void copyGS1(Main& model, IGS1Data& capability, bool direct)
{
    auto element = model.get_gs1(true);
    // Fetched once, so the list that is compared is also the list that is stored.
    const std::vector<GS1Item> items = capability.items();
    // Rows whose AIs and data are unchanged only take the new status texts, which are no edit of the user's.
    if (sameItems(element->rows(), items))
    {
        element->updateStatus(items);
        return;
    }
    // One differing item replaces all the rows in a single call, instead of editing them one at a
    // time.
    element->set_generatorsLibItems(items, direct);
}

// Expects the prefix list to be in place already, which holds when readCapabilitySettings has run
// on the document. The main text is set before the price, the same order as in writeISBN.
void copyISBN(Main& model, IPropertiesISBN& capability, bool direct)
{
    auto element = model.get_isbn(true);
    element->set_prefix(capability.prefix(), direct);
    element->set_mainText(fromUtf8(capability.mainText()), direct);
    element->set_price(fromUtf8(capability.price()), direct);
}

// READ_ORDER has no step for this capability, so the list arrives here together with the index.
// Leaving this function out of the value pass would leave a new document without any number
// systems to choose from.
void copyNumberSystem(Main& model, INumberSystem& capability, bool direct)
{
    auto element = model.get_numberSystem(true);
    element->set_list(splitOptions(capability.numberSystemList()));
    element->set_index(capability.numberSystem(), direct);
}
} // namespace

// Pushes every element that the document has into the generator. Elements that are missing are
// passed over, so a generator configured from a partly filled document mixes the document's values
// with its own.
void writeCapabilities(Main& model, IGenerator* generator)
{
    if (generator == nullptr)
    {
        return;
    }
    // One list per thread, so threads that configure generators at the same time need no lock. It
    // is kept apart from the list in readCapabilitySettings, because the masks of the two tables
    // do not mean the same steps.
    thread_local KnownSteps known;
    runSteps(model, generator, WRITE_ORDER, known);
}

// Overwrites the settings already in the document with the generator's values and leaves no undo
// steps, so it suits a document being set up, not one the user has edited.
void readCapabilitySettings(Main& model, IGenerator* generator)
{
    if (generator == nullptr)
    {
        return;
    }
    // A list of its own for READ_ORDER, even though it has the same name as the one in
    // writeCapabilities; sharing one would run the wrong steps.
    thread_local KnownSteps known;
    runSteps(model, generator, READ_ORDER, known);
}

// The tests are plain ifs rather than a chain, since one generator can have several of these
// capabilities, such as a main text together with an add-on. The two exceptions are the early end
// for GS1 data and the choice between the two main texts.
void readCapabilityValues(Main& model, IGenerator* g, bool direct)
{
    if (auto* vcard = Model::capabilityCast<IGeneratorVCard>(g))
    {
        copyVCard(model, *vcard, direct);
    }
    if (auto* wifi = Model::capabilityCast<IGeneratorWiFi>(g))
    {
        copyWiFi(model, *wifi, direct);
    }
    if (auto* epc = Model::capabilityCast<IGeneratorEPC>(g))
    {
        copyEPC(model, *epc, direct);
    }
    // Tested before the texts because it ends the function; moved further down, it would save none
    // of the casts that follow.
    if (auto* gs1 = Model::capabilityCast<IGS1Data>(g))
    {
        // No GS1 generator has any of the later capabilities.
        copyGS1(model, *gs1, direct);
        return;
    }
    // The multi-line text takes precedence: a generator that offers both kinds fills only that
    // element, and no single-line element is created for it here.
    if (auto* multiline = Model::capabilityCast<IMainTextMultiline>(g))
    {
        model.get_mainTextMultiline(true)->set_text(fromUtf8(multiline->text()), direct);
    }
    else if (auto* mainText = Model::capabilityCast<IMainText>(g))
    {
        model.get_mainText(true)->set_text(fromUtf8(mainText->text()), direct);
    }
    // Stands outside the choice above, so the add-on is copied whichever main text was found, or
    // if there was none.
    if (auto* addonText = Model::capabilityCast<IAddonText>(g))
    {
        model.get_addonText(true)->set_text(fromUtf8(addonText->addonText()), direct);
    }
    // Covers only the ISBN values that count as data; the text, price and format types are
    // settings, and a repair does not read them back here.
    if (auto* isbn = Model::capabilityCast<IPropertiesISBN>(g))
    {
        copyISBN(model, *isbn, direct);
    }
    if (auto* numberSystem = Model::capabilityCast<INumberSystem>(g))
    {
        copyNumberSystem(model, *numberSystem, direct);
    }
}
