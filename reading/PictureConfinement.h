// The picture reader's confinement: what the child process that decodes an outside picture does to itself before it
// reads a byte of it, so that a decoder that a crafted picture crashes, loops, fills or takes over stays in the child.
#pragma once

#include <QtGlobal>
#include <sys/types.h>

/// A part of the confinement that a child leaves out. The program leaves nothing out; tests leave one part out to show
/// that the other holds alone, as on a kernel that offers only one of them.
enum class LeftOutConfinement
{
    Nothing,
    LandlockNetAndScopes, ///< Landlock handles files alone: no TCP, abstract UNIX sockets or signals
    SeccompFilter,
};

/// The child's first step: the kernel ends it with SIGKILL when its parent ends. False when the parent that started
/// it (`parent`) has already ended.
bool endPictureReaderWithParent(pid_t parent);
/// The child's limits before it decodes: no core file, no file written, the CPU time; closes every inherited file
/// but the input and the answer. Returns false when a limit cannot be set.
bool limitPictureReader(int cpuSeconds);
/// Holds the child to `bytes` of address space, and for good to `cap` (or any lower limit it inherited). Returns the
/// limit set, 0 when none could be. May be called again with more, up to the cap; a cap equal to `bytes` sets the
/// limit for good.
qint64 limitPictureReaderMemory(qint64 bytes, qint64 cap);
/// Drops every capability, so that no limit can be raised past its hard limit, and lets the child open no file from
/// now on: Landlock with a ruleset that allows nothing, else a seccomp filter that refuses every open. Where the
/// kernel's Landlock offers them, the same ruleset bars binding and connecting TCP sockets, connecting to abstract UNIX
/// sockets and signals to processes outside the child. False when the kernel offers neither.
bool lockPictureReaderFiles(LeftOutConfinement leftOut);
/// The last step before decoding: installs a seccomp filter that allows only what decoding, memory, time, threads, the
/// answer and the child's own end need. No socket, no signal to another process, no new process, no program run.
/// False when the kernel offers no seccomp.
bool filterPictureReader();
