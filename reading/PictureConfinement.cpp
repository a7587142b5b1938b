#include "reading/PictureConfinement.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <linux/audit.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <memory>
#include <sched.h>
#include <seccomp.h>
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

// The ruleset's attributes as the kernel takes them (struct landlock_ruleset_attr): each version of the interface
// appends a field, and the kernel is told the size of what it is given. Debian 12's headers know only the first.
struct LandlockRuleset
{
    quint64 handledFiles = 0;
    quint64 handledNet = 0; // version 4
    quint64 scoped = 0;     // version 6
};

// Network rights (version 4): binding and connecting TCP sockets.
constexpr quint64 LANDLOCK_NET_BIND_TCP = quint64(1) << 0;
constexpr quint64 LANDLOCK_NET_CONNECT_TCP = quint64(1) << 1;
// Scopes (version 6): connecting to an abstract UNIX socket and signalling a process outside the ruleset's domain.
constexpr quint64 LANDLOCK_SCOPE_ABSTRACT_UNIX = quint64(1) << 0;
constexpr quint64 LANDLOCK_SCOPE_SIGNALS = quint64(1) << 1;

bool lockWithLandlock(LeftOutConfinement leftOut)
{
    const long version = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (version < 1)
        return false;
    LandlockRuleset ruleset;
    ruleset.handledFiles = landlockFileRights(int(version));
    size_t size = offsetof(LandlockRuleset, handledNet);
    if (leftOut != LeftOutConfinement::LandlockNetAndScopes && version >= 4)
    {
        ruleset.handledNet = LANDLOCK_NET_BIND_TCP | LANDLOCK_NET_CONNECT_TCP;
        size = offsetof(LandlockRuleset, scoped);
    }
    if (leftOut != LeftOutConfinement::LandlockNetAndScopes && version >= 6)
    {
        ruleset.scoped = LANDLOCK_SCOPE_ABSTRACT_UNIX | LANDLOCK_SCOPE_SIGNALS;
        size = sizeof ruleset;
    }
    const int handle = int(syscall(SYS_landlock_create_ruleset, &ruleset, size, 0));
    if (handle < 0)
        return false;
    const bool locked = syscall(SYS_landlock_restrict_self, handle, 0) == 0;
    close(handle);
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

// No capability is left: a limit cannot be raised past its hard limit, nor a file opened past its rights, not even by a
// reader started as root.
bool dropCapabilities()
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    return syscall(SYS_capset, &header, none) == 0;
}

using SeccompFilter = std::unique_ptr<void, void (*)(scmp_filter_ctx)>;

bool allow(scmp_filter_ctx filter, int call)
{
    return seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0) == 0;
}

// The calls a decoder makes without arguments that need a look: reading what is open, memory, threads' waits, time,
// its own signal handling and its end. Qt's decoders, libpng, libjpeg, libtiff, libwebp and the SVG reader with its
// fonts (opened before the lock) need no more.
const int ALLOWED_CALLS[] = {
    // Reading the input and the files opened before the lock
    SCMP_SYS(read),
    SCMP_SYS(pread64),
    SCMP_SYS(readv),
    SCMP_SYS(lseek),
    SCMP_SYS(fstat),
    SCMP_SYS(close),
    // Writing the answer, and a thread's wake-up counter. No socket is open in the child, and none can be made: a
    // write reaches only the answer, the input's file of memory, /dev/null and the counters.
    SCMP_SYS(write),
    SCMP_SYS(writev),
    SCMP_SYS(eventfd2),
    // Memory
    SCMP_SYS(brk),
    SCMP_SYS(mmap),
    SCMP_SYS(munmap),
    SCMP_SYS(mremap),
    SCMP_SYS(madvise),
    SCMP_SYS(mprotect),
    // Threads and their waits
    SCMP_SYS(futex),
    SCMP_SYS(set_robust_list),
    SCMP_SYS(rseq),
    SCMP_SYS(sched_yield),
    SCMP_SYS(sched_getaffinity),
    // Time and chance
    SCMP_SYS(clock_gettime),
    SCMP_SYS(clock_getres),
    SCMP_SYS(gettimeofday),
    SCMP_SYS(nanosleep),
    SCMP_SYS(clock_nanosleep),
    SCMP_SYS(getrandom),
    SCMP_SYS(sysinfo),
    // Who it is, its own signals and its end
    SCMP_SYS(getpid),
    SCMP_SYS(gettid),
    SCMP_SYS(rt_sigaction),
    SCMP_SYS(rt_sigprocmask),
    SCMP_SYS(rt_sigreturn),
    SCMP_SYS(sigaltstack),
    SCMP_SYS(restart_syscall),
    SCMP_SYS(exit),
    SCMP_SYS(exit_group),
};

// The calls that send a signal, each with the target process as its first argument.
const int SIGNAL_CALLS[] = {SCMP_SYS(kill), SCMP_SYS(tkill), SCMP_SYS(tgkill), SCMP_SYS(rt_sigqueueinfo),
                            SCMP_SYS(rt_tgsigqueueinfo)};

// The calls that open a file by its name fail as they do under Landlock.
const int OPENING_CALLS[] = {SCMP_SYS(open), SCMP_SYS(openat), SCMP_SYS(openat2), SCMP_SYS(creat)};

bool addRules(scmp_filter_ctx filter)
{
    const scmp_datum_t self = scmp_datum_t(getpid());
    bool added = true;
    for (const int call : ALLOWED_CALLS)
        added = added && allow(filter, call);
    for (const int call : OPENING_CALLS)
        added = added && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EACCES), call, 0) == 0;
    // Signals to itself alone (abort() raises SIGABRT).
    for (const int call : SIGNAL_CALLS)
        added = added && seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 1, SCMP_A0(SCMP_CMP_EQ, self)) == 0;
    // Threads, never a process: clone only with CLONE_THREAD; clone3, whose flags lie in memory the filter cannot
    // read, is unknown to the reader, and the C library falls back to clone.
    added = added &&
            seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(clone), 1,
                             SCMP_A0(SCMP_CMP_MASKED_EQ, scmp_datum_t(CLONE_THREAD), scmp_datum_t(CLONE_THREAD))) == 0;
    added = added && seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0;
    // A thread names itself ("Thread (pooled)"); prctl allows nothing else.
    added = added && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(prctl), 1,
                                      SCMP_A0(SCMP_CMP_EQ, scmp_datum_t(PR_SET_NAME))) == 0;
    // Its own limits: any read, and the memory limit set again up to its hard limit, which without capabilities
    // cannot be raised.
    for (const scmp_datum_t process : {scmp_datum_t(0), self})
    {
        added = added &&
                seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(prlimit64), 2, SCMP_A0(SCMP_CMP_EQ, process),
                                 SCMP_A2(SCMP_CMP_EQ, scmp_datum_t(0))) == 0 &&
                seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(prlimit64), 2, SCMP_A0(SCMP_CMP_EQ, process),
                                 SCMP_A1(SCMP_CMP_EQ, scmp_datum_t(RLIMIT_AS))) == 0;
    }
    added = added && allow(filter, SCMP_SYS(getrlimit)) &&
            seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(setrlimit), 1,
                             SCMP_A0(SCMP_CMP_EQ, scmp_datum_t(RLIMIT_AS))) == 0;
    return added;
}

} // namespace

bool endPictureReaderWithParent(pid_t parent)
{
    // Asked first, then the parent checked: a parent that ended before the request is seen as another one.
    return prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0) == 0 && getppid() == parent;
}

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

bool lockPictureReaderFiles(LeftOutConfinement leftOut)
{
    if (!dropCapabilities() || prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    return lockWithLandlock(leftOut) || lockWithSeccomp();
}

bool filterPictureReader()
{
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    // Any other call fails with EPERM, and so does a call of another ABI of the machine (32-bit or x32 on x86-64),
    // which the filter does not know.
    const SeccompFilter filter(seccomp_init(SCMP_ACT_ERRNO(EPERM)), seccomp_release);
    if (!filter || seccomp_attr_set(filter.get(), SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_ERRNO(EPERM)) != 0 ||
        seccomp_attr_set(filter.get(), SCMP_FLTATR_CTL_TSYNC, 1) != 0 || !addRules(filter.get()))
        return false;
    return seccomp_load(filter.get()) == 0;
}

