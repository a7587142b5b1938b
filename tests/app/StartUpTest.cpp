/*
 * Checks how the start-up functions pick a run mode from option names, turn argv into texts,
 * choose the offscreen platform and word the complaint about a missing display. Three of the four
 * tests walk a table and name the current case with SCOPED_TRACE. The two display tests change the
 * real process environment, so they hold a DisplayEnvironment, call set() before each case and
 * leave the restoring to its destructor.
 */
#include "app/StartUp.h"

#include "app/ParametersParser.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace
{

// Keeps the variables that choose the display platform for one test and puts them back afterwards; a null value
// leaves a variable unset.
class DisplayEnvironment
{
public:
    DisplayEnvironment()
    {
        // An optional keeps an unset variable apart from one set to an empty text. The values are
        // stored in the order of NAMES, so the destructor can pair them by index.
        for (const char* name : NAMES)
            m_saved.push_back(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt);
        // set() leaves this variable alone, so it is cleared here; otherwise a developer's Wayland
        // session could count as a display in the cases meant to have none.
        qunsetenv("WAYLAND_DISPLAY");
    }
    ~DisplayEnvironment()
    {
        for (size_t i = 0; i < NAMES.size(); ++i)
            put(NAMES[i], m_saved[i]);
    }

    void set(const QByteArray& platform, const QByteArray& display)
    {
        // Null and empty differ here: {} unsets the variable, while an empty but non-null text
        // sets it to nothing.
        put("QT_QPA_PLATFORM", platform.isNull() ? std::nullopt : std::optional<QByteArray>(platform));
        put("DISPLAY", display.isNull() ? std::nullopt : std::optional<QByteArray>(display));
    }

private:
    static constexpr std::array<const char*, 3> NAMES = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};

    static void put(const char* name, const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

    std::vector<std::optional<QByteArray>> m_saved;
};

} // namespace

TEST(StartUp, DetectsTheRunModeFromOptionNames)
{
    struct Case
    {
        const char* name;
        QStringList arguments;
        RunMode mode;
    };
    // The positional case turns on order: in "image.png --parse" the option follows a positional
    // argument and does not count, while "--parse image.png" selects the mode.
    const Case cases[] = {
        {"program path alone: user interface", {"tessara"}, RunMode::Gui},
        {"symbology", {"tessara", "--symbology=qr-code"}, RunMode::CommandLine},
        {"output alone", {"tessara", "--output=a.png"}, RunMode::CommandLine},
        {"empty output value still counts", {"tessara", "--output="}, RunMode::CommandLine},
        {"parse", {"tessara", "--parse", "image.png"}, RunMode::Parse},
        {"parse and output: export", {"tessara", "--parse", "--output=a.png"}, RunMode::CommandLine},
        {"crash dump wins over symbology",
         {"tessara", "--symbology=x", "--crashdump=/tmp/a.dmp"},
         RunMode::CrashReport},
        {"names are case-sensitive", {"tessara", "--Symbology=qr-code"}, RunMode::Gui},
        {"positional arguments never count", {"tessara", "image.png", "--parse"}, RunMode::Gui},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detectRunMode(ParametersParser(c.arguments).optionNames()), c.mode);
    }
}

TEST(StartUp, TakesArgumentsFromArgvAsUtf8)
{
    // The count passed is 3 although the array has four entries: the closing null, as in a real
    // main, must not become an argument.
    const char* argv[] = {"/usr/bin/tessara", "--data=Grüße", "--output=/tmp/ä.png", nullptr};
    EXPECT_EQ(argumentsFromArgv(3, argv), QStringList({"/usr/bin/tessara", QString::fromUtf8("--data=Grüße"),
                                                       QString::fromUtf8("--output=/tmp/ä.png")}));
}

TEST(StartUp, HeadlessModesGetTheOffscreenPlatformUnlessOneIsChosen)
{
    struct Case
    {
        const char* name;
        RunMode mode;
        QByteArray platformVariable; // null: unset
        QByteArray display;          // DISPLAY; null: unset
        QStringList arguments;
        QByteArray expected; // QT_QPA_PLATFORM afterwards
    };
    const Case cases[] = {
        {"command line, nothing set", RunMode::CommandLine, {}, ":0", {"tessara"}, "offscreen"},
        {"parse, nothing set", RunMode::Parse, {}, ":0", {"tessara", "--parse", "a.png"}, "offscreen"},
        {"variable set", RunMode::Parse, "xcb", {}, {"tessara"}, "xcb"},
        {"-platform argument", RunMode::CommandLine, {}, {}, {"tessara", "-platform", "xcb"}, {}},
        {"user interface with a display", RunMode::Gui, {}, ":0", {"tessara"}, {}},
        {"crash report with a display", RunMode::CrashReport, {}, ":0", {"tessara"}, {}},
        {"user interface without a display", RunMode::Gui, {}, {}, {"tessara"}, "offscreen"},
        {"crash report without a display", RunMode::CrashReport, {}, {}, {"tessara", "--crashdump=a"}, "offscreen"},
    };
    DisplayEnvironment environment;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The function under test writes QT_QPA_PLATFORM itself, so without this reset the
        // "offscreen" left by the first case would look like a choice already made in the second.
        environment.set(c.platformVariable, c.display);
        useOffscreenPlatformIfHeadless(c.mode, c.arguments);
        // For an unset variable qgetenv returns a null array, which equals the {} of the cases
        // where nothing may be set.
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), c.expected);
    }
}

TEST(StartUp, TheUserInterfaceWithoutADisplayOrPlatformStopsWithOneLine)
{
    struct Case
    {
        const char* name;
        RunMode mode;
        QByteArray platformVariable; // null: unset
        QByteArray display;          // DISPLAY; null: unset
        QStringList arguments;
        bool stops;
    };
    const Case cases[] = {
        {"nothing set", RunMode::Gui, {}, {}, {"tessara"}, true},
        {"a display", RunMode::Gui, {}, ":0", {"tessara"}, false},
        {"a platform variable", RunMode::Gui, "offscreen", {}, {"tessara"}, false},
        {"a -platform argument", RunMode::Gui, {}, {}, {"tessara", "-platform", "offscreen"}, false},
        {"command line needs none", RunMode::CommandLine, {}, {}, {"tessara", "--output=a.png"}, false},
        {"crash report reports on standard error", RunMode::CrashReport, {}, {}, {"tessara", "--crashdump=a"}, false},
    };
    DisplayEnvironment environment;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        environment.set(c.platformVariable, c.display);
        const QString message = noDisplayMessage(c.mode, c.arguments);
        // The message doubles as the answer: an empty text means no stop, so its emptiness is
        // compared with c.stops.
        EXPECT_EQ(!message.isEmpty(), c.stops) << message.toStdString();
        EXPECT_FALSE(message.contains(QLatin1Char('\n')));
    }
}
