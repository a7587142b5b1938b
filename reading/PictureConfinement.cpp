#include "reading/PictureConfinement.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

// Landlock (linux/landlock.h): the file-system rights each version of the interface knows; a ruleset that handles
// them all and grants none lets the process open nothing.
quint64 landlockFileRights(int version)
{
    quint64 rights = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1; // version 1: executing up to making symbolic links
    if (version >= 2)
        rights |= quint64(1) << 13; // linking or renaming across folders
    if (version >= 3)
        rights |= quint64(1) << 14; // truncating
    if (version >= 5)
        rights |= quint64(1) << 15; // ioctl on devices
    return rights;
}

bool lockWithLandlock()
{
    const long version = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (version < 1)
        return false;
    const quint64 handled = landlockFileRights(int(version));
    const int ruleset = int(syscall(SYS_landlock_create_ruleset, &handled, sizeof handled, 0));
    if (ruleset < 0)
        return false;
    const bool locked = syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    close(ruleset);
    return locked;
}

// Where the kernel has no Landlock: a seccomp filter that refuses every call that opens a file by its name.
bool lockWithSeccomp()
{
#if defined(__x86_64__)
    constexpr quint32 REFUSE = SECCOMP_RET_ERRNO | EACCES;
    constexpr quint32 X32_CALLS = 0x40000000;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, REFUSE),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, X32_CALLS, 4, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_open, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_creat, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, REFUSE),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
    return false;
#endif
}

} // namespace

bool limitPictureReader(int cpuSeconds)
{
    // Only the input and the answer are kept.
    if (syscall(SYS_close_range, 3u, ~0u, 0u) != 0)
    {
        for (int handle = 3; handle < 1024; ++handle)
            close(handle);
    }
    const rlimit nothing = {0, 0};
    const rlimit cpu = {rlim_t(cpuSeconds), rlim_t(cpuSeconds) + 1};
    return setrlimit(RLIMIT_CORE, &nothing) == 0 && setrlimit(RLIMIT_FSIZE, &nothing) == 0 &&
           setrlimit(RLIMIT_CPU, &cpu) == 0;
}

qint64 limitPictureReaderMemory(qint64 bytes, qint64 cap)
{
    rlimit memory = {};
    if (getrlimit(RLIMIT_AS, &memory) != 0)
        return 0;
    memory.rlim_max = std::min<rlim_t>(rlim_t(cap), memory.rlim_max);
    memory.rlim_cur = std::min<rlim_t>(rlim_t(bytes), memory.rlim_max);
    if (setrlimit(RLIMIT_AS, &memory) != 0)
        return 0;
    return qint64(memory.rlim_cur);
}

bool lockPictureReaderFiles()
{
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    return lockWithLandlock() || lockWithSeccomp();
}

