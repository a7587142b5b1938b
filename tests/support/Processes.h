// The picture readers that are running, for tests that a reading leaves none behind.
#pragma once

#include <sys/types.h>

namespace Testing
{

/// How many tessara-picture-reader processes run whose parent is `parent` (this process by default; 0: any parent).
int pictureReaders(pid_t parent = -1);

} // namespace Testing
