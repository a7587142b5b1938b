// The ways the rest of the system gets a picture of a barcode document: file bytes by format, previews, printing
// and sizes.
#pragma once

#include "model/GeneratorBridge.h"
#include "rendering/SerializerColors.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

class ISerializer;
class QPrinter;

namespace Model
{
class Main;
}

namespace Rendering
{

/// The largest side, in pixels, of an exported raster image; larger pictures are shrunk to it.
constexpr int EXPORT_MAX_PIXELS = 16000;

/// The file's bytes in the format named by a file suffix without its dot, in any letter case: eps, pdf, svg, png,
/// tiff (full colour) or tif (monochrome). Throws Exception "<FORMAT> format is not supported" (the suffix upper-
/// cased) for another suffix, before anything is rendered; errors of the writers pass through. Never returns
/// empty bytes: an export that produces none throws Exception.
QByteArray exportBarcode(const Model::Main& model, const GeneratorsFactoryPtr& factory, const QString& format);

/// The export formats for file dialogs, each {label, suffix}: EPS, PDF, SVG, PNG, full-colour TIFF, monochrome TIFF.
QList<QStringList> exportFilters();

/// EPS in the CMYK colours with both spot names.
QByteArray exportEps(const Model::Main& model, const GeneratorsFactoryPtr& factory);
/// Compressed PDF in the CMYK colours with both spot names.
QByteArray exportPdf(const Model::Main& model, const GeneratorsFactoryPtr& factory);
/// SVG in the RGB colours.
QByteArray exportSvg(const Model::Main& model, const GeneratorsFactoryPtr& factory);
/// PNG (kind 0), full-colour TIFF (1) in the RGB colours, or monochrome TIFF (2) in black and white, at the
/// document's dpi, at most EXPORT_MAX_PIXELS on the longer side.
QByteArray exportRaster(const Model::Main& model, const GeneratorsFactoryPtr& factory, int kind);

/// Renders the document as one page of the writer, with the information list as its keywords.
void renderToSerializer(ISerializer& serializer, const Model::Main& model, const GeneratorsFactoryPtr& factory);

/// An ARGB32 image of the document at its dpi, at most `maxPixels` on the longer side, carrying the information
/// list (one row per line) as its text "hint". A null image when the picture rounds to no pixels.
QImage renderPreview(const Model::Main& model, int maxPixels, const GeneratorsFactoryPtr& factory);

/// Prints the document as one page at its true size on a printer the caller has set up, in the CMYK colours.
/// Throws Exception when the printer cannot start the job.
void printBarcode(const Model::Main& model, const GeneratorsFactoryPtr& factory, QPrinter& printer);

/// Measured sizes in millimetres: the barcode alone, and the whole picture (texts, margins, border, crop marks,
/// canvas).
struct BarcodeSizes
{
    QSizeF barcode;
    QSizeF total;
};
BarcodeSizes barcodeSizes(const Model::Main& model, const GeneratorsFactoryPtr& factory);
/// The total size alone: the page size of every export, in millimetres.
QSizeF barcodeSize(const Model::Main& model, const GeneratorsFactoryPtr& factory);

/// The document's colours for the writers. CMYK (EPS, PDF, printer) and RGB (SVG, raster) come from the colour
/// elements, converted through the colour-managed converter when stored in the other model; both carry the spot
/// names. Monochrome is black on white, or white on black when the background is opaque (alpha 0.5 or more) and
/// dark (HSL lightness 0.5 or less), without spot names.
SerializerColors cmykColors(const Model::Main& model);
SerializerColors rgbColors(const Model::Main& model);
SerializerColors monochromeColors(const Model::Main& model);

} // namespace Rendering
