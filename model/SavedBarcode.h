// The saved barcode file: colour texts, the JSON text of a saved map and the size folding of version-1 files.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QVariantMap>

namespace Model
{
class Main;
}

/// The colour text of a saved barcode: "c;m;y;k;a" for a colour held as CMYK, "r;g;b;a" for any other, each a
/// fraction 0 to 1 with six significant digits (printf's %g, a full stop whatever the locale).
QString colorToString(const QColor& color);

/// The colour of a colour text: five numbers give CMYK, four give RGB. Any other count, a piece that is no number
/// (an empty piece too) or a component outside 0 to 1 gives `fallback`.
QColor colorFromString(const QString& text, const QColor& fallback);

/// The indented UTF-8 JSON text of a map: four spaces per level, members in ascending key order.
QByteArray mapToJson(const QVariantMap& map);

/// The top-level object of a JSON text; bytes that are not JSON, or whose top is no object, give an empty map.
QVariantMap mapFromJson(const QByteArray& json);

/// Files of version 1 stored crop marks, border, margins and text block sizes before scaling: multiplies them by
/// the loaded scale (each clamped as its setter clamps, the text blocks unclamped), and gives the add-on the font
/// family of the human-readable text. Called by Main::load only.
void foldScale(Model::Main& model);
