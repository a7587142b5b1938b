#include "reading/PictureBytes.h"
#include "reading/formats/Formats.h"

#include <cctype>
#include <climits>

namespace
{

// PBM, PGM and PPM (Qt's reader): "P", the type digit and a white-space character, then the width, the height and,
// but for PBM, the largest sample value, each a run of digits after white space; "#" starts a comment to the end
// of its line, before a number or right after one. The digit and white-space classes are the C library's, as the
// decoder's. Qt takes only sides from 1 to 32767 and sample values from 1 to 65535.
class PnmHeader
{
public:
    explicit PnmHeader(const PictureBytes& bytes) : m_bytes(bytes) {}

    QSize size()
    {
        const int type = m_bytes.at(1);
        m_at = 3;
        bool ok = true;
        const int width = number(ok);
        const int height = number(ok);
        const int largest = type == '1' || type == '4' ? 1 : number(ok);
        if (!ok || m_ended || width <= 0 || width > 32767 || height <= 0 || height > 32767 || largest <= 0 ||
            largest > 0xffff)
            return QSize();
        return QSize(width, height);
    }

private:
    int next()
    {
        const int c = m_bytes.at(m_at);
        if (c < 0)
            m_ended = true;
        else
            ++m_at;
        return c;
    }

    void skipLine()
    {
        const qint64 end = m_bytes.indexOf('\n', m_at);
        m_at = end < 0 ? m_at : end + 1;
        if (end < 0)
            m_ended = true;
    }

    int number(bool& ok)
    {
        int value = -1;
        bool overflow = false;
        for (;;)
        {
            const int c = next();
            if (c < 0)
                break;
            const bool digit = std::isdigit(c);
            if (value != -1)
            {
                if (digit)
                {
                    const int digitValue = c - '0';
                    if (value <= (INT_MAX - digitValue) / 10)
                        value = 10 * value + digitValue;
                    else
                        overflow = true;
                    continue;
                }
                if (c == '#')
                    skipLine();
                break;
            }
            if (digit)
                value = c - '0';
            else if (std::isspace(c))
                continue;
            else if (c == '#')
                skipLine();
            else
                break;
        }
        if (value < 0)
            ok = false;
        return overflow ? -1 : value;
    }

    const PictureBytes& m_bytes;
    qint64 m_at = 0;
    // The data ended within the header.
    bool m_ended = false;
};

} // namespace

QSize pnmSize(const PictureBytes& bytes)
{
    return PnmHeader(bytes).size();
}
