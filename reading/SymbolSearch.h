// The barcode search over a decoded picture: QZXing with the program's settings. The picture reader runs it on an
// outside picture (reading/PictureSearch.h); the program itself runs it only on pictures it made.
#pragma once

#include "reading/PictureSearch.h"

#include <QImage>

/// Every symbol of one plain pass of QZXing over the picture as it is (not inverted, not rotated); a picture larger
/// than 999 x 999 pixels is first scaled down to fit, smoothly, as QZXing does. Empty for a null picture.
QVector<FoundSymbol> findSymbols(const QImage& image);

/// Readies a decoded picture for the search without a second full copy: 32-bit pixels, as the search has always been
/// given, and a picture with alpha that the search scales down premultiplied in place (the smooth scaling would make a
/// premultiplied copy of the whole picture). The search finds the same symbols in it as in the picture before.
void prepareForSearch(QImage& image);

/// The search `search` over the picture; with Enlarging, `image` ends as the last size searched: the picture as it is,
/// then doubled while neither side passes MAX_ENLARGED_SIDE and the doubled picture stays within the pixel bound,
/// until a symbol of a format read is found.
QVector<FoundSymbol> searchImage(QImage& image, PictureSearch search);
