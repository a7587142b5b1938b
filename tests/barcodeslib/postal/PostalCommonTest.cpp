#include "barcodeslib/postal/PostalCommon.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace BarcodesLib;

namespace
{

std::vector<Testing::RecordedRect> drawn(const char* id)
{
    auto generator = GeneratorsFactory().create(id);
    Testing::RecordingCanvas canvas;
    generator->draw(&canvas, nullptr, {0, 0});
    return canvas.rects;
}

bool sameRects(const std::vector<Testing::RecordedRect>& a, const std::vector<Testing::RecordedRect>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!Testing::nearlyEqual(a[i], b[i]))
            return false;
    return true;
}

} // namespace

TEST(PostalCommon, SameSymbolFromEightThreads)
{
    const char* const ids[] = {"postnet", "planet", "onecode", "royalmail", "kix", "australian-post"};
    for (const char* id : ids)
    {
        SCOPED_TRACE(id);
        const auto reference = drawn(id);
        ASSERT_FALSE(reference.empty());
        std::vector<std::vector<Testing::RecordedRect>> results(8);
        std::vector<std::thread> threads;
        for (auto& result : results)
            threads.emplace_back([&result, id]() { result = drawn(id); });
        for (auto& thread : threads)
            thread.join();
        for (const auto& result : results)
            EXPECT_TRUE(sameRects(result, reference));
    }
}
