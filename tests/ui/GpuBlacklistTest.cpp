/*
 * Checks how a GPU workaround is chosen from OpenGL facts and a setting, how it is turned into
 * environment variables, and when variables set beforehand switch the choice off. The tests share
 * process-wide state: the environment, the QSettings path and the default logger. The fixture
 * therefore saves and restores both variables, and the table tests set their input anew for each
 * case. A LogCapture made just before the call under test limits the checked log to that call.
 */
#include "ui/GpuBlacklist.h"

#include "common/Settings.h"
#include "tests/ui/LogCapture.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// Each test starts with a settings store of its own and neither variable set; the variables are put back after.
class GpuBlacklistTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The path applies to QSettings objects created from now on, so it has to be set before a
        // test touches a setting.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        // The values are saved before they are unset; the other order would lose them.
        m_openGl = qgetenv("QT_OPENGL");
        m_angle = qgetenv("QT_ANGLE_PLATFORM");
        qunsetenv("QT_OPENGL");
        qunsetenv("QT_ANGLE_PLATFORM");
    }

    void TearDown() override
    {
        Settings().removeValue(QStringLiteral("OpenGLDriver"));
        restore("QT_OPENGL", m_openGl);
        restore("QT_ANGLE_PLATFORM", m_angle);
    }

    // A null value means the variable did not exist, while an empty one means it was set to
    // nothing. Testing isNull() rather than isEmpty() keeps the two apart.
    static void restore(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QTemporaryDir m_dir;
    QByteArray m_openGl;
    QByteArray m_angle;
};

// The table covers the rules, their order and the setting that overrides them. Two matching facts
// are enough for the missing driver, even with version 3.0, and for Virtual Box; a single Virtual
// Box fact changes nothing. A supported setting wins over the facts: "  ANGLE-D3D9 " is accepted
// despite its blanks and capitals, although version 1.1.0 would otherwise lead to software
// rendering. An unsupported setting is reported and the rules still apply, so "d3d9" with version
// 1.4 ends in Software.
TEST_F(GpuBlacklistTest, RulesChooseTheWorkaround)
{
    struct Case
    {
        const char* name;
        const char* setting;
        GlInfo info;
        GpuWorkaround expected;
        // Null means that nothing at all may be logged.
        const char* logLine;
    };
    const char* const noDriverLine = "info: GPUBlacklist: It looks like this Windows has no graphics drivers at all, "
                                     "switching to software rendering.";
    const char* const openGl1Line = "info: GPUBlacklist: We need at least OpenGL 2.0, switching to software rendering.";
    const char* const virtualBoxLine =
        "info: GPUBlacklist: We're most likely on Virtual Box, trying software rendering";
    const Case cases[] = {
        {"no driver at all",
         "",
         {"1.1.0", "Microsoft Corporation", "GDI Generic"},
         GpuWorkaround::Software,
         noDriverLine},
        {"two facts of no driver",
         "",
         {"3.0", "Microsoft Corporation", "GDI Generic"},
         GpuWorkaround::Software,
         noDriverLine},
        {"OpenGL 1 from another vendor", "", {"1.4", "Some Vendor", "Some Card"}, GpuWorkaround::Software, openGl1Line},
        {"Virtual Box outside Windows",
         "",
         {"2.1 Chromium 1.9", "Humper", "Chromium"},
         GpuWorkaround::Desktop,
         virtualBoxLine},
        {"one Virtual Box fact", "", {"2.1 Chromium 1.9", "Some Vendor", "Some Card"}, GpuWorkaround::None, nullptr},
        {"facts are case-sensitive", "", {"4.6", "microsoft", "gdi"}, GpuWorkaround::None, nullptr},
        {"a good driver", "", {"4.6.0", "NVIDIA Corporation", "GeForce"}, GpuWorkaround::None, nullptr},
        {"setting before the rules",
         "software",
         {"4.6.0", "NVIDIA Corporation", "GeForce"},
         GpuWorkaround::Software,
         "info: GPUBlacklist: Manually configured to use software OpenGL driver"},
        {"setting in any case with blanks",
         "  ANGLE-D3D9 ",
         {"1.1.0", "Microsoft", "GDI"},
         GpuWorkaround::AngleD3D9,
         "info: GPUBlacklist: Manually configured to use Direct3D 9 emulation of OpenGL driver"},
        {"unsupported setting leaves the rules",
         "d3d9",
         {"1.4", "Vendor", "Card"},
         GpuWorkaround::Software,
         "warning: GPUBlacklist: OpenGLDriver is set to 'd3d9', which is not supported. Ignored."},
        {"system",
         "system",
         {},
         GpuWorkaround::Desktop,
         "info: GPUBlacklist: Manually configured to use system OpenGL driver"},
        {"angle-software",
         "angle-software",
         {},
         GpuWorkaround::AngleWarp,
         "info: GPUBlacklist: Manually configured to use software Direct3D emulation of OpenGL driver"},
        {"angle-d3d11",
         "angle-d3d11",
         {},
         GpuWorkaround::AngleD3D11,
         "info: GPUBlacklist: Manually configured to use Direct3D 11 emulation of OpenGL driver"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The setting is written for every case, since the store lasts for the whole test; an
        // empty text leaves the decision to the rules.
        Settings().set(QStringLiteral("OpenGLDriver"), QString::fromLatin1(c.setting));
        LogCapture log;
        EXPECT_EQ(chooseGpuWorkaround(c.info), c.expected);
        // A search rather than a comparison of the whole log, because a case may log more: the
        // Virtual Box one also names the system, and an ignored setting is followed by a rule.
        if (c.logLine)
            EXPECT_TRUE(log.contains(c.logLine)) << ::testing::PrintToString(log.lines());
        else
            EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
    }
}

TEST_F(GpuBlacklistTest, VirtualBoxOutsideWindowsNamesTheSystem)
{
    LogCapture log;
    EXPECT_EQ(looksLikeVirtualBox({"2.1 Chromium 1.9", "Humper", "Chromium"}), GpuWorkaround::Desktop);
    // The text is built from the same functions that describe the system, so the test does not
    // depend on the distribution or its version.
    const std::string expected = "info: GPUBlacklist: this is " + osName().toStdString() + " " +
                                 osVersionText().toStdString() +
                                 ", software rendering is not supported here. Falling back to hardware OpenGL. "
                                 "Fingers crossed...";
    EXPECT_TRUE(log.contains(expected)) << ::testing::PrintToString(log.lines());
}

TEST_F(GpuBlacklistTest, WorkaroundsSetTheVariables)
{
    struct Case
    {
        const char* name;
        GpuWorkaround workaround;
        // An empty value stands for a variable that is not set. QByteArray treats null and empty
        // as equal, so the comparison does not tell an unset variable from an empty one.
        QByteArray openGl;
        QByteArray angle;
        const char* logLine;
    };
    const Case cases[] = {
        {"none", GpuWorkaround::None, {}, {}, "info: No GPU workaround is required"},
        {"desktop", GpuWorkaround::Desktop, "desktop", {}, "info: Applying GPU workaround: Desktop"},
        {"software", GpuWorkaround::Software, "software", {}, "info: Applying GPU workaround: Software"},
        {"warp", GpuWorkaround::AngleWarp, "angle", "warp", "info: Applying GPU workaround: ANGLE + WARP"},
        {"d3d9", GpuWorkaround::AngleD3D9, "angle", "d3d9", "info: Applying GPU workaround: ANGLE + D3D9"},
        {"d3d11", GpuWorkaround::AngleD3D11, "angle", "d3d11", "info: Applying GPU workaround: ANGLE + D3D11"},
        {"unknown value", static_cast<GpuWorkaround>(9), {}, {}, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Variables set by the case before would still be there: after "d3d11", the unknown value
        // would seem to set both.
        qunsetenv("QT_OPENGL");
        qunsetenv("QT_ANGLE_PLATFORM");
        LogCapture log;
        applyGpuWorkaround(c.workaround);
        EXPECT_EQ(qgetenv("QT_OPENGL"), c.openGl);
        EXPECT_EQ(qgetenv("QT_ANGLE_PLATFORM"), c.angle);
        // Here the whole log is compared, so a second line fails the test too.
        if (c.logLine)
            EXPECT_EQ(log.lines(), std::vector<std::string>{c.logLine});
        else
            EXPECT_TRUE(log.lines().empty());
    }
}

// A non-empty value in either variable counts as the user's own choice and is reported with its
// name and value. An empty value behaves as if the variable were absent and logs nothing.
TEST_F(GpuBlacklistTest, VariablesSetByTheUserDisableTheRules)
{
    struct Case
    {
        const char* name;
        const char* variable;
        const char* value;
        bool expected;
        const char* logLine;
    };
    const Case cases[] = {
        {"nothing set", nullptr, nullptr, false, nullptr},
        {"QT_OPENGL", "QT_OPENGL", "desktop", true,
         "warning: GPUBlacklist detected that QT_OPENGL variable is set to 'desktop', GPU blacklist will be "
         "disabled"},
        {"QT_ANGLE_PLATFORM", "QT_ANGLE_PLATFORM", "d3d11", true,
         "warning: GPUBlacklist detected that QT_ANGLE_PLATFORM variable is set to 'd3d11', GPU blacklist will be "
         "disabled"},
        {"empty counts as unset", "QT_OPENGL", "", false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        qunsetenv("QT_OPENGL");
        qunsetenv("QT_ANGLE_PLATFORM");
        // The first case has no variable, and a null name must not reach qputenv().
        if (c.variable)
            qputenv(c.variable, c.value);
        LogCapture log;
        EXPECT_EQ(hasOpenGlOverride(), c.expected);
        if (c.logLine)
            EXPECT_EQ(log.lines(), std::vector<std::string>{c.logLine});
        else
            EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(GpuBlacklistTest, TheNativeProbeFailsHereAndNothingIsApplied)
{
    // The setting asks for software rendering, so variables that stay unset show that a failed
    // probe stops the work before the setting takes effect.
    Settings().set(QStringLiteral("OpenGLDriver"), QStringLiteral("software"));
    LogCapture log;
    // The marker text shows that a failed probe leaves the caller's structure alone.
    GlInfo info{"untouched", "", ""};
    EXPECT_FALSE(probeOpenGl(info));
    EXPECT_EQ(info.version, "untouched");
    GPUBlacklist();
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_OPENGL"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_ANGLE_PLATFORM"));
    // The same line is expected twice: once for the direct probe and once for GPUBlacklist().
    EXPECT_EQ(log.lines(), std::vector<std::string>(2, "error: GPUBlacklist: can't load native OpenGL implementation"));
}
} // namespace
