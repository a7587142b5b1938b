/*
 * Checks that a numeric error code turns into the right problem flag and user text, both through
 * errorMessage() and through a ProblemInfo built from the code. One table drives that comparison,
 * and a second test ties the default object to the no-error state.
 */
#include "model/ProblemInfo.h"

#include "barcodeslib/Types.h"

#include <gtest/gtest.h>

namespace
{

struct Case
{
    const char* name;
    int code;
    // True for each row but NoError, including 15 and -1: a code without a text still counts as a
    // problem, so an empty message does not mean success.
    bool expectedProblem;
    const char* expectedMessage;
};

// The user texts of every BarcodesLib::ErrorCode, and the empty text of codes outside 0..14.
const Case cases[] = {
    {"no error", BarcodesLib::NoError, false, ""},
    {"not enough data", BarcodesLib::NotEnoughData, true, "Not enough data"},
    {"invalid check digit", BarcodesLib::InvalidCheckDigit, true, "Invalid check digit"},
    {"too much data", BarcodesLib::TooMuchData, true, "Too much data"},
    {"incorrect symbols", BarcodesLib::IncorrectSymbols, true, "Incorrect symbols"},
    {"price is invalid", BarcodesLib::PriceIsInvalid, true, "Price is invalid"},
    {"price is too high", BarcodesLib::PriceIsTooHigh, true, "Price is too high"},
    {"invalid check", BarcodesLib::InvalidCheck, true, "Invalid check"},
    {"invalid options", BarcodesLib::InvalidOptions, true, "Invalid options"},
    {"invalid encoding", BarcodesLib::InvalidEncoding, true, "Invalid encoding"},
    {"invalid data format", BarcodesLib::InvalidDataFormat, true, "Invalid data format"},
    {"unsupported AI", BarcodesLib::UnsupportedAppId, true, "Unsupported App ID"},
    {"invalid AI", BarcodesLib::InvalidAppId, true, "Invalid App ID"},
    {"unbalanced brackets", BarcodesLib::UnbalancedBrackets, true, "Unbalanced brackets"},
    {"invalid pattern", BarcodesLib::InvalidPattern, true, "Invalid pattern"},
    {"one past the last code", 15, true, ""},
    {"negative code", -1, true, ""},
};

TEST(ProblemInfo, MessagesOfEveryCode)
{
    for (const Case& c : cases)
    {
        // Names the row in a failure; the EXPECT checks carry on, so one wrong text does not hide
        // the rows after it.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorMessage(c.code), QString(c.expectedMessage));
        const ProblemInfo info(c.code);
        EXPECT_EQ(info.hasProblem, c.expectedProblem);
        EXPECT_EQ(info.message, QString(c.expectedMessage));
    }
}

TEST(ProblemInfo, DefaultIsNeutral)
{
    const ProblemInfo info;
    EXPECT_FALSE(info.hasProblem);
    EXPECT_TRUE(info.message.isEmpty());
    // Compares whole objects, so a default one and an explicit NoError must stay equal under
    // operator==.
    EXPECT_EQ(info, ProblemInfo(BarcodesLib::NoError));
}

} // namespace
