// The OCR-A and OCR-B fonts that saved barcodes name as "Tessara_OCRA" and "Tessara_OCRB".
#pragma once

#include <QStringList>

namespace Rendering
{

/// Registers the embedded OCR-A and OCR-B fonts with the application's font database under the families
/// "Tessara_OCRA" and "Tessara_OCRB" (the fonts' own names are replaced, so no system font of the same name can
/// take their place). Call on the GUI thread after the QGuiApplication exists; later calls do nothing. Returns the
/// families that are registered.
QStringList registerEmbeddedFonts();

} // namespace Rendering
