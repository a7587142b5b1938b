#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

// Everything the signal handler touches is prepared when the handler is installed and lives in fixed buffers: in the
// handler only async-signal-safe calls (signal(7)) are made, so no allocation, no stdio, no locks.

namespace
{

struct SignalName
{
    int signal;
    const char* name;
};

// The signals that mean the process is broken (signal(7), "Core" action among the standard signals); each gets the
// handler.
constexpr std::array<SignalName, 5> CRASH_SIGNALS = {{
    {SIGSEGV, "SIGSEGV"},
    {SIGBUS, "SIGBUS"},
    {SIGFPE, "SIGFPE"},
    {SIGILL, "SIGILL"},
    {SIGABRT, "SIGABRT"},
}};

#if defined(__x86_64__)
struct RegisterName
{
    const char* name;
    int index;
};

// The general registers of x86-64 in the order of gregset_t (<sys/ucontext.h>), as a debugger lists them.
constexpr std::array<RegisterName, 21> REGISTERS = {{
    {"rip", REG_RIP}, {"rsp", REG_RSP}, {"rbp", REG_RBP},    {"rax", REG_RAX}, {"rbx", REG_RBX},
    {"rcx", REG_RCX}, {"rdx", REG_RDX}, {"rsi", REG_RSI},    {"rdi", REG_RDI}, {"r8", REG_R8}, // 10
    {"r9", REG_R9},   {"r10", REG_R10}, {"r11", REG_R11},    {"r12", REG_R12}, {"r13", REG_R13},
    {"r14", REG_R14}, {"r15", REG_R15}, {"eflags", REG_EFL}, {"err", REG_ERR}, {"trapno", REG_TRAPNO}, // 20
    {"cr2", REG_CR2},
}};
#endif

// PATH_MAX of Linux; longer dump paths are refused when the handler is installed.
constexpr size_t PATH_BUFFER = 4096;
constexpr const char RESTART_OPTION[] = "--crashdump=";
// The running executable itself, even when its file was replaced or removed since the start (proc(5)).
constexpr const char SELF_EXECUTABLE[] = "/proc/self/exe";
constexpr const char MEMORY_MAP[] = "/proc/self/maps";
constexpr int MAX_FRAMES = 128;
// Room for the handler's own frames, backtrace and the formatting; SIGSTKSZ alone is too small for the unwinder.
constexpr size_t ALTERNATE_STACK_SIZE = 256 * 1024;

QString g_dumpFolder;

char g_folderPath[PATH_BUFFER];
char g_dumpPath[PATH_BUFFER];
char g_restartArgument[PATH_BUFFER + sizeof(RESTART_OPTION)];
char g_executablePath[PATH_BUFFER];
char* g_restartArgv[] = {g_executablePath, g_restartArgument, nullptr};
void* g_frames[MAX_FRAMES];
char g_copyBuffer[4096];
std::atomic_flag g_crashing = ATOMIC_FLAG_INIT;

bool copyPath(char* target, size_t size, const QByteArray& source)
{
    if (static_cast<size_t>(source.size()) + 1 > size)
        return false;
    std::memcpy(target, source.constData(), static_cast<size_t>(source.size()) + 1);
    return true;
}

// --- async-signal-safe output ---

void writeAll(int fd, const char* data, size_t length)
{
    while (length > 0)
    {
        const ssize_t written = write(fd, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        length -= static_cast<size_t>(written);
    }
}

void writeText(int fd, const char* text)
{
    writeAll(fd, text, std::strlen(text));
}

void writeDecimal(int fd, long long value)
{
    char digits[24];
    size_t position = sizeof(digits);
    const bool negative = value < 0;
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    do
    {
        digits[--position] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        digits[--position] = '-';
    writeAll(fd, digits + position, sizeof(digits) - position);
}

void writeHex(int fd, unsigned long long value)
{
    constexpr char HEX_DIGITS[] = "0123456789abcdef";
    char digits[2 + 16];
    digits[0] = '0';
    digits[1] = 'x';
    for (int i = 0; i < 16; ++i)
        digits[2 + i] = HEX_DIGITS[(value >> (60 - 4 * i)) & 0xF];
    writeAll(fd, digits, sizeof(digits));
}

const char* signalName(int signal)
{
    for (const SignalName& entry : CRASH_SIGNALS)
    {
        if (entry.signal == signal)
            return entry.name;
    }
    return "unknown";
}

// mkdir -p on a copy of the prepared folder path, so that a folder removed since start-up is made again.
void makeFolders()
{
    char path[PATH_BUFFER];
    std::memcpy(path, g_folderPath, sizeof(path));
    for (char* slash = path + 1; *slash; ++slash)
    {
        if (*slash != '/')
            continue;
        *slash = '\0';
        mkdir(path, 0700);
        *slash = '/';
    }
    mkdir(path, 0700);
}

void writeRegisters(int fd, const void* context)
{
    writeText(fd, "registers:\n");
#if defined(__x86_64__)
    const auto* ucontext = static_cast<const ucontext_t*>(context);
    for (const RegisterName& reg : REGISTERS)
    {
        writeText(fd, "  ");
        writeText(fd, reg.name);
        writeText(fd, " ");
        writeHex(fd, static_cast<unsigned long long>(ucontext->uc_mcontext.gregs[reg.index]));
        writeText(fd, "\n");
    }
#else
    (void)context;
    writeText(fd, "  not recorded on this architecture\n");
#endif
}

void copyMemoryMap(int fd)
{
    const int maps = open(MEMORY_MAP, O_RDONLY | O_CLOEXEC);
    if (maps < 0)
        return;
    for (;;)
    {
        const ssize_t count = read(maps, g_copyBuffer, sizeof(g_copyBuffer));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        writeAll(fd, g_copyBuffer, static_cast<size_t>(count));
    }
    close(maps);
}

void writeDump(int signal, const siginfo_t* info, const void* context)
{
    makeFolders();
    const int fd = open(g_dumpPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    writeText(fd, "crash dump of ");
    writeText(fd, g_executablePath);
    writeText(fd, "\npid: ");
    writeDecimal(fd, getpid());
    writeText(fd, "\nthread: ");
    writeDecimal(fd, static_cast<long long>(syscall(SYS_gettid)));
    writeText(fd, "\nsignal: ");
    writeDecimal(fd, signal);
    writeText(fd, " (");
    writeText(fd, signalName(signal));
    writeText(fd, ")\ncode: ");
    writeDecimal(fd, info ? info->si_code : 0);
    writeText(fd, "\naddress: ");
    writeHex(fd, info ? reinterpret_cast<unsigned long long>(info->si_addr) : 0);
    writeText(fd, "\n");
    if (context)
        writeRegisters(fd, context);
    writeText(fd, "stack trace:\n");
    const int frames = backtrace(g_frames, MAX_FRAMES);
    backtrace_symbols_fd(g_frames, frames, fd);
    writeText(fd, "memory map:\n");
    copyMemoryMap(fd);
    close(fd);
}

// A plain fork through the system call: glibc's fork() runs the atfork handlers and takes malloc's locks, which may
// be held by the very code that crashed. The child only resets its signal mask (exec keeps it, and the crash signal
// is blocked here) and replaces itself; no shell is involved.
void restart()
{
    const long child = syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0);
    if (child != 0)
        return;
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execv(SELF_EXECUTABLE, g_restartArgv);
    _exit(127);
}

void onCrashSignal(int signal, siginfo_t* info, void* context)
{
    // A second thread that crashes meanwhile waits for the first one to end the process.
    if (g_crashing.test_and_set())
    {
        for (;;)
            pause();
    }
    writeDump(signal, info, context);
    restart();

    // Let the signal end the process as it would have without the handler: a fault returns to the same
    // instruction and faults again, a raised signal is delivered once the handler returns.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
}

void installAlternateStack()
{
    static char* stack = new char[ALTERNATE_STACK_SIZE];
    stack_t alternate = {};
    alternate.ss_sp = stack;
    alternate.ss_size = ALTERNATE_STACK_SIZE;
    sigaltstack(&alternate, nullptr);
}

bool prepareBuffers()
{
    const QByteArray folder = QFile::encodeName(QDir::fromNativeSeparators(g_dumpFolder));
    const QByteArray dump =
        folder + '/' + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + QByteArrayLiteral(".dmp");
    char executable[PATH_BUFFER] = {};
    const ssize_t length = readlink(SELF_EXECUTABLE, executable, sizeof(executable) - 1);
    const QByteArray self = length > 0 ? QByteArray(executable, static_cast<int>(length)) : SELF_EXECUTABLE;
    return copyPath(g_folderPath, sizeof(g_folderPath), folder) && copyPath(g_dumpPath, sizeof(g_dumpPath), dump) &&
           copyPath(g_restartArgument, sizeof(g_restartArgument), RESTART_OPTION + dump) &&
           copyPath(g_executablePath, sizeof(g_executablePath), self);
}

} // namespace

bool setCrashDumpFolder(const QString& folder)
{
    if (!g_dumpFolder.isEmpty())
        return false;
    const QString absolute = QDir::isAbsolutePath(folder) ? QDir::cleanPath(folder) : privateTempFolder(folder);
    if (absolute.isEmpty())
        return false;
    QDir().mkpath(absolute);
    g_dumpFolder = QDir::toNativeSeparators(absolute);
    installCrashHandler();
    return true;
}

QString crashDumpFolder()
{
    return g_dumpFolder;
}

QString pendingCrashDumpPath()
{
    return g_dumpPath[0] ? QFile::decodeName(g_dumpPath) : QString();
}

void installCrashHandler()
{
    if (g_dumpFolder.isEmpty() || !prepareBuffers())
        return;

    // The first call of backtrace loads libgcc's unwinder, which allocates; done here, not in the handler.
    backtrace(g_frames, 1);
    installAlternateStack();

    struct sigaction action = {};
    action.sa_sigaction = onCrashSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // While one crash is handled the others are held back, so a fault inside the handler ends the process.
    sigemptyset(&action.sa_mask);
    for (const SignalName& entry : CRASH_SIGNALS)
        sigaddset(&action.sa_mask, entry.signal);
    for (const SignalName& entry : CRASH_SIGNALS)
        sigaction(entry.signal, &action, nullptr);
}
