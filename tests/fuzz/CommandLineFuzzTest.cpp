// Fuzz-style test of the command-line parser: random argument lists built from the characters that matter ("-",
// "=", quotes, letters, non-ASCII) always parse, and every argument ends up either as an option value or as a
// positional argument. The generator is seeded, so a failure repeats.
#include "app/ParametersParser.h"

#include <gtest/gtest.h>
#include <random>

namespace
{

const QString PIECES[] = {"-", "--", "=", "\"", "a", "symbology", "parse", "output", "ü", " ", "x=y", ""};

QString randomArgument(std::mt19937& random)
{
    std::uniform_int_distribution<int> length(0, 6);
    std::uniform_int_distribution<int> piece(0, static_cast<int>(std::size(PIECES)) - 1);
    QString argument;
    for (int i = length(random); i > 0; --i)
        argument += PIECES[piece(random)];
    return argument;
}

} // namespace

TEST(CommandLineFuzz, EveryArgumentIsAnOptionOrPositional)
{
    std::mt19937 random(20240101);
    std::uniform_int_distribution<int> count(0, 8);
    for (int round = 0; round < 5000; ++round)
    {
        QStringList arguments = {"tessara"};
        for (int i = count(random); i > 0; --i)
            arguments.append(randomArgument(random));
        SCOPED_TRACE(arguments.join(QLatin1Char('|')).toStdString());

        const ParametersParser parser(arguments);
        int values = 0;
        for (const QString& name : parser.optionNames())
        {
            const QStringList all = parser.values(name);
            ASSERT_FALSE(all.isEmpty());
            EXPECT_EQ(parser.value(name, "default"), all.first());
            values += all.size();
        }
        // A lone "--" before any positional argument switches to positional arguments and is neither.
        int separators = 0;
        for (const QString& argument : arguments.mid(1))
        {
            if (argument == "--")
                separators = 1;
            if (argument == "--" || !argument.startsWith("--"))
                break;
        }
        EXPECT_EQ(values + parser.positionalArguments().size() + separators, arguments.size() - 1);
    }
}
