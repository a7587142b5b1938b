#include "platform/Platform.h"

#include <gtest/gtest.h>

TEST(MessageBox, JoinsHeaderAndDetails)
{
    struct Case
    {
        const char* name;
        QString header;
        QString details;
        QString expected;
    };
    const Case cases[] = {
        {"both", "No printers found", "Try PDF.", "No printers found\n\nTry PDF."},
        {"header only", "Fatal Error", "", "Fatal Error"},
        {"details only, no leading empty line", "", "Disk full", "Disk full"},
        {"neither", "", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(joinMessage(c.header, c.details), c.expected);
    }
}

TEST(MessageBox, WithoutADisplayWritesToStandardError)
{
    // The test runner has a QGuiApplication on the offscreen platform: no box can be shown, and the call must not
    // wait for a user.
    ::testing::internal::CaptureStderr();
    showError("Error", "No printers found", QString::fromUtf8("Tessara cannot find one — try PDF."), nullptr);
    const std::string text = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(text, "Error: No printers found\n\nTessara cannot find one — try PDF.\n");
}
