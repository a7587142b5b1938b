/*
 * Expands a compact list of runs into one row per Application Identifier, once, while static
 * objects are initialised. buildTable() walks the runs, counts from the first to the last
 * identifier of each and has the format text parsed: parseFormat() splits it at the plus signs,
 * and parsePart() with readNumber() turns each piece into a character set, length limits and a
 * check digit flag. Parsing only moves views along string literals, while the finished rows own
 * their strings and parts. The rows keep the order of the runs, so the list itself has to be
 * sorted.
 */
#include "barcodeslib/gs1/ApplicationIdentifierTable.h"

#include <string_view>

namespace BarcodesLib
{

namespace
{

// One run of consecutive AIs that share a title and a data format. The format is written as in the GS1 General
// Specifications' AI tables: a letter for the character set (N digits, C set 39, X set 82) and a length, N6 fixed,
// X..20 up to 20, N6..12 from 6 to 12; a trailing c marks a check digit, + joins the parts of one AI.
struct AiRun
{
    // Written with its leading zeros, because its length is the width to which buildTable() pads
    // each AI of the run.
    const char* first;
    // Inclusive, and equal to first for a single AI. It needs as many digits as first: 3100 to
    // 3105 gives six rows of four digits.
    const char* last;
    const char* title;
    // N3+N..15, for example, becomes two parts: exactly three digits, then 0 to 15 digits.
    const char* format;
};

// The Application Identifiers of the GS1 General Specifications (section 3.2) that this library supports, in
// ascending byte order. Where the specifications test more (dates, the check digit inside AI 8006 and
// 8026, the check characters of AI 8013), these formats test digits and lengths only; zint's own GS1 checks report
// the rest when the symbol is encoded.
constexpr AiRun AI_RUNS[] = {
    {"00", "00", "Serial Shipping Container Code (SSCC)", "N18c"},
    {"01", "01", "Global Trade Item Number (GTIN)", "N14c"},
    {"02", "02", "GTIN of contained trade items", "N14c"},
    {"10", "10", "Batch or lot number", "X..20"},
    {"11", "11", "Production date (YYMMDD)", "N6"},
    {"12", "12", "Due date (YYMMDD)", "N6"},
    {"13", "13", "Packaging date (YYMMDD)", "N6"},
    {"15", "15", "Best before date (YYMMDD)", "N6"},
    {"16", "16", "Sell by date (YYMMDD)", "N6"},
    {"17", "17", "Expiration date (YYMMDD)", "N6"}, // 10
    {"20", "20", "Internal product variant", "N2"},
    {"21", "21", "Serial number", "X..20"},
    {"22", "22", "Consumer product variant", "X..20"},
    {"235", "235", "Third Party Controlled, Serialised Extension of GTIN (TPX)", "X..28"},
    {"240", "240", "Additional product identification assigned by the manufacturer", "X..30"},
    {"241", "241", "Customer part number", "X..30"},
    {"242", "242", "Made-to-Order variation number", "N..6"},
    {"243", "243", "Packaging component number", "X..20"},
    {"250", "250", "Secondary serial number", "X..30"},
    {"251", "251", "Reference to source entity", "X..30"}, // 20
    {"253", "253", "Global Document Type Identifier (GDTI)", "N13c+X..17"},
    {"254", "254", "Global Location Number (GLN) extension component", "X..20"},
    {"255", "255", "Global Coupon Number (GCN)", "N13c+N..12"},
    {"30", "30", "Variable count of items (variable measure trade item)", "N..8"},
    {"3100", "3105", "Net weight, kilograms (variable measure trade item)", "N6"},
    {"3110", "3115", "Length or first dimension, metres (variable measure trade item)", "N6"},
    {"3120", "3125", "Width, diameter, or second dimension, metres (variable measure trade item)", "N6"},
    {"3130", "3135", "Depth, thickness, height, or third dimension, metres (variable measure trade item)", "N6"},
    {"3140", "3145", "Area, square metres (variable measure trade item)", "N6"},
    {"3150", "3155", "Net volume, litres (variable measure trade item)", "N6"}, // 30
    {"3160", "3165", "Net volume, cubic metres (variable measure trade item)", "N6"},
    {"3200", "3205", "Net weight, pounds (variable measure trade item)", "N6"},
    {"3210", "3215", "Length or first dimension, inches (variable measure trade item)", "N6"},
    {"3220", "3225", "Length or first dimension, feet (variable measure trade item)", "N6"},
    {"3230", "3235", "Length or first dimension, yards (variable measure trade item)", "N6"},
    {"3240", "3245", "Width, diameter, or second dimension, inches (variable measure trade item)", "N6"},
    {"3250", "3255", "Width, diameter, or second dimension, feet (variable measure trade item)", "N6"},
    {"3260", "3265", "Width, diameter, or second dimension, yards (variable measure trade item)", "N6"},
    {"3270", "3275", "Depth, thickness, height, or third dimension, inches (variable measure trade item)", "N6"},
    {"3280", "3285", "Depth, thickness, height, or third dimension, feet (variable measure trade item)", "N6"}, // 40
    {"3290", "3295", "Depth, thickness, height, or third dimension, yards (variable measure trade item)", "N6"},
    {"3300", "3305", "Logistic weight, kilograms", "N6"},
    {"3310", "3315", "Length or first dimension, metres", "N6"},
    {"3320", "3325", "Width, diameter, or second dimension, metres", "N6"},
    {"3330", "3335", "Depth, thickness, height, or third dimension, metres", "N6"},
    {"3340", "3345", "Area, square metres", "N6"},
    {"3350", "3355", "Logistic volume, litres", "N6"},
    {"3360", "3365", "Logistic volume, cubic metres", "N6"},
    {"3370", "3375", "Kilograms per square metre", "N6"},
    {"3400", "3405", "Logistic weight, pounds", "N6"}, // 50
    {"3410", "3415", "Length or first dimension, inches", "N6"},
    {"3420", "3425", "Length or first dimension, feet", "N6"},
    {"3430", "3435", "Length or first dimension, yards", "N6"},
    {"3440", "3445", "Width, diameter, or second dimension, inches", "N6"},
    {"3450", "3455", "Width, diameter, or second dimension, feet", "N6"},
    {"3460", "3465", "Width, diameter, or second dimension, yards", "N6"},
    {"3470", "3475", "Depth, thickness, height, or third dimension, inches", "N6"},
    {"3480", "3485", "Depth, thickness, height, or third dimension, feet", "N6"},
    {"3490", "3495", "Depth, thickness, height, or third dimension, yards", "N6"},
    {"3500", "3505", "Area, square inches (variable measure trade item)", "N6"}, // 60
    {"3510", "3515", "Area, square feet (variable measure trade item)", "N6"},
    {"3520", "3525", "Area, square yards (variable measure trade item)", "N6"},
    {"3530", "3535", "Area, square inches", "N6"},
    {"3540", "3545", "Area, square feet", "N6"},
    {"3550", "3555", "Area, square yards", "N6"},
    {"3560", "3565", "Net weight, troy ounces (variable measure trade item)", "N6"},
    {"3570", "3575", "Net weight (or volume), ounces (variable measure trade item)", "N6"},
    {"3600", "3605", "Net volume, quarts (variable measure trade item)", "N6"},
    {"3610", "3615", "Net volume, gallons U.S. (variable measure trade item)", "N6"},
    {"3620", "3625", "Logistic volume, quarts", "N6"}, // 70
    {"3630", "3635", "Logistic volume, gallons U.S.", "N6"},
    {"3640", "3645", "Net volume, cubic inches (variable measure trade item)", "N6"},
    {"3650", "3655", "Net volume, cubic feet (variable measure trade item)", "N6"},
    {"3660", "3665", "Net volume, cubic yards (variable measure trade item)", "N6"},
    {"3670", "3675", "Logistic volume, cubic inches", "N6"},
    {"3680", "3685", "Logistic volume, cubic feet", "N6"},
    {"3690", "3695", "Logistic volume, cubic yards", "N6"},
    {"37", "37", "Count of trade items or trade item pieces contained in a logistic unit", "N..8"},
    {"3900", "3909", "Applicable amount payable or Coupon value, local currency", "N..15"},
    {"3910", "3919", "Applicable amount payable with ISO currency code", "N3+N..15"}, // 80
    {"3920", "3929", "Applicable amount payable, single monetary area (variable measure trade item)", "N..15"},
    {"3930", "3939", "Applicable amount payable with ISO currency code (variable measure trade item)", "N3+N..15"},
    {"3940", "3943", "Percentage discount of a coupon", "N4"},
    {"3950", "3959", "Amount payable per unit of measure, single monetary area (variable measure trade item)", "N6"},
    {"400", "400", "Customer's purchase order number", "X..30"},
    {"401", "401", "Global Identification Number for Consignment (GINC)", "X..30"},
    {"402", "402", "Global Shipment Identification Number (GSIN)", "N17c"},
    {"403", "403", "Routing code", "X..30"},
    {"410", "410", "Ship to - Deliver to Global Location Number", "N13c"},
    {"411", "411", "Bill to - Invoice to Global Location Number", "N13c"}, // 90
    {"412", "412", "Purchased from Global Location Number", "N13c"},
    {"413", "413", "Ship for - Deliver for - Forward to Global Location Number", "N13c"},
    {"414", "414", "Identification of a physical location - Global Location Number", "N13c"},
    {"415", "415", "Global Location Number of the invoicing party", "N13c"},
    {"416", "416", "Global Location Number of the production or service location", "N13c"},
    {"417", "417", "Party Global Location Number", "N13c"},
    {"420", "420", "Ship to - Deliver to postal code within a single postal authority", "X..20"},
    {"421", "421", "Ship to - Deliver to postal code with ISO country code", "N3+X..9"},
    {"422", "422", "Country of origin of a trade item", "N3"},
    {"423", "423", "Country of initial processing", "N3+N..12"}, // 100
    {"424", "424", "Country of processing", "N3"},
    {"425", "425", "Country of disassembly", "N3+N..12"},
    {"426", "426", "Country covering full process chain", "N3"},
    {"427", "427", "Country subdivision of origin", "X..3"},
    {"4300", "4300", "Ship-to / Deliver-to company name", "X..35"},
    {"4301", "4301", "Ship-to / Deliver-to contact", "X..35"},
    {"4302", "4302", "Ship-to / Deliver-to address line 1", "X..70"},
    {"4303", "4303", "Ship-to / Deliver-to address line 2", "X..70"},
    {"4304", "4304", "Ship-to / Deliver-to suburb", "X..70"},
    {"4305", "4305", "Ship-to / Deliver-to locality", "X..70"}, // 110
    {"4306", "4306", "Ship-to / Deliver-to region", "X..70"},
    {"4307", "4307", "Ship-to / Deliver-to country code", "X2"},
    {"4308", "4308", "Ship-to / Deliver-to telephone number", "X..30"},
    {"4310", "4310", "Return-to company name", "X..35"},
    {"4311", "4311", "Return-to contact", "X..35"},
    {"4312", "4312", "Return-to address line 1", "X..70"},
    {"4313", "4313", "Return-to address line 2", "X..70"},
    {"4314", "4314", "Return-to suburb", "X..70"},
    {"4315", "4315", "Return-to locality", "X..70"},
    {"4316", "4316", "Return-to region", "X..70"}, // 120
    {"4317", "4317", "Return-to country code", "X2"},
    {"4318", "4318", "Return-to postal code", "X..20"},
    {"4319", "4319", "Return-to telephone number", "X..30"},
    {"4320", "4320", "Service code description", "X..35"},
    {"4321", "4321", "Dangerous goods flag", "N1"},
    {"4322", "4322", "Authority to leave", "N1"},
    {"4323", "4323", "Signature required", "N1"},
    {"4324", "4324", "Not before delivery date time", "N10"},
    {"4325", "4325", "Not after delivery date time", "N10"},
    {"4326", "4326", "Release date", "N6"}, // 130
    {"7001", "7001", "NATO Stock Number (NSN)", "N13"},
    {"7002", "7002", "UN/ECE meat carcasses and cuts classification", "X..30"},
    {"7003", "7003", "Expiration date and time", "N10"},
    {"7004", "7004", "Active potency", "N..4"},
    {"7005", "7005", "Catch area", "X..12"},
    {"7006", "7006", "First freeze date", "N6"},
    {"7007", "7007", "Harvest date", "N6..12"},
    {"7008", "7008", "Species for fishery purposes", "X..3"},
    {"7009", "7009", "Fishing gear type", "X..10"},
    {"7010", "7010", "Production method", "X..2"}, // 140
    {"7020", "7020", "Refurbishment lot ID", "X..20"},
    {"7021", "7021", "Functional status", "X..20"},
    {"7022", "7022", "Revision status", "X..20"},
    {"7023", "7023", "Global Individual Asset Identifier (GIAI) of an assembly", "X..30"},
    {"7030", "7039", "Number of processor with ISO country code", "N3+X..27"},
    {"7040", "7040", "GS1 UIC with Extension 1 and Importer index", "N1+X3"},
    {"710", "710", "National Healthcare Reimbursement Number (NHRN) - Germany PZN", "X..20"},
    {"711", "711", "National Healthcare Reimbursement Number (NHRN) - France CIP", "X..20"},
    {"712", "712", "National Healthcare Reimbursement Number (NHRN) - Spain CN", "X..20"},
    {"713", "713", "National Healthcare Reimbursement Number (NHRN) - Brasil DRN", "X..20"}, // 150
    {"714", "714", "National Healthcare Reimbursement Number (NHRN) - Portugal AIM", "X..20"},
    {"7230", "7239", "Certification reference", "X2+X..28"},
    {"7240", "7240", "Protocol ID", "X..20"},
    {"8001", "8001", "Roll products (width, length, core diameter, direction, splices)", "N14"},
    {"8002", "8002", "Cellular mobile telephone identifier", "X..20"},
    {"8003", "8003", "Global Returnable Asset Identifier (GRAI)", "N14c+X..16"},
    {"8004", "8004", "Global Individual Asset Identifier (GIAI)", "X..30"},
    {"8005", "8005", "Price per unit of measure", "N6"},
    {"8006", "8006", "Identification of an individual trade item piece", "N14+N2+N2"},
    {"8007", "8007", "International Bank Account Number (IBAN)", "X..34"}, // 160
    {"8008", "8008", "Date and time of production", "N8+N..4"},
    {"8009", "8009", "Optically Readable Sensor Indicator", "X..50"},
    {"8010", "8010", "Component/Part Identifier (CPID)", "C..30"},
    {"8011", "8011", "Component/Part Identifier serial number (CPID SERIAL)", "N..12"},
    {"8012", "8012", "Software version", "X..20"},
    {"8013", "8013", "Global Model Number (GMN)", "X..30"},
    {"8017", "8017", "Global Service Relation Number - provider (GSRN)", "N18c"},
    {"8018", "8018", "Global Service Relation Number - recipient (GSRN)", "N18c"},
    {"8019", "8019", "Service Relation Instance Number (SRIN)", "N..10"},
    {"8020", "8020", "Payment slip reference number", "X..25"}, // 170
    {"8026", "8026", "Identification of pieces of a trade item (ITIP) contained in a logistic unit", "N14+N2+N2"},
    {"8110", "8110", "Coupon code identification for use in North America", "X..70"},
    {"8111", "8111", "Loyalty points of a coupon", "N4"},
    {"8112", "8112", "Paperless coupon code identification for use in North America", "X..70"},
    {"8200", "8200", "Extended Packaging URL", "X..70"},
    {"90", "90", "Information mutually agreed between trading partners", "X..30"},
    {"91", "99", "Company internal information", "X..90"},
};

// Format letters against the part kinds.
struct KindLetter
{
    char letter;
    // Goes unchanged into AiFormatPart::kind, so it has to keep to the numbering documented there.
    int kind;
};

// A new character set needs a row here before a format can use its letter; a letter without a row
// would leave kind at its default 0, which means digits.
constexpr KindLetter KIND_LETTERS[] = {{'N', 0}, {'C', 1}, {'X', 2}};

// Reads the decimal number at the front of the text and takes it off the caller's view, so that
// the caller can go on with what follows. 13c returns 13 and leaves c. Without a leading digit the
// result is 0 and the view stays as it was.
int readNumber(std::string_view& text)
{
    int value = 0;
    while (!text.empty() && text.front() >= '0' && text.front() <= '9')
    {
        // 20 is built as 0 * 10 + 2 = 2, then 2 * 10 + 0 = 20. Lengths in the table have at most
        // two digits, far within the range of int.
        value = value * 10 + (text.front() - '0');
        text.remove_prefix(1);
    }
    return value;
}

// One part such as N13c, X..20 or N6..12; the table above is the only input, so its notation is trusted.
AiFormatPart parsePart(std::string_view text)
{
    // Starts from the header's defaults, that is digits, both lengths 0 and no check digit, so the
    // branches below set only what the notation states.
    AiFormatPart part;
    for (const auto& k : KIND_LETTERS)
        if (!text.empty() && text.front() == k.letter)
            part.kind = k.kind;
    // The letter has to go before the length is read: N13c leaves 13c, and X..20 leaves ..20.
    text.remove_prefix(1);
    // Dots straight after the letter mean no lower limit, so minLength stays 0 and X..20 accepts 0
    // to 20 characters. substr() shortens its count to what is left, so a rest of one character
    // such as 6 just compares unequal.
    if (text.substr(0, 2) == "..")
    {
        text.remove_prefix(2);
        part.maxLength = readNumber(text);
    }
    else
    {
        part.minLength = readNumber(text);
        // The length counts as fixed until a range shows up: N6 ends with 6 and 6, while N6..12
        // keeps 6 as the minimum and gets 12 as the maximum below.
        part.maxLength = part.minLength;
        // Relies on readNumber() having taken off the first number, so that the view of N6..12 now
        // begins with the dots.
        if (text.substr(0, 2) == "..")
        {
            text.remove_prefix(2);
            part.maxLength = readNumber(text);
        }
    }
    // Only the unread rest is left by now: c for N13c, nothing for X..20 or N6..12.
    part.checkDigit = text == "c";
    return part;
}

// Keeps the parts in the order in which they are written. N13c+X..17 gives 13 digits ending in a
// check digit, then 0 to 17 characters; N14+N2+N2 gives three parts. An empty format gives none,
// which the header reserves for a missing AI, so each run needs a format.
std::vector<AiFormatPart> parseFormat(std::string_view format)
{
    std::vector<AiFormatPart> parts;
    while (!format.empty())
    {
        const auto plus = format.find('+');
        // When no plus sign is left, plus is npos and substr() takes everything to the end, so the
        // last or only part needs no case of its own.
        parts.push_back(parsePart(format.substr(0, plus)));
        // npos has to be caught here: npos + 1 wraps to 0, and substr(0) would return the same
        // text and keep the loop running. The empty view ends it.
        format = plus == std::string_view::npos ? std::string_view{} : format.substr(plus + 1);
    }
    return parts;
}

// Within a run the AIs have equal width, so counting upwards is also ascending byte order. Between
// runs the order is that of AI_RUNS, as nothing is sorted afterwards; a new run therefore has to
// be inserted at its proper place.
std::vector<ApplicationIdentifierDefinition> buildTable()
{
    std::vector<ApplicationIdentifierDefinition> table;
    for (const auto& run : AI_RUNS)
    {
        const std::string first = run.first;
        // stoi() drops leading zeros, so 00 counts from 0; the original text is kept in first
        // because its length is needed for the padding. Text that does not start with a number
        // would make stoi() throw, and an exception during static initialisation ends the program.
        const int from = std::stoi(first);
        const int to = std::stoi(run.last);
        // Both ends belong to the run, so equal ends give one row and 3940 to 3943 gives four.
        for (int n = from; n <= to; ++n)
        {
            std::string ai = std::to_string(n);
            // Puts the leading zeros back: for AI 01 the number is written as 1 and gets 2 - 1 = 1
            // zero. The difference is unsigned, so a run must not outgrow the width of its first
            // AI; going from 99 to 100 would wrap it round to a huge count.
            ai.insert(0, first.size() - ai.size(), '0');
            // Filled field by field, because the other constructors take a fixed number of parts
            // and parseFormat() returns as many as the format holds.
            ApplicationIdentifierDefinition row;
            row.ai = ai;
            row.title = run.title;
            row.parts = parseFormat(run.format);
            table.push_back(row);
        }
    }
    return table;
}

} // namespace

// The strings are taken by value and moved into the members. In each initialiser the name before
// the parentheses is the member and the one inside is the parameter, although both are spelled
// alike.
ApplicationIdentifierDefinition::ApplicationIdentifierDefinition(std::string ai, std::string title, AiFormatPart part1)
    : ai(std::move(ai)), title(std::move(title)), parts{part1}
{
}

ApplicationIdentifierDefinition::ApplicationIdentifierDefinition(std::string ai, std::string title, AiFormatPart part1,
                                                                 AiFormatPart part2)
    : ai(std::move(ai)), title(std::move(title)), parts{part1, part2}
{
}

// Three parts are the most that a format in the table has, as in N14+N2+N2 of AI 8006.
ApplicationIdentifierDefinition::ApplicationIdentifierDefinition(std::string ai, std::string title, AiFormatPart part1,
                                                                 AiFormatPart part2, AiFormatPart part3)
    : ai(std::move(ai)), title(std::move(title)), parts{part1, part2, part3}
{
}

// Depends only on constexpr arrays, which are ready before any dynamic initialisation. Static
// objects in other source files have no such guarantee about this vector, since the order between
// files is unspecified, so their initialisers should not read it. The extern declaration in the
// header gives this const object external linkage; without it the name would be local to this
// file.
const std::vector<ApplicationIdentifierDefinition> applicationIdentifierTable = buildTable();

// Has the name and signature that GoogleTest finds by argument-dependent lookup when it prints
// values, so it has to stay in the namespace of the type and take a pointer to the stream. The
// part N13c prints as AiFormatPart{0, 13, 13, check}.
void PrintTo(const AiFormatPart& v, std::ostream* os)
{
    *os << "AiFormatPart{" << v.kind << ", " << v.minLength << ", " << v.maxLength << ", "
        << (v.checkDigit ? "check" : "no check") << "}";
}

// Prints the number of parts but not their contents, so two definitions that differ only inside a
// part print alike although operator== tells them apart. AI 253 ends in "2 parts".
void PrintTo(const ApplicationIdentifierDefinition& v, std::ostream* os)
{
    *os << "ApplicationIdentifierDefinition{" << v.ai << ", \"" << v.title << "\", " << v.parts.size() << " parts}";
}

} // namespace BarcodesLib
