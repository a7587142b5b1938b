// The colours one design hands to a writer.
#pragma once

#include <QColor>
#include <QString>

/// Slot 1 (`front`, bars and texts) and slot 0 (`back`, background) of a design, with optional spot names.
/// EPS, PDF and printer output read the colours as CMYK and SVG and raster output as RGB; the caller supplies
/// them in that model, converted through the colour-managed converter. A colour given in the other model is
/// converted with QColor's own arithmetic as a fallback. Spot names are read only by EPS and PDF.
struct SerializerColors
{
    QColor front = QColor::fromCmykF(0, 0, 0, 1);
    QColor back = QColor::fromCmykF(0, 0, 0, 0);
    QString frontSpot;
    QString backSpot;
};
