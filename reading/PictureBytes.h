// The bytes of a picture, held whole in memory, as the walks of the formats' headers read them, and the helpers for
// numbers and sizes that those walks share.
#pragma once

#include <QByteArray>
#include <QSize>

/// The bytes of a picture at offsets from its first byte. A read past the end gives fewer bytes or none: a walk of
/// headers never reads outside the picture.
class PictureBytes
{
public:
    /// Shares the bytes (QByteArray's implicit sharing: nothing is copied).
    explicit PictureBytes(const QByteArray& bytes);

    /// The number of bytes of the picture.
    qint64 size() const;

    /// `length` bytes from `offset`; fewer at the end of the data, none past it.
    QByteArray read(qint64 offset, int length) const;

    /// The byte at the offset, or -1 past the end of the data.
    int at(qint64 offset) const;

    /// The offset of the first byte `c` at or after `from`, or -1 when the data ends before one.
    qint64 indexOf(char c, qint64 from) const;

private:
    const QByteArray m_bytes;
};

/// Numbers stored at `at` in `bytes`, which must hold all of their bytes.
quint16 littleEndian16(const QByteArray& bytes, int at);
quint32 littleEndian24(const QByteArray& bytes, int at);
quint32 littleEndian32(const QByteArray& bytes, int at);
quint16 bigEndian16(const QByteArray& bytes, int at);
quint32 bigEndian32(const QByteArray& bytes, int at);

/// A size from two sides; invalid (untold) when a side is negative or does not fit an int.
QSize sizeOf(qint64 width, qint64 height);

/// The pixels of a size, without overflow.
qint64 pixels(const QSize& size);

/// The larger of two sizes by their pixels; an untold one loses to a told one.
QSize larger(const QSize& a, const QSize& b);
