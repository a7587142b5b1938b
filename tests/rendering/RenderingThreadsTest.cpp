#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "model/elements/TextBlocks.h"
#include "rendering/Export.h"
#include "tests/rendering/RenderingFixtures.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{

/// An EAN-13 with its add-on, human-readable digits and a free text block using a generator variable: bars, text
/// measurement and outlines all take part.
QVariantMap savedDesign()
{
    const auto model = Testing::newDocument("ean-13");
    Model::Elements::TextBlocks::Text caption;
    caption.text = "Lot {data}";
    caption.fontFamily = "Liberation Sans";
    caption.fontStyle = "Regular";
    caption.anchor = 1;
    caption.alignment = 1;
    caption.offsetV = 4;
    model->get_texts()->resetTexts({caption});
    return model->save();
}

/// The whole road of one export: a document of its own (as each worker builds one), the layout chain, the
/// commands, painting and encoding. A failure comes back as its message, so that no exception leaves a thread.
QByteArray exportDesign(const QVariantMap& saved, const char* format)
{
    try
    {
        const auto model = loadSavedBarcode(saved, Testing::testFactory());
        return Rendering::exportBarcode(*model, Testing::testFactory(), format);
    }
    catch (const std::exception& e)
    {
        return QByteArray("failed: ") + e.what();
    }
}

} // namespace

TEST(RenderingThreads, ConcurrentExportsEqualSerialOnes)
{
    Testing::prepareDocumentRendering();
    const QVariantMap saved = savedDesign();
    const QByteArray png = exportDesign(saved, "png");
    const QByteArray tiff = exportDesign(saved, "tiff");
    ASSERT_TRUE(png.startsWith("\x89PNG")) << png.left(200).toStdString();
    ASSERT_TRUE(tiff.startsWith("II*")) << tiff.left(200).toStdString();

    constexpr int PNG_THREADS = 4;
    constexpr int ROUNDS = 3;
    std::vector<QByteArray> pngs(PNG_THREADS * ROUNDS);
    std::vector<QByteArray> tiffs(ROUNDS);
    std::vector<std::thread> threads;
    for (int t = 0; t < PNG_THREADS; ++t)
        threads.emplace_back([&, t] {
            for (int r = 0; r < ROUNDS; ++r)
                pngs[t * ROUNDS + r] = exportDesign(saved, "png");
        });
    threads.emplace_back([&] {
        for (int r = 0; r < ROUNDS; ++r)
            tiffs[r] = exportDesign(saved, "tiff");
    });
    for (std::thread& t : threads)
        t.join();
    for (const QByteArray& bytes : pngs)
        EXPECT_EQ(bytes, png);
    for (const QByteArray& bytes : tiffs)
        EXPECT_EQ(bytes, tiff);
}
