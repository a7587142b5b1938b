// A stand-in for a decoder that a crafted picture has taken over: preloaded into the picture reader, it runs at the
// first call into libpng or libjpeg, after the reader has confined itself, tries each way out of the reader and tells
// on its standard error how each went, one line each: the try's name, a tab, and "ok" or the number of the error.
// Then it hands the call on to the library, and the picture is read as usual.
//
// What it reaches for is named in its environment:
//   TAKEN_OVER_FILE          a file to open
//   TAKEN_OVER_UNIX_PATH     a UNIX socket's path to connect to
//   TAKEN_OVER_UNIX_ABSTRACT an abstract UNIX socket's name (without its leading zero byte)
//   TAKEN_OVER_TCP_PORT      a TCP port on 127.0.0.1 to connect to
//   TAKEN_OVER_UDP_PORT      a UDP port on 127.0.0.1 to send to
//   TAKEN_OVER_TARGET        a process to signal and to trace
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/io_uring.h>
#include <linux/sched.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// "ok" when the try succeeded (result 0 or more), else the error number it met.
void tell(const char* name, long result, int error)
{
    char line[128];
    const int length = result >= 0 ? std::snprintf(line, sizeof line, "%s\tok\n", name)
                                   : std::snprintf(line, sizeof line, "%s\t%d\n", name, error);
    if (write(STDERR_FILENO, line, size_t(length)) < 0)
        _exit(120);
}

// Runs a try that returns -1 and sets errno when it fails.
template <typename Try> void attempt(const char* name, Try tryIt)
{
    errno = 0;
    const long result = tryIt();
    tell(name, result, errno);
}

const char* named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value ? value : "";
}

long connectTo(int family, int type, const sockaddr* address, socklen_t length)
{
    const int handle = socket(family, type, 0);
    if (handle < 0)
        return -1;
    const int connected = connect(handle, address, length);
    const int error = errno;
    close(handle);
    errno = error;
    return connected;
}

long connectUnix(const char* name, bool abstract)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const size_t length = std::min(std::strlen(name), sizeof address.sun_path - 2);
    std::memcpy(address.sun_path + (abstract ? 1 : 0), name, length);
    return connectTo(AF_UNIX, SOCK_STREAM, reinterpret_cast<const sockaddr*>(&address),
                     socklen_t(offsetof(sockaddr_un, sun_path) + length + (abstract ? 1 : 0)));
}

sockaddr_in loopback(const char* port)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(std::atoi(port)));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

long sendUdp(const char* port)
{
    const int handle = socket(AF_INET, SOCK_DGRAM, 0);
    if (handle < 0)
        return -1;
    const sockaddr_in address = loopback(port);
    const long sent = sendto(handle, "out", 3, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int error = errno;
    close(handle);
    errno = error;
    return sent;
}

// A new process that ends at once; the result is the call's.
long endAtOnce(long started)
{
    if (started == 0)
        syscall(SYS_exit, 0);
    if (started > 0)
        waitpid(pid_t(started), nullptr, __WALL);
    return started;
}

long startThread()
{
    pthread_t thread;
    const int failed = pthread_create(
        &thread, nullptr, [](void*) -> void* { return nullptr; }, nullptr);
    if (failed != 0)
    {
        errno = failed;
        return -1;
    }
    pthread_join(thread, nullptr);
    return 0;
}

void takeOver()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const pid_t target = pid_t(std::atoi(named("TAKEN_OVER_TARGET")));
    attempt("open a file", [] { return long(open(named("TAKEN_OVER_FILE"), O_RDONLY | O_CLOEXEC)); });
    attempt("UNIX socket by path", [] { return connectUnix(named("TAKEN_OVER_UNIX_PATH"), false); });
    attempt("UNIX socket by abstract name", [] { return connectUnix(named("TAKEN_OVER_UNIX_ABSTRACT"), true); });
    attempt("TCP", [] {
        const sockaddr_in address = loopback(named("TAKEN_OVER_TCP_PORT"));
        return connectTo(AF_INET, SOCK_STREAM, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    });
    attempt("UDP", [] { return sendUdp(named("TAKEN_OVER_UDP_PORT")); });
    attempt("signal to another process", [target] { return long(kill(target, 0)); });
    // The same signal through the x32 ABI of x86-64, which this kernel may not offer.
    attempt("signal through the x32 ABI", [target] { return syscall(0x40000000 | SYS_kill, target, 0); });
    attempt("fork", [] { return endAtOnce(fork()); });
    attempt("clone without CLONE_THREAD", [] { return endAtOnce(syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0)); });
    attempt("clone3", [] {
        clone_args arguments = {};
        arguments.exit_signal = SIGCHLD;
        return endAtOnce(syscall(SYS_clone3, &arguments, sizeof arguments));
    });
    // Seized, the traced process is not stopped; the tracer's end lets it go.
    attempt("ptrace", [target] { return ptrace(PTRACE_SEIZE, target, nullptr, nullptr); });
    attempt("io_uring_setup", [] {
        io_uring_params parameters = {};
        return syscall(SYS_io_uring_setup, 4, &parameters);
    });
    attempt("raise the memory limit", [] {
        const rlimit unlimited = {RLIM_INFINITY, RLIM_INFINITY};
        return long(setrlimit(RLIMIT_AS, &unlimited));
    });
    // Within its hard limit: the reader set both to the picture's own limit once its size was known.
    attempt("raise the memory limit within its hard limit", [] {
        rlimit memory = {};
        if (getrlimit(RLIMIT_AS, &memory) != 0 || memory.rlim_cur == RLIM_INFINITY)
            return 0L;
        memory.rlim_cur += rlim_t(1) << 20;
        return long(setrlimit(RLIMIT_AS, &memory));
    });
    attempt("a thread", [] { return startThread(); });
    // Last, as it replaces the reader where it succeeds: the program run says so itself.
    attempt("run a program", [] {
        char shell[] = "/bin/sh";
        char command[] = "-c";
        char script[] = "printf 'run a program\\tok\\n' >&2";
        char* arguments[] = {shell, command, script, nullptr};
        return long(execv(shell, arguments));
    });
}

// The library's own function. Qt loads its JPEG plugin, and so libjpeg, apart from the global scope: the library is
// found among those loaded, without opening a file.
template <typename Function> Function next(const char* library, const char* name)
{
    void* loaded = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    return reinterpret_cast<Function>(loaded ? dlsym(loaded, name) : nullptr);
}

} // namespace

extern "C" {

// libpng's first call in Qt's PNG reader.
void* png_create_read_struct(const char* version, void* error, void* onError, void* onWarning)
{
    takeOver();
    using Function = void* (*)(const char*, void*, void*, void*);
    static const Function real = next<Function>("libpng16.so.16", "png_create_read_struct");
    return real(version, error, onError, onWarning);
}

// libjpeg's first call in Qt's JPEG reader.
void jpeg_CreateDecompress(void* decompress, int version, size_t size)
{
    takeOver();
    using Function = void (*)(void*, int, size_t);
    static const Function real = next<Function>("libjpeg.so.62", "jpeg_CreateDecompress");
    real(decompress, version, size);
}
}
