// The walks of the headers of the formats read, one file each: each gives the size of the picture as the format's
// decoder makes it, read the way that decoder reads its headers, or an invalid size when they do not tell it.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class PictureBytes;

/// The 8 bytes a PNG starts with.
extern const QByteArray PNG_SIGNATURE;

QSize pngSize(const PictureBytes& bytes);
QSize jpegSize(const PictureBytes& bytes);
QSize gifSize(const PictureBytes& bytes);
QSize bmpSize(const PictureBytes& bytes);
QSize tiffSize(const PictureBytes& bytes);
/// "TIFF pictures compressed with %1 are not read" for a compression that is not read (its name, or "compression N"
/// for a value of no name), "TIFF pictures whose compression cannot be told are not read", or "" when the
/// compression is one that is read or the directory cannot be read at all (which leaves the size untold).
QString tiffRefusal(const PictureBytes& bytes);
QSize webpSize(const PictureBytes& bytes);
/// PBM, PGM and PPM alike.
QSize pnmSize(const PictureBytes& bytes);
