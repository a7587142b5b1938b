/*
 * Picks a rendering fallback for Qt and passes it on through environment variables. Control runs
 * from GPUBlacklist through the probe and the check for variables set beforehand to
 * chooseGpuWorkaround, where the manual setting goes before the detection rules, and ends in
 * applyGpuWorkaround. The setting and the rules return GpuWorkaround::None for "no opinion", which
 * lets the next one decide. Qt reads the variables when it sets up OpenGL, so they have to be set
 * before that.
 */
#include "ui/GpuBlacklist.h"

#include "common/QStringFormatter.h"
#include "common/Settings.h"

#include <QByteArray>
#include <spdlog/spdlog.h>

namespace
{
// What each workaround sets, and its log line. Null variables are left alone.
struct WorkaroundEffect
{
    GpuWorkaround workaround;
    const char* qtOpenGl;
    const char* anglePlatform;
    const char* logLine;
};
// applyGpuWorkaround looks rows up by value, so their order is free, but a new GpuWorkaround needs
// a row here or it is dropped without a log line.
constexpr WorkaroundEffect WORKAROUND_EFFECTS[] = {
    {GpuWorkaround::None, nullptr, nullptr, "No GPU workaround is required"},
    {GpuWorkaround::Desktop, "desktop", nullptr, "Applying GPU workaround: Desktop"},
    {GpuWorkaround::Software, "software", nullptr, "Applying GPU workaround: Software"},
    {GpuWorkaround::AngleWarp, "angle", "warp", "Applying GPU workaround: ANGLE + WARP"},
    {GpuWorkaround::AngleD3D9, "angle", "d3d9", "Applying GPU workaround: ANGLE + D3D9"},
    {GpuWorkaround::AngleD3D11, "angle", "d3d11", "Applying GPU workaround: ANGLE + D3D11"},
};

const char* const DRIVER_SETTING = "OpenGLDriver";

// The variable's value when it is set and not empty.
QByteArray presetVariable(const char* name)
{
    return qEnvironmentVariableIsEmpty(name) ? QByteArray() : qgetenv(name);
}
} // namespace

void GPUBlacklist()
{
    GlInfo info;
    // The order matters: the rules need the info of a successful probe, and the warnings of
    // hasOpenGlOverride appear only after one.
    if (probeOpenGl(info) && !hasOpenGlOverride())
        applyGpuWorkaround(chooseGpuWorkaround(info));
}

bool hasOpenGlOverride()
{
    const QByteArray openGl = presetVariable("QT_OPENGL");
    if (!openGl.isEmpty())
    {
        spdlog::warn("GPUBlacklist detected that QT_OPENGL variable is set to '{}', GPU blacklist will be disabled",
                     openGl.toStdString());
        return true;
    }
    const QByteArray angle = presetVariable("QT_ANGLE_PLATFORM");
    if (!angle.isEmpty())
    {
        spdlog::warn(
            "GPUBlacklist detected that QT_ANGLE_PLATFORM variable is set to '{}', GPU blacklist will be disabled",
            angle.toStdString());
        return true;
    }
    return false;
}

GpuWorkaround chooseGpuWorkaround(const GlInfo& info)
{
    if (const GpuWorkaround manual = readDriverSetting(); manual != GpuWorkaround::None)
        return manual;
    // The first match ends the search, so order decides between overlapping rules: version "1.4
    // Chromium" with renderer "Chromium" is caught by isOpenGl1 and gives Software, though
    // looksLikeVirtualBox would match too.
    for (auto rule : {looksLikeNoDriver, isOpenGl1, looksLikeVirtualBox})
    {
        if (const GpuWorkaround workaround = rule(info); workaround != GpuWorkaround::None)
            return workaround;
    }
    return GpuWorkaround::None;
}

GpuWorkaround readDriverSetting()
{
    Settings settings;
    // Brought to the form the table is written in: " Angle-D3D9 " becomes "angle-d3d9" and selects
    // AngleD3D9.
    const QString value = settings.get(QLatin1String(DRIVER_SETTING), QString()).toString().toLower().trimmed();
    if (value.isEmpty())
        return GpuWorkaround::None;
    for (const OpenGlDriverChoice& choice : openGlDriverTable)
    {
        if (value == QLatin1String(choice.settingValue))
        {
            spdlog::info("GPUBlacklist: Manually configured to use {}", choice.description);
            return choice.workaround;
        }
    }
    spdlog::warn("GPUBlacklist: {} is set to '{}', which is not supported. Ignored.", DRIVER_SETTING, value);
    // None sends an unsupported value on to the automatic rules, just like an empty setting.
    return GpuWorkaround::None;
}

GpuWorkaround looksLikeNoDriver(const GlInfo& info)
{
    // Each true test adds 1. Version "1.1.0", vendor "Microsoft Corporation" and renderer "GDI
    // Generic" give 3; a vendor with "Microsoft" alone gives 1, which is not enough. The
    // comparisons are case-sensitive.
    const int facts = int(info.version.startsWith(QLatin1String("1."))) +
                      int(info.vendor.contains(QLatin1String("Microsoft"))) +
                      int(info.renderer.contains(QLatin1String("GDI")));
    if (facts < 2)
        return GpuWorkaround::None;
    spdlog::info(
        "GPUBlacklist: It looks like this Windows has no graphics drivers at all, switching to software rendering.");
    return GpuWorkaround::Software;
}

GpuWorkaround isOpenGl1(const GlInfo& info)
{
    if (!info.version.startsWith(QLatin1String("1.")))
        return GpuWorkaround::None;
    spdlog::info("GPUBlacklist: We need at least OpenGL 2.0, switching to software rendering.");
    return GpuWorkaround::Software;
}

GpuWorkaround looksLikeVirtualBox(const GlInfo& info)
{
    const int facts = int(info.version.contains(QLatin1String("Chromium"))) +
                      int(info.renderer.contains(QLatin1String("Chromium"))) +
                      int(info.vendor.contains(QLatin1String("Humper")));
    if (facts < 2)
        return GpuWorkaround::None;
    spdlog::info("GPUBlacklist: We're most likely on Virtual Box, trying software rendering");
    // Windows 7 reports itself as version 6.1.
    if (isWindowsVersionOrGreater(6, 1, 0))
    {
        spdlog::info("GPUBlacklist: this is Windows 7+, use software Direct3D driver");
        return GpuWorkaround::AngleWarp;
    }
    spdlog::info("GPUBlacklist: this is {} {}, software rendering is not supported here. Falling back to hardware "
                 "OpenGL. Fingers crossed...",
                 osName(), osVersionText());
    return GpuWorkaround::Desktop;
}

void applyGpuWorkaround(GpuWorkaround workaround)
{
    for (const WorkaroundEffect& effect : WORKAROUND_EFFECTS)
    {
        if (effect.workaround != workaround)
            continue;
        spdlog::info("{}", effect.logLine);
        // AngleD3D9 sets QT_OPENGL to "angle" and QT_ANGLE_PLATFORM to "d3d9"; Software sets only
        // the first and leaves the second as it was.
        if (effect.qtOpenGl)
            qputenv("QT_OPENGL", effect.qtOpenGl);
        if (effect.anglePlatform)
            qputenv("QT_ANGLE_PLATFORM", effect.anglePlatform);
        return;
    }
}
