// The GS1 Application Identifiers the library knows, each with the format of its data.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace BarcodesLib
{

/// One part of an AI's data format.
struct AiFormatPart
{
    /// Character set: 0 digits, 1 GS1 character set 39, 2 GS1 character set 82.
    int kind = 0;
    /// Fewest characters; 0 for a variable part that may be empty.
    int minLength = 0;
    /// Most characters; equal to minLength for a fixed-length part.
    int maxLength = 0;
    /// The part's last character is the GS1 mod-10 check digit of the characters before it.
    bool checkDigit = false;

    bool operator==(const AiFormatPart& o) const
    {
        return kind == o.kind && minLength == o.minLength && maxLength == o.maxLength && checkDigit == o.checkDigit;
    }
};

/// One row of the table. A default-made definition (no parts) stands for a missing AI.
struct ApplicationIdentifierDefinition
{
    ApplicationIdentifierDefinition() = default;
    ApplicationIdentifierDefinition(std::string ai, std::string title, AiFormatPart part1);
    ApplicationIdentifierDefinition(std::string ai, std::string title, AiFormatPart part1, AiFormatPart part2);
    ApplicationIdentifierDefinition(std::string ai, std::string title, AiFormatPart part1, AiFormatPart part2,
                                    AiFormatPart part3);

    std::string ai;
    std::string title;
    std::vector<AiFormatPart> parts;

    bool operator==(const ApplicationIdentifierDefinition& o) const
    {
        return ai == o.ai && title == o.title && parts == o.parts;
    }
};

/// Every known AI in ascending byte order; no AI is a prefix of another. Built during static initialisation and
/// never changed, so any thread may read it without a lock.
extern const std::vector<ApplicationIdentifierDefinition> applicationIdentifierTable;

void PrintTo(const AiFormatPart& v, std::ostream* os);
void PrintTo(const ApplicationIdentifierDefinition& v, std::ostream* os);

} // namespace BarcodesLib
