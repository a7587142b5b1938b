#include "platform/Platform.h"

#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace
{

// glibc gives the free memory at the top of a heap back to the system as soon as it passes 128 KB, and takes
// blocks from 128 KB up straight from the system, each time. A batch row allocates and lets go of a few such
// amounts (the recorded commands, the symbol, the document), so every row took its memory back page by page, and a
// page fault costs far more than the row's own work on that memory. Heaps now keep up to 64 MB free, and blocks
// below 16 MB (the images of a batch at high resolutions) come from them; larger ones still go back at once.
constexpr int MMAP_THRESHOLD = 16 * 1024 * 1024;
constexpr int TRIM_THRESHOLD = 64 * 1024 * 1024;

} // namespace

bool configureHeap()
{
#ifdef __GLIBC__
    // Whoever tunes the allocator through its own variables keeps their settings.
    if (std::getenv("MALLOC_MMAP_THRESHOLD_") || std::getenv("MALLOC_TRIM_THRESHOLD_") ||
        std::getenv("MALLOC_TOP_PAD_"))
        return false;
    return mallopt(M_MMAP_THRESHOLD, MMAP_THRESHOLD) == 1 && mallopt(M_TRIM_THRESHOLD, TRIM_THRESHOLD) == 1;
#else
    return false;
#endif
}
