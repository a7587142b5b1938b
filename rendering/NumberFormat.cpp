#include "rendering/NumberFormat.h"

namespace Rendering
{

QString formatNumber(double value)
{
    QString text = QString::number(value, 'f', 5);
    if (text.endsWith(QLatin1String(".00000")))
        text.chop(6);
    // A tiny negative value rounds to "-0"; PostScript and PDF read it fine, but it is noise in the files.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

} // namespace Rendering
