// The picture reader's confinement: what the child process that decodes an outside picture does to itself before it
// reads a byte of it, so that a decoder that a crafted picture crashes, loops, fills or takes over stays in the child.
#pragma once

#include <QtGlobal>

/// The child's limits before it decodes: no core file, no file written, the CPU time; closes every inherited file
/// but the input and the answer. Returns false when a limit cannot be set.
bool limitPictureReader(int cpuSeconds);
/// Holds the child to `bytes` of address space, and for good to `cap` (or any lower limit it inherited). Returns the
/// limit set, 0 when none could be. May be called again with more, up to the cap.
qint64 limitPictureReaderMemory(qint64 bytes, qint64 cap);
/// Lets the child open no file from now on: Landlock with a ruleset that allows nothing, else a seccomp filter that
/// refuses every open. False when the kernel offers neither.
bool lockPictureReaderFiles();
