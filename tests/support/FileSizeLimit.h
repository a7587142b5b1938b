// A lowered file-size limit for one scope, as on a full file system.
#pragma once

#include <sys/resource.h>

namespace Testing
{

/// Lowers the file-size limit (RLIMIT_FSIZE) of the process to `bytes` while alive, with SIGXFSZ ignored, so that a
/// write past the limit fails with EFBIG even for root instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old = {};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace Testing
