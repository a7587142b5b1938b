#include "rendering/TextMeasurement.h"

#include "rendering/EmbeddedFonts.h"
#include "rendering/TextLayout.h"
#include "tests/rendering/RenderingFixtures.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

TEST(TextMeasurement, FitToWidthReachesTheTargetExactly)
{
    struct Case
    {
        const char* name;
        std::string text;
        double target;
    };
    const Case cases[] = {
        {"digits", "5012345678900", 30},
        {"narrow target", "ABC", 2},
        {"wide target", "0", 60},
        // Narrower than 1000 mm even at 200 points: the 200-point metrics are scaled up.
        {"beyond 200 points", "i", 1000},
    };
    TextMeasurement m;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const BarcodesLib::TextMetrics r = m.fitToWidth(c.text, c.target, "Liberation Sans", "Regular", false);
        EXPECT_DOUBLE_EQ(r.width, c.target);
        EXPECT_GT(r.height, 0);
        EXPECT_GT(r.pointSize, 0);
        EXPECT_TRUE(std::isfinite(r.scale));
        EXPECT_GT(r.scale, 0);
        EXPECT_EQ(r.baseline, 0);
    }
    const BarcodesLib::TextMetrics beyond = m.fitToWidth("i", 1000, "Liberation Sans", "Regular", false);
    EXPECT_GT(beyond.scale, 1);
    // The size the font resolves to: 200 pt is 266.67 px at 96 dpi, set at a whole 267 px (200.25 pt).
    EXPECT_NEAR(beyond.pointSize, 200, 0.5);
}

TEST(TextMeasurement, KeptFitsAnswerEachQuestion)
{
    // More questions than a thread keeps, each differing from the first in one argument, asked by several threads in
    // their own orders and again after fonts were added: every answer is the one first computed for its question.
    struct Case
    {
        const char* name;
        std::string text;
        double width;
        std::string family;
        std::string style;
        bool underline;
    };
    const Case cases[] = {
        {"first", "012345", 20, "Liberation Sans", "Regular", false},
        {"text", "X12345", 20, "Liberation Sans", "Regular", false},
        {"longer text", "0123456", 20, "Liberation Sans", "Regular", false},
        {"width", "012345", 20.5, "Liberation Sans", "Regular", false},
        {"family", "012345", 20, "Liberation Serif", "Regular", false},
        {"style", "012345", 20, "Liberation Sans", "Bold Italic", false},
        {"underline", "012345", 20, "Liberation Sans", "Regular", true},
        {"OCR-B", "012345", 20, "OCR-B", "Regular", false},
        {"OCR-B wider", "012345", 31, "OCR-B", "Regular", false},
        {"letter", "N", 3, "Liberation Sans", "Regular", false},
        {"letter, other font", "N", 3, "DejaVu Sans", "Book", false},
        {"digit", "5", 3, "DejaVu Sans", "Book", false},
    };
    constexpr int COUNT = sizeof cases / sizeof cases[0];
    std::vector<BarcodesLib::TextMetrics> expected;
    TextMeasurement m;
    for (const Case& c : cases)
        expected.push_back(m.fitToWidth(c.text, c.width, c.family, c.style, c.underline));
    // The questions are told apart: all but the underline give the first question another answer.
    for (int i = 1; i < COUNT; ++i)
    {
        if (!cases[i].underline)
        {
            EXPECT_FALSE(expected[i] == expected[0]) << cases[i].name;
        }
    }

    constexpr int THREADS = 4;
    std::vector<std::vector<std::string>> failures(THREADS);
    const auto ask = [&](int t) {
        TextMeasurement own;
        for (int round = 0; round < 3; ++round)
            for (int n = 0; n < COUNT; ++n)
            {
                const int i = t % 2 ? COUNT - 1 - (n + 5 * t) % COUNT : (n + 5 * t) % COUNT;
                const Case& c = cases[i];
                if (!(own.fitToWidth(c.text, c.width, c.family, c.style, c.underline) == expected[i]))
                    failures[t].push_back(c.name);
            }
    };
    for (int pass = 0; pass < 2; ++pass)
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t)
            threads.emplace_back(ask, t);
        for (std::thread& thread : threads)
            thread.join();
        Rendering::fontsChanged();
    }
    ask(0);
    for (int t = 0; t < THREADS; ++t)
        for (const std::string& failure : failures[t])
            ADD_FAILURE() << "thread " << t << ": " << failure;
}

TEST(TextMeasurement, EmptyInputs)
{
    TextMeasurement m;
    const BarcodesLib::TextMetrics empty{0, 0, 0, 1, 0};
    EXPECT_EQ(m.fitToWidth("", 10, "Liberation Sans", "", false), empty);
    EXPECT_EQ(m.fitToWidth("A", 0, "Liberation Sans", "", false), empty);
    EXPECT_EQ(m.measure("", BarcodesLib::FontSpec{}), empty);
}

TEST(TextMeasurement, MeasureFactorsAndLines)
{
    TextMeasurement m;
    BarcodesLib::FontSpec font;
    font.family = "Liberation Sans";
    font.size = 12;
    font.measured = true;
    const BarcodesLib::TextMetrics drawn = m.measure("Tessara", font);
    font.measured = false;
    const BarcodesLib::TextMetrics block = m.measure("Tessara", font);
    // Free text blocks are measured at 72/96 of the size.
    EXPECT_NEAR(block.width, drawn.width * 0.75, 1e-9);
    EXPECT_NEAR(block.scale, 0.75, 1e-12);
    EXPECT_DOUBLE_EQ(drawn.pointSize, 12);
    // One line: the first line's ink is the whole ink.
    EXPECT_NEAR(drawn.baseline, drawn.height, 1e-9);

    // Line mode 2 in a box narrower than every word puts one word per line.
    font.measured = true;
    font.lineMode = 2;
    font.width = 1;
    const BarcodesLib::TextMetrics wrapped = m.measure("one two three", font);
    font.lineMode = 0;
    const BarcodesLib::TextMetrics single = m.measure("one two three", font);
    EXPECT_LT(wrapped.width, single.width / 2);
    EXPECT_GT(wrapped.height, 2 * font.leading * 25.4 / 72);
    EXPECT_LT(wrapped.baseline, wrapped.height / 2);
}

TEST(TextMeasurement, SameAtAnyScreenResolution)
{
    // A child run prints its metrics; the same binary under two forced screen resolutions must print the same.
    TextMeasurement m;
    BarcodesLib::FontSpec font;
    font.family = "Liberation Sans";
    font.size = 10;
    if (qEnvironmentVariableIsSet("TESSARA_PRINT_METRICS"))
    {
        const BarcodesLib::TextMetrics r = m.measure("Tessara 2.6", font);
        const BarcodesLib::TextMetrics f = m.fitToWidth("0123456789", 25, "Liberation Sans", "", false);
        std::printf("METRICS %.9f %.9f %.9f %.9f %.9f\n", r.width, r.height, r.baseline, f.height, f.pointSize);
        return;
    }
    QStringList outputs;
    for (const char* dpi : {"72", "192"})
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TESSARA_PRINT_METRICS", "1");
        env.insert("QT_FONT_DPI", dpi);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=TextMeasurement.SameAtAnyScreenResolution"});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        const int at = out.indexOf("METRICS");
        ASSERT_GE(at, 0) << out.toStdString();
        outputs << out.mid(at, out.indexOf('\n', at) - at);
    }
    EXPECT_EQ(outputs[0], outputs[1]);
}

TEST(EmbeddedFonts, RegisteredUnderTheSavedFamilyNames)
{
    const QStringList families = Rendering::registerEmbeddedFonts();
    EXPECT_TRUE(families.contains("Tessara_OCRA")) << families.join(", ").toStdString();
    EXPECT_TRUE(families.contains("Tessara_OCRB")) << families.join(", ").toStdString();
    EXPECT_EQ(Rendering::registerEmbeddedFonts(), families);

    // Each family resolves to itself, not to a fallback, and has ink.
    TextMeasurement m;
    for (const char* family : {"Tessara_OCRA", "Tessara_OCRB"})
    {
        SCOPED_TRACE(family);
        EXPECT_EQ(QFontInfo(QFont(family)).family(), QString(family));
        BarcodesLib::FontSpec font;
        font.family = family;
        font.size = 10;
        font.measured = true;
        EXPECT_GT(m.measure("1234", font).width, 0);
    }
}
