/*
 * Checks the conversion of colours between RGB and CMYK by one shared converter, through QColor
 * values and through plain lists of components. Results are compared with ranges expected from
 * print, with the input after a round trip, or with other calls that have to agree exactly. The
 * later tests compare whole passes over many colours: serial against threaded, first against
 * repeated, and one instance against the next. An instance pointer is valid until
 * destroyInstance(), so tests that destroy the converter fetch it again afterwards.
 */
#include "common/ColorConverter.h"

#include <QColor>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{

constexpr double QCOLOR_STEP = 1.0 / 65535.0; // QColor keeps 16 bits per component

// Both ends count as valid, because clamped components land exactly on 0 or 1.
void expectInUnitRange(const QList<double>& values)
{
    for (double v : values)
    {
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
    }
}

} // namespace

TEST(ColorConverter, KeepsColoursAlreadyInTheWantedModel)
{
    ColorConverter* converter = ColorConverter::instance();
    const QColor cmyk = QColor::fromCmykF(0.1, 0.2, 0.3, 0.4, 0.25);
    const QColor rgb = QColor::fromRgbF(0.9, 0.8, 0.7, 0.5);
    // QColor's equality also compares the colour model and the alpha, so a detour through the
    // other model would fail here even if the colour looked the same.
    EXPECT_EQ(converter->toCmyk(cmyk), cmyk);
    EXPECT_EQ(converter->toRgb(rgb), rgb);
}

TEST(ColorConverter, ConvertsBothWaysAndKeepsAlpha)
{
    // Expected ranges follow from SWOP printing (ANSI CGATS/SWOP TR 003): paper white needs no ink, sRGB red is
    // printed with magenta and yellow, sRGB black is a rich black with most of the black ink, and process cyan
    // shows as a blue-green whose red is low.
    struct Case
    {
        const char* name;
        QColor input;
        QColor::Spec expectedSpec;
        // Bounds in the order of the output model: cyan, magenta, yellow, black, or red, green,
        // blue and an unused fourth entry that is 0 in both arrays.
        double minimum[4];
        double maximum[4];
    };
    const Case cases[] = {
        {"white to no ink", QColor::fromRgbF(1, 1, 1, 0.5), QColor::Cmyk, {0, 0, 0, 0}, {0.02, 0.02, 0.02, 0.02}},
        {"red to magenta and yellow", QColor::fromRgbF(1, 0, 0, 1), QColor::Cmyk, {0, 0.8, 0.8, 0}, {0.1, 1, 1, 0.1}},
        {"black to rich black", QColor::fromRgbF(0, 0, 0, 0.25), QColor::Cmyk, {0.3, 0.3, 0.3, 0.8}, {1, 1, 1, 1}},
        {"paper to white", QColor::fromCmykF(0, 0, 0, 0, 0.5), QColor::Rgb, {0.95, 0.95, 0.95, 0}, {1, 1, 1, 0}},
        {"cyan to blue-green", QColor::fromCmykF(1, 0, 0, 0, 0.75), QColor::Rgb, {0, 0.4, 0.75, 0}, {0.2, 0.8, 1, 0}},
        {"full black ink to dark", QColor::fromCmykF(0, 0, 0, 1, 1), QColor::Rgb, {0, 0, 0, 0}, {0.3, 0.3, 0.3, 0}},
    };
    ColorConverter* converter = ColorConverter::instance();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QColor out = c.expectedSpec == QColor::Cmyk ? converter->toCmyk(c.input) : converter->toRgb(c.input);
        // This has to come first: QColor's component getters convert silently when the colour has
        // another model, so a result in the wrong model could still give plausible numbers below.
        ASSERT_EQ(out.spec(), c.expectedSpec);
        // The alpha may move by one 16-bit step through rounding. An input alpha of 0.25 has to
        // come back as 0.25, not as opaque.
        EXPECT_NEAR(out.alphaF(), c.input.alphaF(), QCOLOR_STEP);
        const double got[4] = {c.expectedSpec == QColor::Cmyk ? out.cyanF() : out.redF(),
                               c.expectedSpec == QColor::Cmyk ? out.magentaF() : out.greenF(),
                               c.expectedSpec == QColor::Cmyk ? out.yellowF() : out.blueF(),
                               c.expectedSpec == QColor::Cmyk ? out.blackF() : 0.0};
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_GE(got[i], c.minimum[i]) << "component " << i;
            EXPECT_LE(got[i], c.maximum[i]) << "component " << i;
        }
    }
}

TEST(ColorConverter, RoundTripStaysCloseForPrintableColours)
{
    // Colours well inside the SWOP gamut come back within a few percent through the perceptual tables.
    const QColor cases[] = {QColor(128, 128, 128), QColor(150, 100, 60), QColor(60, 110, 150), QColor(200, 180, 120)};
    ColorConverter* converter = ColorConverter::instance();
    for (const QColor& rgb : cases)
    {
        SCOPED_TRACE(rgb.name().toStdString());
        // The way to CMYK and back loses some precision, so the limit of 0.08 allows about 20 of
        // 255 steps per component.
        const QColor back = converter->toRgb(converter->toCmyk(rgb));
        EXPECT_NEAR(back.redF(), rgb.redF(), 0.08);
        EXPECT_NEAR(back.greenF(), rgb.greenF(), 0.08);
        EXPECT_NEAR(back.blueF(), rgb.blueF(), 0.08);
    }
}

TEST(ColorConverter, ListFormsClampAndKeepTheirLength)
{
    struct Case
    {
        const char* name;
        bool toCmyk;
        QList<double> input;
        int expectedSize;
        // Filled only where the exact output is known, which is the all-zero answer to a list that
        // is too short.
        QList<double> sameAs; // empty: only range and size are checked
    };
    // Too few components give zeros in the length of the target model: two values for RGB input
    // give four, three values for CMYK input give three. Surplus values are dropped, so the output
    // length does not follow the input length.
    const Case cases[] = {
        {"two values give four zeros", true, {0.5, 0.5}, 4, {0, 0, 0, 0}},
        {"three values give three zeros", false, {0.5, 0.5, 0.5}, 3, {0, 0, 0}},
        {"alpha at the end is ignored (rgb)", true, {0.2, 0.4, 0.6, 0.1}, 4, {}},
        {"alpha at the end is ignored (cmyk)", false, {0.2, 0.4, 0.6, 0.1, 0.3}, 3, {}},
        {"components above one are clamped", true, {3.0, -1.0, 0.5}, 4, {}},
        {"components below zero are clamped", false, {-0.5, 2.0, 0.0, 0.0}, 3, {}},
        {"maximum ink stays in range", false, {1, 1, 1, 1}, 3, {}},
        {"every rgb extreme stays in range", true, {0, 1, 0}, 4, {}},
    };
    ColorConverter* converter = ColorConverter::instance();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QList<double> out = c.toCmyk ? converter->rgb2cmyk(c.input) : converter->cmyk2rgb(c.input);
        ASSERT_EQ(out.size(), c.expectedSize);
        expectInUnitRange(out);
        if (!c.sameAs.isEmpty())
        {
            EXPECT_EQ(out, c.sameAs);
        }
    }
    // Each pair runs the odd list and its cleaned form through the same function, so equality is
    // exact. {3.0, -1.0, 0.5} has to act as {1.0, 0.0, 0.5}, and a trailing alpha must not count
    // as another component.
    EXPECT_EQ(converter->rgb2cmyk({0.2, 0.4, 0.6, 0.1}), converter->rgb2cmyk({0.2, 0.4, 0.6}));
    EXPECT_EQ(converter->cmyk2rgb({0.2, 0.4, 0.6, 0.1, 0.3}), converter->cmyk2rgb({0.2, 0.4, 0.6, 0.1}));
    EXPECT_EQ(converter->rgb2cmyk({3.0, -1.0, 0.5}), converter->rgb2cmyk({1.0, 0.0, 0.5}));
    EXPECT_EQ(converter->cmyk2rgb({-0.5, 2.0, 0.0, 0.0}), converter->cmyk2rgb({0.0, 1.0, 0.0, 0.0}));
}

TEST(ColorConverter, ConcurrentCallersGetTheSerialResults)
{
    ColorConverter* converter = ColorConverter::instance();
    std::vector<QColor> inputs;
    // Builds 1024 colours, half RGB and half CMYK. The divisors make each CMYK component reach
    // both 0 and 1: i % 8 runs from 0 to 7 and is divided by 7.
    for (int i = 0; i < 512; ++i)
    {
        inputs.push_back(QColor::fromRgb((i * 37) % 256, (i * 91) % 256, (i * 13) % 256));
        inputs.push_back(QColor::fromCmykF((i % 8) / 7.0, (i % 5) / 4.0, (i % 3) / 2.0, (i % 11) / 10.0));
    }
    const auto convertAll = [&]() {
        std::vector<QColor> out;
        out.reserve(inputs.size() * 2);
        for (const QColor& c : inputs)
        {
            // Each colour goes through both calls, so one of them converts and the other returns a
            // colour already in its model.
            out.push_back(converter->toCmyk(c));
            out.push_back(converter->toRgb(c));
        }
        return out;
    };
    // The reference is computed before a thread starts, so it cannot be affected by concurrent
    // calls.
    const std::vector<QColor> serial = convertAll();

    constexpr int THREADS = 8;
    // Sized in advance so that each thread writes to its own element and the outer vector does not
    // move while they run. The inputs are only read.
    std::vector<std::vector<QColor>> results(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t]() {
            // Four rounds make the threads overlap for longer. Each round overwrites the one
            // before, so the last one is compared.
            for (int round = 0; round < 4; ++round)
                results[t] = convertAll();
        });
    // The results may be read only after the join, which also orders the threads' writes before
    // the comparison.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < THREADS; ++t)
    {
        SCOPED_TRACE(t);
        EXPECT_TRUE(results[t] == serial);
    }
}

TEST(ColorConverter, CanBeCreatedAgainAfterDestruction)
{
    // The colour is kept by value, so it outlives the instance that produced it. The next
    // instance() call has to build a new converter with the same results.
    const QColor before = ColorConverter::instance()->toCmyk(QColor(10, 20, 30));
    ColorConverter::destroyInstance();
    EXPECT_EQ(ColorConverter::instance()->toCmyk(QColor(10, 20, 30)), before);
}

TEST(ColorConverter, RememberedResultsMatchFirstConversions)
{
    // Each instance starts with nothing remembered: the first pass on a fresh instance runs every transform, and
    // later passes, in another order, on several threads, or on the next fresh instance racing, must agree with it.
    std::vector<QColor> inputs;
    // Gives 15 CMYK colours. Cyan rises while magenta falls, so c = 1, k = 2 is (0.25, 0.75, 0.5,
    // 1.0) with alpha 1.0. Alpha varies with k, so the remembered colours do not all share one.
    for (int c = 0; c <= 4; ++c)
        for (int k = 0; k <= 2; ++k)
            inputs.push_back(QColor::fromCmykF(c / 4.0, (4 - c) / 4.0, (c % 3) / 2.0, k / 2.0, 0.5 + k / 4.0));
    for (int i = 0; i < 24; ++i)
        inputs.push_back(QColor::fromRgb((i * 53) % 256, (i * 29) % 256, (i * 71) % 256, 255 - i));
    // No ink and RGB black have all components at 0 but belong to different models, so they must
    // not be taken for each other.
    inputs.push_back(QColor::fromCmykF(0.0, 0.0, 0.0, 0.0));
    inputs.push_back(QColor::fromRgbF(0.0, 0.0, 0.0));

    const auto convertAll = [&inputs](const ColorConverter* converter, bool reversed) {
        std::vector<QColor> out(inputs.size() * 2);
        for (std::size_t n = 0; n < inputs.size(); ++n)
        {
            // Results are stored under the index of the input, not in the order of the calls, so
            // forward and backward passes can be compared directly. Counting `n` upwards also
            // keeps the unsigned index from going below zero.
            const std::size_t i = reversed ? inputs.size() - 1 - n : n;
            out[2 * i] = converter->toCmyk(inputs[i]);
            out[2 * i + 1] = converter->toRgb(inputs[i]);
        }
        return out;
    };

    // Earlier tests have used the shared instance, so it is destroyed first; otherwise this pass
    // might return remembered results.
    ColorConverter::destroyInstance();
    const std::vector<QColor> first = convertAll(ColorConverter::instance(), false);
    EXPECT_TRUE(convertAll(ColorConverter::instance(), true) == first);
    EXPECT_TRUE(convertAll(ColorConverter::instance(), false) == first);
    // The alpha is the caller's, not the remembered one: the same colour with another alpha keeps its own.
    const QColor faint = QColor::fromCmykF(0.25, 0.75, 0.0, 0.0, 0.1);
    const QColor solid = QColor::fromCmykF(0.25, 0.75, 0.0, 0.0, 1.0);
    EXPECT_NE(ColorConverter::instance()->toRgb(faint).alpha(), ColorConverter::instance()->toRgb(solid).alpha());
    // rgb() leaves the alpha out, so this compares the colour alone: the two inputs differ in
    // alpha but have to give the same red, green and blue.
    EXPECT_EQ(ColorConverter::instance()->toRgb(faint).rgb(), ColorConverter::instance()->toRgb(solid).rgb());

    ColorConverter::destroyInstance();
    // The new instance is created before the threads start, so they race on its empty memory and
    // not on its creation.
    const ColorConverter* fresh = ColorConverter::instance();
    constexpr int THREADS = 8;
    std::vector<std::vector<QColor>> results(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t]() { results[t] = convertAll(fresh, t % 2 == 1); });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < THREADS; ++t)
    {
        SCOPED_TRACE(t);
        // The reference comes from the previous instance, so this checks both the race and the
        // agreement between two instances.
        EXPECT_TRUE(results[t] == first);
    }
}
