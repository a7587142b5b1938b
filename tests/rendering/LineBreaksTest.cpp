/*
 * Checks three text functions with tables of input and expected output: one splits text into
 * lines, one turns the various line breaks into LF, and one joins wrapped lines with spaces. CR
 * and LF side by side count as one break in either order.
 */
#include "rendering/LineBreaks.h"

#include <gtest/gtest.h>

TEST(LineBreaks, SplitLines)
{
    // Rules of the data-file readers: the break in use is decided from the whole text; empty parts are kept.
    struct Case
    {
        const char* name;
        QString text;
        QStringList expected;
    };
    // A text with n breaks gives n + 1 parts, so even an empty text gives one. Once CR LF is the
    // chosen break, nothing else splits, which is why "b\n\rc" stays whole.
    const Case cases[] = {
        {"no break", "abc", {"abc"}},
        {"empty", "", {""}},
        {"LF", "a\nb", {"a", "b"}},
        {"trailing LF gives a last empty line", "a\n", {"a", ""}},
        {"CR LF", "a\r\nb\r\nc", {"a", "b", "c"}},
        {"LF CR", "a\n\rb", {"a", "b"}},
        {"CR LF before LF CR wins", "a\r\nb\n\rc", {"a", "b\n\rc"}},
        {"lone CR", "a\rb", {"a", "b"}},
        {"lone CR and LF apart", "a\rb\nc", {"a", "b", "c"}},
        {"two breaks three lines", "\n\n", {"", "", ""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Batch::splitLines(c.text), c.expected);
    }
}

TEST(LineBreaks, NormalizeLineBreaks)
{
    struct Case
    {
        const char* name;
        QString text;
        QString expected;
    };
    // A pair must become a single LF; replacing CR on its own first would leave two.
    const Case cases[] = {
        {"CR LF", "a\r\nb", "a\nb"},
        {"CR", "a\rb", "a\nb"},
        {"line separator", QString("a") + QChar(0x2028) + "b", "a\nb"},
        {"unchanged", "a b", "a b"},
        {"LF", "a\nb", "a\nb"},
        {"LF CR", "a\n\rb", "a\nb"},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Batch::normalizeLineBreaks(c.text), c.expected);
    }
}

TEST(LineBreaks, UnwrapLineReturns)
{
    struct Case
    {
        const char* name;
        QString text;
        QString expected;
    };
    // A run of breaks becomes one space, or none beside an existing space or at either end of the
    // text.
    const Case cases[] = {
        {"LF between words", "one\ntwo", "one two"},
        {"CR LF between words", "one\r\ntwo", "one two"},
        {"space before LF adds none", "one \ntwo", "one two"},
        {"space after LF adds none", "one\n two", "one two"},
        {"trailing LF dropped", "one\n", "one"},
        {"leading run dropped", "\r\n\none", "one"},
        {"trailing space removed", "one ", "one"},
        {"only one trailing space removed", "one  ", "one "},
        {"empty", "", ""},
        {"run of several breaks is one space", "a\n\n\nb", "a b"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Batch::unwrapLineReturns(c.text), c.expected);
    }
}
