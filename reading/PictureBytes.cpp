/*
 * Bounds-checks reads into a picture held in memory and decodes numbers from the arrays they
 * return; the decoders check no length, so a caller must first test how many bytes read() gave.
 */
#include "reading/PictureBytes.h"

#include <QtEndian>
#include <climits>

PictureBytes::PictureBytes(const QByteArray& bytes) : m_bytes(bytes)
{
}

qint64 PictureBytes::size() const
{
    return m_bytes.size();
}

QByteArray PictureBytes::read(qint64 offset, int length) const
{
    if (offset < 0 || length <= 0 || offset >= size())
        return QByteArray();
    // Of 10 bytes, offset 8 and length 4 give min(4, 2) = 2 bytes.
    return m_bytes.mid(int(offset), int(qMin<qint64>(length, size() - offset)));
}

int PictureBytes::at(qint64 offset) const
{
    if (offset < 0 || offset >= size())
        return -1;
    // Without quint8, a signed char 0xFF would come back as -1, the mark for the end.
    return quint8(m_bytes.at(int(offset)));
}

qint64 PictureBytes::indexOf(char c, qint64 from) const
{
    from = qMax<qint64>(from, 0);
    if (from >= size())
        return -1;
    return m_bytes.indexOf(c, int(from));
}

quint16 littleEndian16(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 littleEndian24(const QByteArray& bytes, int at)
{
    // quint8 stops a negative char from sign-extending over the higher bytes; 01 02 03 gives
    // 0x030201.
    return quint32(quint8(bytes.at(at))) | quint32(quint8(bytes.at(at + 1))) << 8 |
           quint32(quint8(bytes.at(at + 2))) << 16;
}

quint32 littleEndian32(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 bigEndian16(const QByteArray& bytes, int at)
{
    return qFromBigEndian<quint16>(bytes.constData() + at);
}

quint32 bigEndian32(const QByteArray& bytes, int at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

QSize sizeOf(qint64 width, qint64 height)
{
    if (width < 0 || height < 0 || width > INT_MAX || height > INT_MAX)
        return QSize();
    return QSize(int(width), int(height));
}

qint64 pixels(const QSize& size)
{
    return qint64(size.width()) * qint64(size.height());
}

QSize larger(const QSize& a, const QSize& b)
{
    // Validity is tested first because QSize() is -1 by -1, whose product of 1 would beat a valid
    // 0 by 0.
    if (!a.isValid())
        return b;
    if (!b.isValid())
        return a;
    return pixels(b) > pixels(a) ? b : a;
}
