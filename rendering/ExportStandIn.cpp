/*
 * Assembles a document's barcode, texts and marks into a chain of nested layout nodes, then
 * exports or measures it. buildRenderTree is the common base: exportBarcode records its tree as a
 * picture and replays that into the one serializer the format calls for, while barcodeSizes runs
 * the tree only to fill in an area. The order in which nodes are wrapped decides what each one
 * encloses. The colour functions supply the serializers with CMYK, RGB or black and white values.
 */
#include "rendering/ExportStandIn.h"

#include "barcodeslib/Capabilities.h"
#include "barcodeslib/layout/TextAdapter.h"
#include "common/Exception.h"
#include "model/Main.h"
#include "model/elements/Color.h"
#include "model/elements/Marks.h"
#include "model/elements/TextBlocks.h"
#include "rendering/ExportImage.h"
#include "rendering/Render2Commands.h"
#include "rendering/SerializerEPS.h"
#include "rendering/SerializerImage.h"
#include "rendering/SerializerPDF.h"
#include "rendering/SerializerSVG.h"
#include "rendering/TextMeasurement.h"

namespace Rendering
{

// Each step wraps the node built so far, from the inside out: barcode, texts, margins, border,
// crop marks, canvas, background. Moving a step changes what it surrounds.
std::shared_ptr<BarcodesLib::IRenderable> buildRenderTree(const Model::Main& model, const GeneratorsFactoryPtr& factory)
{
    using namespace BarcodesLib;
    auto& doc = const_cast<Model::Main&>(model);
    const auto generator = makeGenerator(model, factory);
    // Stops here for a symbology without a generator, before any node or measurement uses the
    // pointer.
    if (!generator)
        throw FactoryException(model.symbology());
    std::shared_ptr<IRenderable> node = std::make_shared<BarcodeAdapter>(generator, model.scale());
    const auto texts = doc.get_texts();
    // A document without texts gets no text node, and the later steps wrap the barcode directly.
    if (texts && !texts->texts().isEmpty())
    {
        TextMeasurement measurement;
        // Anchors are positions on the scaled barcode, so the generator's width is multiplied by
        // the scale: 40 at scale 1.5 gives 60.
        const double barcodeWidth = generator->size(&measurement).width * model.scale();
        auto textNode = std::make_shared<TextAdapter>(node);
        // Only generators that offer a main text define "data" and "main", both with the same
        // value.
        if (auto main = std::dynamic_pointer_cast<IMainText>(generator))
        {
            textNode->setVariable("data", main->fixedText());
            textNode->setVariable("main", main->fixedText());
        }
        // Set after the generator's values, so a document variable called "data" or "main" is the
        // last one set under that name.
        for (auto it = model.textVariables().begin(); it != model.textVariables().end(); ++it)
            textNode->setVariable(it.key().toStdString(), it.value().toString().toStdString());
        for (const auto& t : texts->texts())
        {
            // Anchor 1 is the middle of the barcode, 2 its right edge, and other values its left
            // edge. With a width of 60, anchor 1 and offsetH -5 place the text at 25.
            const double anchor = t.anchor == 1 ? barcodeWidth * 0.5 : t.anchor == 2 ? barcodeWidth : 0;
            // The text's own width counts only in line mode 2; other modes pass 0.
            textNode->addText(t.text.toStdString(), anchor + t.offsetH, t.offsetV, t.fontFamily.toStdString(),
                              t.fontStyle.toStdString(), t.fontSize, t.underline, t.alignment,
                              t.lineMode == 2 ? t.width : 0, t.lineMode, t.leading);
        }
        node = textNode;
    }
    // The marks element is required, whereas the texts may be absent.
    const auto marks = doc.get_marks();
    if (marks->margins())
        node = std::make_shared<MarginsAdapter>(node, marks->leftMargin(), marks->topMargin(), marks->rightMargin(),
                                                marks->bottomMargin());
    // The border goes here, around the margins, unless it is to follow a canvas that is switched
    // on. With borderFollowsCanvas set but no canvas, it is still drawn here.
    if (marks->border() && !(marks->canvas() && marks->borderFollowsCanvas()))
        node = std::make_shared<BorderAdapter>(node, marks->borderWidth());
    if (marks->cropMarks())
        node = std::make_shared<CropMarksAdapter>(node, marks->cropMarkOffset(), marks->cropMarkWidth(),
                                                  marks->cropMarkLength());
    if (marks->canvas())
    {
        node = std::make_shared<CanvasAdapter>(node, Size{marks->canvasWidth(), marks->canvasHeight()},
                                               Point{marks->canvasOffsetH(), marks->canvasOffsetV()});
        // Places the border relative to the canvas edge. Padding 5 and border width 1 first pull
        // the edges in by 5 and then 1, leaving room for the border; after it is added, the last
        // margin puts the 5 back outside it. The border therefore has to come between the negative
        // margins and the final positive one.
        if (marks->border() && marks->borderFollowsCanvas())
        {
            const double p = marks->borderCanvasPadding();
            const double w = marks->borderWidth();
            node = std::make_shared<MarginsAdapter>(node, -p, -p, -p, -p);
            node = std::make_shared<MarginsAdapter>(node, -w, -w, -w, -w);
            node = std::make_shared<BorderAdapter>(node, w);
            node = std::make_shared<MarginsAdapter>(node, p, p, p, p);
        }
    }
    // Added whatever the options, and outermost so that it covers everything inside, canvas
    // included.
    return std::make_shared<BackgroundAdapter>(node);
}

// The values are positional: front, back, front spot, back spot. Both colour elements must exist.
SerializerColors cmykColors(const Model::Main& model)
{
    auto& doc = const_cast<Model::Main&>(model);
    return {doc.get_colorFront()->cmykColor(), doc.get_colorBack()->cmykColor(), doc.get_colorFront()->spot(),
            doc.get_colorBack()->spot()};
}

SerializerColors rgbColors(const Model::Main& model)
{
    auto& doc = const_cast<Model::Main&>(model);
    return {doc.get_colorFront()->rgbColor(), doc.get_colorBack()->rgbColor(), doc.get_colorFront()->spot(),
            doc.get_colorBack()->spot()};
}

SerializerColors monochromeColors(const Model::Main& model)
{
    auto& doc = const_cast<Model::Main&>(model);
    const QColor back = doc.get_colorBack()->rgbColor();
    // A dark ground counts only if it is mostly opaque: solid (128, 0, 0), lightness about 0.25,
    // gives white on black, but at alpha 0.4 it gives black on white.
    if (back.alphaF() >= 0.5 && back.lightnessF() <= 0.5)
        return {Qt::white, Qt::black, {}, {}};
    return {Qt::black, Qt::white, {}, {}};
}

QByteArray exportBarcode(const Model::Main& model, const GeneratorsFactoryPtr& factory, const QString& format)
{
    const QString f = format.toLower();
    // Checked before the tree is built, so a wrong format costs no rendering. It also guarantees
    // that whatever passes the three branches below is png, tiff or tif.
    if (f != "eps" && f != "pdf" && f != "svg" && f != "png" && f != "tiff" && f != "tif")
        throw Exception(QStringLiteral("%1 format is not supported").arg(format.toUpper()));
    auto tree = buildRenderTree(model, factory);
    const RecordedPicture picture = recordPicture(*tree);
    // One decimal is kept: a scale of 1.25 becomes "Scale: 125.0%".
    const QStringList keywords{QStringLiteral("Scale: %1%").arg(model.scale() * 100, 0, 'f', 1)};
    if (f == "eps")
    {
        SerializerEPS s(cmykColors(model));
        drawPicture(s, picture, keywords);
        return s.text().toUtf8();
    }
    if (f == "pdf")
    {
        SerializerPDF s(cmykColors(model), true);
        drawPicture(s, picture, keywords);
        return s.save();
    }
    if (f == "svg")
    {
        SerializerSVG s(rgbColors(model));
        drawPicture(s, picture, keywords);
        return s.document();
    }
    // These numbers must match ImageKind, as ExportImage interprets them; the final 2 can only
    // mean tif here.
    const int kind = f == "png" ? 0 : f == "tiff" ? 1 : 2;
    // Only the monochrome kind replaces the document's colours. The limit equals EXPORT_MAX_PIXELS
    // in Export.h.
    SerializerImage s(kind == 2 ? monochromeColors(model) : rgbColors(model), model.dpi(), 16000);
    drawPicture(s, picture, keywords);
    return ExportImage(s, kind);
}

BarcodeSizes barcodeSizes(const Model::Main& model, const GeneratorsFactoryPtr& factory)
{
    auto tree = buildRenderTree(model, factory);
    BarcodesLib::RenderArea area{};
    TextMeasurement measurement;
    // Nothing is drawn: the null second argument leaves the filled `area` as the only result, from
    // which both sizes are read.
    tree->render(area, nullptr, &measurement);
    return {QSizeF(area.barcode.width, area.barcode.height), QSizeF(area.total.width, area.total.height)};
}

QSizeF barcodeSize(const Model::Main& model, const GeneratorsFactoryPtr& factory)
{
    return barcodeSizes(model, factory).total;
}

} // namespace Rendering
