#include "platform/Platform.h"

#include <QThread>
#include <algorithm>
#include <cerrno>
#include <sched.h>

int availableProcessorCount()
{
    // The affinity mask may be wider than the fixed cpu_set_t on machines with many processors: grow it until the
    // kernel accepts it.
    for (int processors = CPU_SETSIZE; processors <= 64 * CPU_SETSIZE; processors *= 2)
    {
        cpu_set_t* set = CPU_ALLOC(processors);
        if (!set)
            break;
        const size_t size = CPU_ALLOC_SIZE(processors);
        CPU_ZERO_S(size, set);
        const int result = sched_getaffinity(0, size, set);
        const int count = result == 0 ? CPU_COUNT_S(size, set) : 0;
        const int error = errno;
        CPU_FREE(set);
        if (result == 0)
            return std::max(1, count);
        if (error != EINVAL)
            break;
    }
    return std::max(1, QThread::idealThreadCount());
}
