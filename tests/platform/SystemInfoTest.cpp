/*
 * Checks the system description, the word size derived from an architecture name, and the
 * processor count. The last test reads the affinity mask of its own thread for the expected count,
 * then starts threads with narrower masks and compares what each of them counts.
 */
#include "platform/Platform.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <sched.h>
#include <thread>
#include <vector>

TEST(SystemInfo, DescribesTheSystem)
{
    EXPECT_EQ(osName(), "Linux");
    const QString text = osVersionText();
    // The leading part is greedy, so a product name with parentheses of its own still matches as
    // long as the text ends in "(32 bit)" or "(64 bit)".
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
    // Looking for "64" in the name is not enough: "s390x" has 64 bits without saying so, and an
    // empty name counts as 64.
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

// A thread narrowed to some of the processors it had counts just those; the narrowing stays on that thread.
TEST(SystemInfo, CountsTheProcessorsOfTheAffinityMask)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    {
        if (CPU_ISSET(cpu, &allowed))
            cpus.push_back(cpu);
    }
    ASSERT_FALSE(cpus.empty());
    EXPECT_EQ(availableProcessorCount(), static_cast<int>(cpus.size()));

    for (size_t wanted : {size_t{1}, size_t{2}})
    {
        // A machine or container with a single processor can't try the mask of two.
        if (wanted > cpus.size())
            continue;
        SCOPED_TRACE(wanted);
        // Stays 0 when the mask can't be set, so the comparison after the join fails instead of
        // passing unnoticed.
        int counted = 0;
        // With processors 0 to 3 allowed and two wanted, the mask holds 2 and 3. The join below
        // makes it valid to read counted here.
        std::thread narrowed([&] {
            cpu_set_t set;
            CPU_ZERO(&set);
            // The last processors of the mask, so that a count starting at processor 0 would be wrong.
            for (size_t i = cpus.size() - wanted; i < cpus.size(); ++i)
                CPU_SET(cpus[i], &set);
            if (sched_setaffinity(0, sizeof set, &set) == 0)
                counted = availableProcessorCount();
        });
        narrowed.join();
        EXPECT_EQ(counted, static_cast<int>(wanted));
    }
    EXPECT_EQ(availableProcessorCount(), static_cast<int>(cpus.size()));
}
