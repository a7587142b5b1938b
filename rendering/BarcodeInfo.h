// The barcode information list that exports carry as keywords and previews as their hint, and length texts in the
// user's unit.
#pragma once

#include "barcodeslib/Types.h"

#include <QList>
#include <QPair>
#include <QString>

namespace Model
{
class Main;
}

namespace Rendering
{

/// One (label, value) row of the information list.
using InfoRow = QPair<QString, QString>;

/// Barcode and total width and height, scale, then the customer and comments notes when not empty, the light
/// margin indicator when the symbology has one, and the border. `area` in millimetres as rendered.
QList<InfoRow> barcodeInfo(const Model::Main& model, const BarcodesLib::RenderArea& area);

/// A length in millimetres in the unit of the "Units" setting (points, mm, cm or inches, any letter case; another
/// value counts as mm), with the unit's decimals and name: 25.4 mm reads "1.000 inches".
QString formatLength(double millimetres);

/// The same with the unit given instead of read from the settings.
QString formatLength(double millimetres, const QString& unit);

} // namespace Rendering
