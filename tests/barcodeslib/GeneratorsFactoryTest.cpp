#include "barcodeslib/GeneratorsFactory.h"

#include "barcodeslib/Capabilities.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace BarcodesLib;

TEST(GeneratorsFactory, CreatesByExactId)
{
    GeneratorsFactory factory;
    EXPECT_TRUE(factory.create("qr-code"));
    EXPECT_FALSE(factory.create("QR-Code"));
    EXPECT_FALSE(factory.create("QR Code"));
    EXPECT_FALSE(factory.create(""));
    EXPECT_EQ(factory.name("qr-code"), "QR Code");
    EXPECT_EQ(factory.name("no-such-code"), "");
}

TEST(GeneratorsFactory, EachCreateIsIndependent)
{
    GeneratorsFactory factory;
    auto a = factory.create("qr-code");
    auto b = factory.create("qr-code");
    ASSERT_NE(a, b);
    dynamic_cast<IMainText*>(a.get())->setText("changed");
    EXPECT_EQ(dynamic_cast<IMainText*>(b.get())->text(), "Sample Text");
}

TEST(GeneratorsFactory, SortedByteWiseByName)
{
    GeneratorsFactory factory;
    const auto& entries = factory.generators();
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
    for (const auto& e : entries)
    {
        auto g = factory.create(e.id);
        ASSERT_TRUE(g) << e.id;
    }
}
