#include "app/StartUp.h"

#include "app/ParametersParser.h"

#include <gtest/gtest.h>

TEST(StartUp, DetectsTheRunModeFromOptionNames)
{
    struct Case
    {
        const char* name;
        QStringList arguments;
        RunMode mode;
    };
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
        QStringList arguments;
        QByteArray expected; // QT_QPA_PLATFORM afterwards
    };
    const Case cases[] = {
        {"command line, nothing set", RunMode::CommandLine, {}, {"tessara"}, "offscreen"},
        {"parse, nothing set", RunMode::Parse, {}, {"tessara", "--parse", "a.png"}, "offscreen"},
        {"variable set", RunMode::Parse, "xcb", {"tessara"}, "xcb"},
        {"-platform argument", RunMode::CommandLine, {}, {"tessara", "-platform", "xcb"}, {}},
        {"user interface", RunMode::Gui, {}, {"tessara"}, {}},
        {"crash report", RunMode::CrashReport, {}, {"tessara"}, {}},
    };
    const QByteArray saved = qgetenv("QT_QPA_PLATFORM");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.platformVariable.isNull())
            qunsetenv("QT_QPA_PLATFORM");
        else
            qputenv("QT_QPA_PLATFORM", c.platformVariable);
        useOffscreenPlatformIfHeadless(c.mode, c.arguments);
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), c.expected);
    }
    qputenv("QT_QPA_PLATFORM", saved);
}
