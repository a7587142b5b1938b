#include "rendering/ExportImage.h"
#include "rendering/Render2Commands.h"
#include "rendering/SerializerImage.h"
#include "tests/rendering/RenderingFixtures.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{

/// The whole road of a raster export: layout chain, text measurement, commands, painting and encoding.
QByteArray exportRaster(int kind)
{
    const Rendering::RecordedPicture picture = Testing::recordQr("Threads", "Caption 123");
    SerializerImage serializer(Testing::rgbBlackOnWhite(), 300, 16000);
    Rendering::drawPicture(serializer, picture, {"Scale: 100.0%"});
    return Rendering::ExportImage(serializer, kind);
}

} // namespace

TEST(RenderingThreads, ConcurrentExportsEqualSerialOnes)
{
    const QByteArray png = exportRaster(Rendering::Png);
    const QByteArray tiff = exportRaster(Rendering::FullColorTiff);
    ASSERT_FALSE(png.isEmpty());
    ASSERT_FALSE(tiff.isEmpty());

    constexpr int PNG_THREADS = 4;
    constexpr int ROUNDS = 3;
    std::vector<QByteArray> pngs(PNG_THREADS * ROUNDS);
    std::vector<QByteArray> tiffs(ROUNDS);
    std::vector<std::thread> threads;
    for (int t = 0; t < PNG_THREADS; ++t)
        threads.emplace_back([&, t] {
            for (int r = 0; r < ROUNDS; ++r)
                pngs[t * ROUNDS + r] = exportRaster(Rendering::Png);
        });
    threads.emplace_back([&] {
        for (int r = 0; r < ROUNDS; ++r)
            tiffs[r] = exportRaster(Rendering::FullColorTiff);
    });
    for (std::thread& t : threads)
        t.join();
    for (const QByteArray& bytes : pngs)
        EXPECT_EQ(bytes, png);
    for (const QByteArray& bytes : tiffs)
        EXPECT_EQ(bytes, tiff);
}
