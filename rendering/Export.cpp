/*
 * Turns a barcode document into file bytes, a preview image, a printed page or measured sizes.
 * Each drawing route picks a colour set, creates the matching serializer and hands it to
 * renderToSerializer, which builds the render tree, records it as a picture and replays that into
 * the serializer; the route then collects the result. The file exports also refuse an empty
 * result. exportBarcode and exportFilters read the same format table, so a format listed in
 * dialogs can also be written. The size functions build the same tree but only measure it.
 */
#include "rendering/Export.h"

#include "common/Exception.h"
#include "model/Main.h"
#include "model/elements/Color.h"
#include "rendering/BarcodeInfo.h"
#include "rendering/ExportImage.h"
#include "rendering/Render2Commands.h"
#include "rendering/RenderTree.h"
#include "rendering/SerializerEPS.h"
#include "rendering/SerializerImage.h"
#include "rendering/SerializerPDF.h"
#include "rendering/SerializerPrinter.h"
#include "rendering/SerializerSVG.h"
#include "rendering/TextMeasurement.h"

#include <QPrinter>

namespace Rendering
{

namespace
{

// This and the two wrappers below fix the raster kind, because the format table holds plain
// function pointers with no room for that argument.
QByteArray exportPng(const Model::Main& model, const GeneratorsFactoryPtr& factory)
{
    return exportRaster(model, factory, Png);
}

QByteArray exportFullColorTiff(const Model::Main& model, const GeneratorsFactoryPtr& factory)
{
    return exportRaster(model, factory, FullColorTiff);
}

QByteArray exportMonochromeTiff(const Model::Main& model, const GeneratorsFactoryPtr& factory)
{
    return exportRaster(model, factory, MonochromeTiff);
}

// One row of the format table: adding a row makes the format available to both exportBarcode and
// exportFilters.
struct ExportFormat
{
    const char* label;
    /// Lower case, without the dot.
    const char* suffix;
    QByteArray (*write)(const Model::Main&, const GeneratorsFactoryPtr&);
};

// The formats in the order file dialogs list them; the suffixes are those of files written by earlier versions
// ("tif" has always meant the monochrome TIFF).
constexpr ExportFormat EXPORT_FORMATS[] = {
    {"EPS file", "eps", exportEps},
    {"PDF file", "pdf", exportPdf},
    {"SVG file", "svg", exportSvg},
    {"PNG file", "png", exportPng},
    {"Full-color TIFF file", "tiff", exportFullColorTiff},
    {"Monochrome TIFF file", "tif", exportMonochromeTiff},
};

// A front or back that is missing or is not a Color element fails the cast and leaves the default
// values of SerializerColors for that side.
SerializerColors colorsOf(const Model::Main& model, bool cmyk)
{
    SerializerColors colors;
    if (const auto* front = qobject_cast<const Model::Elements::Color*>(model.colorFront()))
    {
        colors.front = cmyk ? front->cmykColor() : front->rgbColor();
        colors.frontSpot = front->spot();
    }
    if (const auto* back = qobject_cast<const Model::Elements::Color*>(model.colorBack()))
    {
        colors.back = cmyk ? back->cmykColor() : back->rgbColor();
        colors.backSpot = back->spot();
    }
    return colors;
}

// `area` has to be the one filled by recording the picture. Both parts go into one arg() call, so
// a "%2" inside the first text is not mistaken for a placeholder.
QStringList keywordsOf(const Model::Main& model, const BarcodesLib::RenderArea& area)
{
    QStringList keywords;
    for (const InfoRow& row : barcodeInfo(model, area))
        keywords.append(QStringLiteral("%1: %2").arg(row.first, row.second));
    return keywords;
}

// Passes the bytes through unchanged; `format` serves only the error message.
QByteArray nonEmpty(QByteArray bytes, const char* format)
{
    if (bytes.isEmpty())
        throw Exception(QStringLiteral("The %1 export produced no data").arg(QLatin1String(format)));
    return bytes;
}

} // namespace

SerializerColors cmykColors(const Model::Main& model)
{
    return colorsOf(model, true);
}

SerializerColors rgbColors(const Model::Main& model)
{
    return colorsOf(model, false);
}

SerializerColors monochromeColors(const Model::Main& model)
{
    // Decided on the RGB form even if the colour is stored as CMYK. An opaque navy (0, 0, 128) has
    // lightness of about 0.25, so the bars turn white on black; the same navy at alpha 0.3 counts
    // as see-through and gives black on white.
    const QColor back = rgbColors(model).back;
    const bool darkGround = back.alphaF() >= 0.5 && back.lightnessF() <= 0.5;
    const QColor white = QColor::fromRgb(255, 255, 255);
    const QColor black = QColor::fromRgb(0, 0, 0);
    return {darkGround ? white : black, darkGround ? black : white, {}, {}};
}

// The one path by which every writer here receives a document. Recording has to come first, since
// the keywords are computed from the area it measures; a serializer that keeps no keywords is
// spared that work.
void renderToSerializer(ISerializer& serializer, const Model::Main& model, const GeneratorsFactoryPtr& factory)
{
    const std::shared_ptr<BarcodesLib::IRenderable> tree = buildRenderTree(model, factory);
    const RecordedPicture picture = recordPicture(*tree);
    // Keywords before the page: the raster writer stores them when the page is begun.
    drawPicture(serializer, picture, serializer.keepsKeywords() ? keywordsOf(model, picture.area) : QStringList());
}

QByteArray exportEps(const Model::Main& model, const GeneratorsFactoryPtr& factory)
{
    SerializerEPS serializer(cmykColors(model));
    renderToSerializer(serializer, model, factory);
    return nonEmpty(serializer.text().toUtf8(), "EPS");
}

// The serializer's text is complete only after the page has been drawn, so save() comes last.
QByteArray exportPdf(const Model::Main& model, const GeneratorsFactoryPtr& factory)
{
    SerializerPDF serializer(cmykColors(model), true);
    renderToSerializer(serializer, model, factory);
    return nonEmpty(serializer.save(), "PDF");
}

QByteArray exportSvg(const Model::Main& model, const GeneratorsFactoryPtr& factory)
{
    SerializerSVG serializer(rgbColors(model));
    renderToSerializer(serializer, model, factory);
    return nonEmpty(serializer.takeDocument(), "SVG");
}

// An unknown kind is not caught here: it is drawn in RGB and then rejected by ExportImage with
// std::invalid_argument.
QByteArray exportRaster(const Model::Main& model, const GeneratorsFactoryPtr& factory, int kind)
{
    const SerializerColors colors = kind == MonochromeTiff ? monochromeColors(model) : rgbColors(model);
    SerializerImage serializer(colors, model.dpi(), EXPORT_MAX_PIXELS);
    renderToSerializer(serializer, model, factory);
    return nonEmpty(ExportImage(serializer, kind), kind == Png ? "PNG" : "TIFF");
}

// Compares the whole suffix, so "TIF" picks the monochrome writer and "tiff" the full-colour one,
// while ".png" with its dot matches no row and is reported as ".PNG format is not supported".
QByteArray exportBarcode(const Model::Main& model, const GeneratorsFactoryPtr& factory, const QString& format)
{
    const QString suffix = format.toLower();
    for (const ExportFormat& f : EXPORT_FORMATS)
        if (suffix == QLatin1String(f.suffix))
            return f.write(model, factory);
    throw Exception(QStringLiteral("%1 format is not supported").arg(format.toUpper()));
}

QList<QStringList> exportFilters()
{
    QList<QStringList> filters;
    for (const ExportFormat& f : EXPORT_FORMATS)
        filters.append(QStringList{QLatin1String(f.label), QLatin1String(f.suffix)});
    return filters;
}

// Draws as the RGB raster exports do but skips encoding and the empty check, so a null image
// reaches the caller instead of an exception.
QImage renderPreview(const Model::Main& model, int maxPixels, const GeneratorsFactoryPtr& factory)
{
    SerializerImage serializer(rgbColors(model), model.dpi(), maxPixels);
    renderToSerializer(serializer, model, factory);
    return serializer.image();
}

// There are no bytes to collect or check: drawing goes straight to `printer`, which must stay
// alive throughout the call.
void printBarcode(const Model::Main& model, const GeneratorsFactoryPtr& factory, QPrinter& printer)
{
    SerializerPrinter serializer(cmykColors(model), &printer);
    renderToSerializer(serializer, model, factory);
}

BarcodeSizes barcodeSizes(const Model::Main& model, const GeneratorsFactoryPtr& factory)
{
    const std::shared_ptr<BarcodesLib::IRenderable> tree = buildRenderTree(model, factory);
    TextMeasurement measurement;
    BarcodesLib::RenderArea area{};
    // With a null second argument the run serves only to fill `area`; the text measurement is
    // still needed because texts affect the sizes.
    tree->render(area, nullptr, &measurement);
    return {QSizeF(area.barcode.width, area.barcode.height), QSizeF(area.total.width, area.total.height)};
}

// Builds and measures a whole tree on each call, so a caller needing both sizes should call
// barcodeSizes once.
QSizeF barcodeSize(const Model::Main& model, const GeneratorsFactoryPtr& factory)
{
    return barcodeSizes(model, factory).total;
}

} // namespace Rendering
