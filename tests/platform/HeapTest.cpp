#include "platform/Platform.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <malloc.h>

namespace
{

TEST(Heap, UserTuningThroughTheEnvironmentHolds)
{
    for (const char* name : {"MALLOC_TRIM_THRESHOLD_", "MALLOC_MMAP_THRESHOLD_", "MALLOC_TOP_PAD_"})
    {
        ASSERT_EQ(setenv(name, "131072", 1), 0);
        EXPECT_FALSE(configureHeap()) << name;
        unsetenv(name);
    }
}

// A block of a few megabytes, as a batch row at a high resolution allocates and lets go, comes from the heap and stays
// there once freed, ready for the next row; glibc's defaults map it from the system and give it back each time.
TEST(Heap, KeepsFreedMemoryForTheNextRow)
{
    if (std::getenv("MALLOC_TRIM_THRESHOLD_") || std::getenv("MALLOC_MMAP_THRESHOLD_") ||
        std::getenv("MALLOC_TOP_PAD_"))
        GTEST_SKIP() << "the allocator is tuned through the environment";
    ASSERT_TRUE(configureHeap());
    constexpr std::size_t BLOCK = 3 * 1024 * 1024;
    const struct mallinfo2 before = mallinfo2();
    void* block = std::malloc(BLOCK);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, BLOCK);
    const struct mallinfo2 held = mallinfo2();
    EXPECT_EQ(held.hblkhd, before.hblkhd) << "the block was mapped from the system on its own";
    EXPECT_GE(held.arena, before.arena);
    std::free(block);
    const struct mallinfo2 after = mallinfo2();
    EXPECT_EQ(after.arena, held.arena) << "the freed block went back to the system";
    EXPECT_GE(after.fordblks, BLOCK);
}

} // namespace
