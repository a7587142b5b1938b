// Reading a picture's file whole, within a bound of size and of waiting.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

/// How reading a picture's file ended.
enum class PictureFileRead
{
    Read,      ///< the bytes are the whole file
    NotRead,   ///< no file there, or one that cannot be read
    TooLong,   ///< the file holds more than the bound
    TimedOut,  ///< a FIFO or a pipe did not end within the time given
    Cancelled, ///< `cancelled` said so
};

/// Reads the file at the path whole, at most `maxBytes`. It is opened without blocking and read only as bytes come,
/// so that a FIFO or a pipe is given up when it has not ended `waitSeconds` after the start, silent or not; a regular
/// file is read at once. `cancelled`, when given, is asked at least every tenth of a second while the read waits.
PictureFileRead readPictureFile(const QString& path, QByteArray& bytes, qint64 maxBytes, int waitSeconds,
                                const std::function<bool()>& cancelled = {});
