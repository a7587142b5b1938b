#include "rendering/NumberFormat.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{

QString fixed5(double value)
{
    QByteArray text;
    Rendering::appendFixed5(text, value);
    return QString::fromLatin1(text);
}

/// Compares with Qt's own text and stops after a few mismatches; returns how many values matched.
int countAgreements(const std::vector<double>& values)
{
    int agreed = 0;
    int reported = 0;
    for (const double v : values)
    {
        const QString expected = QString::number(v, 'f', 5);
        if (fixed5(v) == expected)
        {
            ++agreed;
            continue;
        }
        ADD_FAILURE() << std::hexfloat << v << ": " << fixed5(v).toStdString() << " instead of "
                      << expected.toStdString();
        if (++reported == 5)
            break;
    }
    return agreed;
}

} // namespace

TEST(NumberFormat, Fixed5EdgeValues)
{
    // Expected texts as printed by QString::number(value, 'f', 5) of Qt 5.15.
    constexpr double INF = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"zero", 0.0, "0.00000"},
        {"negative zero has no sign", -0.0, "0.00000"},
        {"tiny negative keeps its sign", -1e-9, "-0.00000"},
        {"below half of the last digit", 2.5e-6, "0.00000"},
        {"tiny negative below half", -2.5e-6, "-0.00000"},
        {"5e-6 is just above the tie", 0.000005, "0.00001"},
        {"smallest subnormal", 5e-324, "0.00000"},
        {"binary tie rounds away from zero", 0.015625, "0.01563"},
        {"negative binary tie", -0.015625, "-0.01563"},
        {"tie 3/64", 0.046875, "0.04688"},
        {"tie 63/64 carries", 0.984375, "0.98438"},
        {"tie 1/64 above an integer", 12345.015625, "12345.01563"},
        {"tie below 2^47", 140737488355327.984375, "140737488355327.98438"},
        {"multiple of 1/32 is no tie", 0.03125, "0.03125"},
        {"rounding carries into the integer", 99999.999995, "100000.00000"},
        {"carry to ten", 9.999995, "10.00000"},
        {"carry to a hundred", 99.999996, "100.00000"},
        {"carry to 10^4", 9999.999995, "10000.00000"},
        {"just below 10^4", 9999.99999, "9999.99999"},
        {"10^4", 10000.0, "10000.00000"},
        {"three integer digits", 123.456789, "123.45679"},
        {"all nines", 0.999994, "0.99999"},
        {"leading zero decimals", 7.00001, "7.00001"},
        {"tie 1/64 below 10^4", 9999.015625, "9999.01563"},
        {"negative carry", -9.999995, "-10.00000"},
        {"one", 1.0, "1.00000"},
        {"0.8", 0.8, "0.80000"},
        {"2^47", 140737488355328.0, "140737488355328.00000"},
        {"1e15 + 0.5", 1e15 + 0.5, "1000000000000000.50000"},
        {"2^53 + 2", 9007199254740994.0, "9007199254740994.00000"},
        {"1e22 has every digit", 1e22, "10000000000000000000000.00000"},
        {"1e23 is not 10^23", 1e23, "99999999999999991611392.00000"},
        {"negative huge", -1e20, "-100000000000000000000.00000"},
        {"NaN", std::nan(""), "nan"},
        {"negative NaN", -std::nan(""), "nan"},
        {"infinity", INF, "inf"},
        {"negative infinity", -INF, "-inf"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fixed5(c.value), QString::fromLatin1(c.expected));
        EXPECT_EQ(fixed5(c.value), QString::number(c.value, 'f', 5));
    }
    // The largest double prints its 309 integer digits.
    const double max = std::numeric_limits<double>::max();
    EXPECT_EQ(fixed5(max), QString::number(max, 'f', 5));
    EXPECT_EQ(fixed5(-max).size(), 1 + 309 + 6);
}

TEST(NumberFormat, Fixed5AgreesWithQtOnRandomValues)
{
    // Qt is the judge: every kind of finite double, ties included.
    std::mt19937_64 random(20240611);
    std::vector<double> values;
    // Any finite bit pattern: every exponent equally often.
    while (values.size() < 20000)
    {
        const std::uint64_t bits = random();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v))
            values.push_back(v);
    }
    // Magnitudes around the five decimals and the drawing sizes: 10^-8 to 10^16, either sign.
    std::uniform_real_distribution<double> exponent(-8, 16);
    for (int i = 0; i < 100000; ++i)
        values.push_back((i % 2 ? -1 : 1) * std::pow(10.0, exponent(random)));
    // Multiples of 1/64 (odd ones are the exact ties) and their neighbours one step away.
    std::uniform_int_distribution<std::int64_t> sixtyFourths(-(std::int64_t(1) << 53), std::int64_t(1) << 53);
    std::uniform_int_distribution<std::int64_t> smallSixtyFourths(-6400000, 6400000);
    for (int i = 0; i < 50000; ++i)
    {
        const double tie = static_cast<double>(i % 2 ? sixtyFourths(random) : smallSixtyFourths(random)) / 64;
        values.push_back(tie);
        values.push_back(std::nextafter(tie, 0.0));
        values.push_back(std::nextafter(tie, tie < 0 ? -INFINITY : INFINITY));
    }
    // Values that print exactly halfway in decimal but are not ties in binary (k + 0.5) / 10^5.
    std::uniform_int_distribution<std::int64_t> decimals(-100000000000, 100000000000);
    for (int i = 0; i < 50000; ++i)
        values.push_back((static_cast<double>(decimals(random)) + 0.5) / 100000);
    EXPECT_EQ(countAgreements(values), static_cast<int>(values.size()));
}

TEST(NumberFormat, Fixed5EveryFiveDecimals)
{
    // Every group of five decimals, after each integer width of the short path (one to four digits) and beyond it:
    // Qt is the judge.
    std::vector<double> values;
    for (const double whole : {0.0, 7.0, 42.0, 512.0, 3141.0, 27182.0})
        for (int decimals = 0; decimals < 100000; ++decimals)
            values.push_back(whole + decimals / 100000.0);
    EXPECT_EQ(countAgreements(values), static_cast<int>(values.size()));
}

TEST(NumberFormat, ShortFixed5MatchesTheCall)
{
    // The short way against writeFixed5 (itself judged by Qt above): around its limit of 100, at ties and near
    // them, and for every kind of value it hands on.
    const auto text = [](char* (*write)(char*, double), double value) {
        char buffer[Rendering::FIXED5_MAX_LENGTH];
        return std::string(buffer, write(buffer, value));
    };
    std::vector<double> values = {0.0,       -0.0,     -1e-9,      2.5e-6,     0.000005,     0.015625,
                                  -0.984375, 9.999995, -9.999995,  99.999994,  99.999995,    -99.999996,
                                  99.99999,  100.0,    100.000001, 1e15 + 0.5, std::nan(""), INFINITY,
                                  -INFINITY, 5e-324,   -5e-324,    1e-300,     -99.984375,   63.0 / 64};
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> drawing(-120, 120);
    std::uniform_int_distribution<int> sixtyFourths(-6400, 6400);
    std::uniform_int_distribution<int> decimals(-10000000, 10000000);
    for (int i = 0; i < 100000; ++i)
    {
        values.push_back(drawing(random));
        const double tie = sixtyFourths(random) / 64.0;
        values.push_back(tie);
        values.push_back(std::nextafter(tie, -INFINITY));
        values.push_back(std::nextafter(tie, INFINITY));
        // Halfway in decimal, and a step either side: the products that only exact rounding gets right.
        const double half = (decimals(random) + 0.5) / 100000;
        values.push_back(half);
        values.push_back(std::nextafter(half, -INFINITY));
        values.push_back(std::nextafter(half, INFINITY));
    }
    int reported = 0;
    for (const double v : values)
    {
        const std::string expected = text(Rendering::writeFixed5, v);
        const std::string actual = text(Rendering::writeShortFixed5, v);
        if (actual == expected)
            continue;
        ADD_FAILURE() << std::hexfloat << v << ": " << actual << " instead of " << expected;
        if (++reported == 5)
            break;
    }
}

TEST(NumberFormat, NumberDropsZeroDecimalsAndTheSignOfZero)
{
    // Qt's fixed text without a ".00000" ending; "-0" becomes "0".
    struct Case
    {
        const char* name;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"whole number", 12, "12"},
        {"fraction", 0.8, "0.80000"},
        {"rounds to a whole number", 2.999999, "3"},
        {"negative whole number", -100, "-100"},
        {"tiny negative", -1e-9, "0"},
        {"negative zero", -0.0, "0"},
        {"negative below the last digit", -0.000004, "0"},
        {"negative tie", -0.015625, "-0.01563"},
        {"huge", 1e22, "10000000000000000000000"},
        {"NaN", std::nan(""), "nan"},
        {"negative infinity", -std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rendering::formatNumber(c.value), QString::fromLatin1(c.expected));
    }
}
