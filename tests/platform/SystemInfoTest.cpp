#include "platform/Platform.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <gtest/gtest.h>

TEST(SystemInfo, DescribesTheSystem)
{
    EXPECT_EQ(osName(), "Linux");
    const QString text = osVersionText();
    EXPECT_TRUE(QRegularExpression("^.+ \\((32|64) bit\\)$").match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(text.startsWith(QSysInfo::prettyProductName())) << text.toStdString();
    EXPECT_FALSE(isWindowsVersionOrGreater(6, 1, 0));
}

TEST(SystemInfo, CountsBitsOfTheArchitecture)
{
    // Names as QSysInfo::currentCpuArchitecture reports them (Qt 5.15 documentation).
    struct Case
    {
        const char* architecture;
        int expected;
    };
    const Case cases[] = {
        {"x86_64", 64},  {"i386", 32},  {"arm64", 64}, {"arm", 32},  {"riscv64", 64},
        {"power64", 64}, {"power", 32}, {"s390x", 64}, {"mips", 32}, {"", 64},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.architecture);
        EXPECT_EQ(architectureBits(QString::fromLatin1(c.architecture)), c.expected);
    }
}
