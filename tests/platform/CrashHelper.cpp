// A small program for CrashHandlerTest: installs the crash handler and crashes in the way its first argument names.
// The handler starts this same executable again with "--crashdump=<dump>"; that second run writes its argument into
// the file named by TESSARA_CRASH_RESTART_FILE and exits.
//
//   tessara_crash_helper <kind> <dump folder>   prints the pending dump path, then crashes (exits with 3 or 5 when
//                                               the handler cannot be installed or a second folder is accepted)
//   tessara_crash_helper --crashdump=<dump>     the restart
#include "platform/Platform.h"

#include <QByteArray>
#include <QFile>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace
{

void writeNull()
{
    // Both the pointer and the store are volatile: the compiler can neither see that the pointer is null (and emit a
    // trap instead) nor drop the store as unused.
    volatile int* volatile pointer = nullptr;
    *pointer = 42;
}

void writeNullInAThread()
{
    std::thread worker(writeNull);
    worker.join();
}

void raiseSegv()
{
    std::raise(SIGSEGV);
}
void raiseBus()
{
    std::raise(SIGBUS);
}
void raiseFpe()
{
    std::raise(SIGFPE);
}
void raiseIll()
{
    std::raise(SIGILL);
}
void callAbort()
{
    std::abort();
}

struct Crash
{
    const char* kind;
    void (*crash)();
};

// The ways to crash that the test asks for.
constexpr std::array<Crash, 7> CRASHES = {{
    {"null-write", writeNull},
    {"null-write-in-thread", writeNullInAThread},
    {"raise-segv", raiseSegv},
    {"raise-bus", raiseBus},
    {"raise-fpe", raiseFpe},
    {"raise-ill", raiseIll},
    {"abort", callAbort},
}};

constexpr char RESTART_OPTION[] = "--crashdump=";

int recordRestart(const char* argument)
{
    QFile file(QString::fromLocal8Bit(qgetenv("TESSARA_CRASH_RESTART_FILE")));
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(argument);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strncmp(argv[1], RESTART_OPTION, std::strlen(RESTART_OPTION)) == 0)
        return recordRestart(argv[1]);
    if (argc != 3)
        return 2;
    for (const Crash& entry : CRASHES)
    {
        if (std::strcmp(argv[1], entry.kind) != 0)
            continue;
        const QString folder = QString::fromLocal8Bit(argv[2]);
        if (!setCrashDumpFolder(folder))
            return 3;
        // A second installation is refused and keeps the first folder.
        const QString installed = crashDumpFolder();
        if (setCrashDumpFolder(QStringLiteral("/elsewhere")) || crashDumpFolder() != installed)
            return 5;
        std::printf("%s\n", pendingCrashDumpPath().toLocal8Bit().constData());
        std::fflush(stdout);
        entry.crash();
        return 4;
    }
    return 2;
}
