/*
 * Pins how measured text metrics turn into a font specification, and the defaults of that
 * specification.
 */
#include "barcodeslib/Types.h"

#include <gtest/gtest.h>

using namespace BarcodesLib;

TEST(TextMetrics, ToFontSpecAlwaysMeasuredSingleLine)
{
    const TextMetrics m{20, 3, 11.5, 0.25, 3};
    const FontSpec spec = m.toFontSpec("Tessara_OCRB", "Regular", 7);
    EXPECT_EQ(spec.family, "Tessara_OCRB");
    EXPECT_EQ(spec.style, "Regular");
    EXPECT_EQ(spec.size, 11.5);
    EXPECT_EQ(spec.scale, 0.25);
    // The width is the box passed in, not the measured 20.
    EXPECT_EQ(spec.width, 7);
    EXPECT_TRUE(spec.measured);
    EXPECT_FALSE(spec.underline);
    EXPECT_EQ(spec.lineMode, 0);
    // Leading keeps its default and does not follow the size of 11.5.
    EXPECT_EQ(spec.leading, 12);
}

TEST(FontSpec, Defaults)
{
    const FontSpec spec;
    EXPECT_EQ(spec.size, 10);
    EXPECT_EQ(spec.leading, 12);
    EXPECT_EQ(spec.scale, 1);
    EXPECT_FALSE(spec.measured);
}
