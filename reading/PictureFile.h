// Reading a picture's file whole, within a bound of size and of waiting.
#pragma once

#include <QByteArray>
#include <QString>

/// How reading a picture's file ended.
enum class PictureFileRead
{
    Read,     ///< the bytes are the whole file
    NotRead,  ///< no file there, or one that cannot be read
    TooLong,  ///< the file holds more than the bound
    TimedOut, ///< nothing came for the time given (a FIFO that nobody writes to)
};

/// Reads the file at the path whole, at most `maxBytes`. It is opened without blocking and read only as bytes come,
/// so that a FIFO or a pipe that stays silent for `waitSeconds` is given up rather than waited on for ever.
PictureFileRead readPictureFile(const QString& path, QByteArray& bytes, qint64 maxBytes, int waitSeconds);
