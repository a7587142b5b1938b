#include "platform/Platform.h"

#include <QSysInfo>
#include <array>

namespace
{

// The 32-bit names among the values of QSysInfo::currentCpuArchitecture (Qt 5.15 documentation, "i386", "arm",
// "mips", "power", "sparc", "s390"); every other architecture Qt names is 64-bit.
constexpr std::array<const char*, 6> ARCHITECTURES_32_BIT = {"i386", "arm", "mips", "power", "sparc", "s390"};

} // namespace

QString osName()
{
    return QStringLiteral("Linux");
}

int architectureBits(const QString& architecture)
{
    for (const char* name : ARCHITECTURES_32_BIT)
    {
        if (architecture == QLatin1String(name))
            return 32;
    }
    return 64;
}

QString osVersionText()
{
    // currentCpuArchitecture asks the running kernel (uname), so a 32-bit build on a 64-bit system reports 64.
    return QStringLiteral("%1 (%2 bit)")
        .arg(QSysInfo::prettyProductName())
        .arg(architectureBits(QSysInfo::currentCpuArchitecture()));
}

bool isWindowsVersionOrGreater(unsigned /*major*/, unsigned /*minor*/, unsigned /*servicePackMajor*/)
{
    return false;
}
