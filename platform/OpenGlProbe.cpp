// The native OpenGL probe. It needs the Windows OpenGL library and its WGL context functions; Linux has neither, so
// the probe reports that the native implementation cannot be loaded. Nothing is loaded in its place: Qt on Linux
// chooses its OpenGL through the platform plugin, and the probe's answer only matters to the Windows driver rules.
#include "platform/Platform.h"

#include <spdlog/spdlog.h>

bool probeOpenGl(GlInfo& /*info*/)
{
    spdlog::error("GPUBlacklist: can't load native OpenGL implementation");
    return false;
}
