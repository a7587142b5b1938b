/*
 * Feeds QStrings to fmt and to an spdlog logger and checks the resulting text. Each case is
 * compared twice, with fmt's result for the same text as std::string and with a literal written
 * out by hand.
 */
#include "common/QStringFormatter.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>
#include <string>

TEST(QStringFormatter, FormatsLikeAPlainString)
{
    // The reference is fmt's own formatting of the same UTF-8 text given as std::string.
    struct Case
    {
        const char* name;
        const char* format;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"plain", "[{}]", "Label 7.png", "[Label 7.png]"},
        {"right aligned", "[{:>8}]", "abc", "[     abc]"},
        {"centred with fill", "[{:*^9}]", "abc", "[***abc***]"},
        {"left aligned", "[{:<6}]", "ab", "[ab    ]"},
        {"precision cuts", "[{:.3}]", "abcdef", "[abc]"},
        {"non-ASCII width counts characters", "[{:>7}]", "Grüße", "[  Grüße]"},
        {"empty", "[{}]", "", "[]"},
    };
    // "Grüße" has 5 characters but 7 UTF-8 bytes. Width 7 therefore has to add two blanks, where
    // counting bytes would add none.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        // The format comes from a table, so fmt can't check it at compile time and needs
        // fmt::runtime.
        const std::string got = fmt::format(fmt::runtime(c.format), text);
        EXPECT_EQ(got, fmt::format(fmt::runtime(c.format), std::string(c.text)));
        EXPECT_EQ(got, c.expected);
    }
}

TEST(QStringFormatter, LogLinesTakeQStrings)
{
    std::ostringstream out;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out);
    spdlog::logger logger("test", sink);
    // "%v" is the bare message, without the time and level that would make the line differ.
    logger.set_pattern("%v");
    logger.info("Exported to {} ({:>4} dpi)", QStringLiteral("/tmp/Étiquette 1.png"), QStringLiteral("300"));
    logger.flush();
    EXPECT_EQ(out.str(), "Exported to /tmp/Étiquette 1.png ( 300 dpi)\n");
}
