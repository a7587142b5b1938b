/*
 * Checks which Qt version texts count as supported and what checkRuntimeLibrary returns: 0 when
 * the program may go on, 100 after the user has been told that the runtime is too old.
 */
#include "platform/Platform.h"

#include <gtest/gtest.h>

TEST(RuntimeCheck, AcceptsQt515AndLater5Versions)
{
    struct Case
    {
        const char* name;
        QString version;
        bool supported;
    };
    // A minor number is required but a patch number is not: "5.16" passes and "5" fails. The
    // overflowing minor must be refused, not wrapped or clamped to a value above 15.
    const Case cases[] = {
        {"the oldest supported", "5.15.0", true},
        {"Debian 12's", "5.15.8", true},
        {"a later 5.x", "5.16", true},
        {"too old", "5.14.2", false},
        {"next major", "6.5.0", false},
        {"older major", "4.8.7", false},
        {"minor compared as a number, not as text", "5.9.0", false},
        {"no minor", "5", false},
        {"empty", "", false},
        {"signs are not digits", "+5.15", false},
        {"suffix", "5.15rc", false},
        {"overflowing minor", "5.99999999999999999999", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isSupportedRuntimeVersion(c.version), c.supported);
    }
}

TEST(RuntimeCheck, TheLoadedRuntimePasses)
{
    // Ties the table to reality: the version text Qt itself reports must be in a form the check
    // accepts.
    EXPECT_EQ(checkRuntimeLibrary(runtimeLibraryVersion()), 0);
}

TEST(RuntimeCheck, AnOldRuntimeShowsTheBoxAndExitsWith100)
{
    // The test runner has no display: the box's caption and text go to standard error and the answer is No.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(checkRuntimeLibrary("5.12.8"), 100);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Fatal Error: You need to reinstall Qt Runtime Libraries in order to use the application.\n\n"
              "Do you want to open the web page with instructions?\n");
}
