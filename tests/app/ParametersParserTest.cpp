/*
 * Checks how command-line arguments are split into named options and positional arguments, and how
 * a missing option differs from one given without text. Both tests walk a table of rows, build a
 * fresh parser from each row's argument list and compare what its accessors return with the row's
 * expectations. The first covers splitting, quotes, order and the end of the options; the second
 * covers the optional-returning and default-taking lookups of a single option.
 */
#include "app/ParametersParser.h"

#include <gtest/gtest.h>

namespace
{

struct Option
{
    QString name;
    QStringList values;
};

} // namespace

TEST(ParametersParser, SplitsOptionsAndPositionalArguments)
{
    struct Case
    {
        const char* name;
        QStringList arguments; // the program path first
        // Listed in the order optionNames() must return, not in command-line order: "Data" comes
        // before "dpi" because upper case sorts first.
        std::vector<Option> options;
        QStringList positional;
    };
    // A lone double quote is both first and last character of its value yet must stay, so quotes
    // come off only as a pair: "a"b" with its outer quotes gives a"b.
    const Case cases[] = {
        {"program path alone", {"tessara"}, {}, {}},
        {"nothing at all", {}, {}, {}},
        {"repeated option keeps every value in order",
         {"tessara", "--var=A=1", "--var=B=2"},
         {{"var", {"A=1", "B=2"}}},
         {}},
        {"value holds every further =", {"tessara", "--data=a=b=", "--x=="}, {{"data", {"a=b="}}, {"x", {"="}}}, {}},
        {"outer double quotes removed", {"tessara", "--data=\"Hello, World\""}, {{"data", {"Hello, World"}}}, {}},
        {"inner quotes stay", {"tessara", "--data=\"a\"b\""}, {{"data", {"a\"b"}}}, {}},
        {"a single double quote stays", {"tessara", "--data=\""}, {{"data", {"\""}}}, {}},
        {"two double quotes give an empty value", {"tessara", "--data=\"\""}, {{"data", {""}}}, {}},
        {"a quote on one side only stays", {"tessara", "--data=\"abc"}, {{"data", {"\"abc"}}}, {}},
        {"first positional argument ends the options",
         {"tessara", "--a=1", "file.png", "--b=2"},
         {{"a", {"1"}}},
         {"file.png", "--b=2"}},
        {"-- ends the options and is dropped", {"tessara", "--", "--a=1"}, {}, {"--a=1"}},
        {"a later -- is positional", {"tessara", "--", "x", "--"}, {}, {"x", "--"}},
        {"single dash is positional", {"tessara", "-a", "--b"}, {}, {"-a", "--b"}},
        {"empty name", {"tessara", "--=v"}, {{"", {"v"}}}, {}},
        {"names are case-sensitive",
         {"tessara", "--Symbology=qr", "--symbology=ean"},
         {{"Symbology", {"qr"}}, {"symbology", {"ean"}}},
         {}},
        {"names sorted case-sensitively",
         {"tessara", "--output=o", "--dpi=300", "--Data=d"},
         {{"Data", {"d"}}, {"dpi", {"300"}}, {"output", {"o"}}},
         {}},
        {"UTF-8 text", {"tessara", "--data=Grüße €"}, {{"data", {"Grüße €"}}}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ParametersParser parser(c.arguments);
        QStringList names;
        for (const Option& option : c.options)
        {
            names.append(option.name);
            EXPECT_EQ(parser.values(option.name), option.values) << option.name.toStdString();
        }
        // The loop above looks up only the expected names; comparing the whole list also catches
        // an option that should not be there.
        EXPECT_EQ(parser.optionNames(), names);
        EXPECT_EQ(parser.positionalArguments(), c.positional);
    }
}

TEST(ParametersParser, TellsAbsentNullAndEmptyValuesApart)
{
    struct Case
    {
        const char* name;
        QStringList arguments;
        bool present;
        // Also true for an absent option, because the check below falls back to a null QString.
        bool null;
        QString value; // of value("output", "default")
    };
    const Case cases[] = {
        {"absent: the default", {"tessara", "--parse"}, false, true, "default"},
        {"no = : present with a null value", {"tessara", "--output"}, true, true, ""},
        {"trailing = : present with an empty value, not the default", {"tessara", "--output="}, true, false, ""},
        {"value", {"tessara", "--output=a.png", "--output=b.png"}, true, false, "a.png"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ParametersParser parser(c.arguments);
        const std::optional<QString> value = parser.tryValue("output");
        EXPECT_EQ(value.has_value(), c.present);
        EXPECT_EQ(value.value_or(QString()).isNull(), c.null);
        // QString compares null and empty as equal, so this line cannot tell "--output" from
        // "--output="; the isNull() check above does.
        EXPECT_EQ(parser.value("output", "default"), c.value);
        EXPECT_EQ(parser.tryValues("output").has_value(), c.present);
        // The condition keeps an empty optional from being dereferenced; an absent option must
        // yield the two defaults.
        EXPECT_EQ(parser.values("output", {"d1", "d2"}).size(), c.present ? parser.tryValues("output")->size() : 2);
    }
}
