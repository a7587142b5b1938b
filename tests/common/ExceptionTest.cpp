/*
 * Checks that an exception built from a QString hands back the same text through message() and, as
 * UTF-8, through what(), and that the factory's exception can be caught as either base type.
 */
#include "common/Exception.h"

#include <gtest/gtest.h>

TEST(Exception, KeepsMessageInBothForms)
{
    const QString cyrillic = QString::fromUtf8("Файл не найден: отчёт.json");
    const Exception e(cyrillic);
    EXPECT_EQ(e.message(), cyrillic);
    EXPECT_EQ(std::string(e.what()), cyrillic.toStdString());
    EXPECT_STREQ(Exception(QString()).what(), "");
}

TEST(Exception, FactoryExceptionNamesTheType)
{
    try
    {
        throw FactoryException("no-such-code");
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.message(), "Can't create object of type no-such-code");
    }
    EXPECT_THROW(throw FactoryException("x"), std::exception);
}
