// The OpenGL driver rules: whether Qt should render with the system's OpenGL driver or with one of its fallbacks,
// applied through the environment variables QT_OPENGL and QT_ANGLE_PLATFORM.
#pragma once

#include "platform/Platform.h"

#include <array>

/// The fallbacks; the numbers are the values of the setting "OpenGLDriver"'s choices and of the log.
enum class GpuWorkaround : int
{
    None = 0,
    Desktop = 1,
    Software = 2,
    AngleWarp = 3,
    AngleD3D9 = 4,
    AngleD3D11 = 5,
};

/// One understood value of the setting "OpenGLDriver".
struct OpenGlDriverChoice
{
    const char* settingValue;
    GpuWorkaround workaround;
    const char* description;
};

/// The values of "OpenGLDriver" in the order they are compared; the empty value (automatic) selects the rules.
inline constexpr std::array<OpenGlDriverChoice, 5> openGlDriverTable = {{
    {"system", GpuWorkaround::Desktop, "system OpenGL driver"},
    {"software", GpuWorkaround::Software, "software OpenGL driver"},
    {"angle-software", GpuWorkaround::AngleWarp, "software Direct3D emulation of OpenGL driver"},
    {"angle-d3d9", GpuWorkaround::AngleD3D9, "Direct3D 9 emulation of OpenGL driver"},
    {"angle-d3d11", GpuWorkaround::AngleD3D11, "Direct3D 11 emulation of OpenGL driver"},
}};

/// The whole probe: asks the native driver (probeOpenGl) and, when that succeeded and the user has not set the
/// variables already, applies the chosen workaround. A failed probe applies nothing, not even a manual setting.
/// Nothing in the program calls it: on this system the native probe always fails.
void GPUBlacklist();

/// True (with a warn line) when QT_OPENGL or QT_ANGLE_PLATFORM already holds a value.
bool hasOpenGlOverride();

/// The first workaround that applies: the manual setting, then the rules looksLikeNoDriver, isOpenGl1 and
/// looksLikeVirtualBox; None when none applies.
GpuWorkaround chooseGpuWorkaround(const GlInfo& info);

/// The workaround the setting "OpenGLDriver" asks for (trimmed, any case); None when it is empty or holds a value
/// that openGlDriverTable lacks (logged as not supported).
GpuWorkaround readDriverSetting();

/// Software when at least two of: version starts with "1.", vendor contains "Microsoft", renderer contains "GDI".
GpuWorkaround looksLikeNoDriver(const GlInfo& info);

/// Software when the version starts with "1.".
GpuWorkaround isOpenGl1(const GlInfo& info);

/// With at least two of: "Chromium" in version, "Chromium" in renderer, "Humper" in vendor: AngleWarp on Windows 7
/// or later, Desktop elsewhere. None otherwise.
GpuWorkaround looksLikeVirtualBox(const GlInfo& info);

/// Logs the workaround and sets its variables with qputenv; None sets nothing, and an unknown value does nothing.
void applyGpuWorkaround(GpuWorkaround workaround);
