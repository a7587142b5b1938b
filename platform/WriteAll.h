// Shared by the platform layer's own file code.
#pragma once

#include <QByteArray>

/// Writes all of `data` to an open file, going on after interrupted and partial writes; 0, or the errno value of
/// the write that failed (EIO when the system took nothing and gave no reason).
int writeAll(int handle, const QByteArray& data);
