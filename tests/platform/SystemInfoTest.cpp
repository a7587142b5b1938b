#include "platform/Platform.h"

#include <gtest/gtest.h>
TEST(SystemInfo, NamesLinux)
{
    EXPECT_EQ(osName(), "Linux");
}
