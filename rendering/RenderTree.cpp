/*
 * Turns a barcode document into a chain of nested layout nodes, each holding the one built before
 * it. buildRenderTree makes the generator, wraps it in a scaled barcode node and passes the
 * growing chain to addTexts and addMarks when the document has texts or marks; a background node
 * closes the chain. The wrapping order decides what encloses what, so moving a step changes the
 * layout. setGeneratorVariables fills the variables of the text node and depends on its own order
 * in the same way.
 */
#include "rendering/RenderTree.h"

#include "barcodeslib/Capabilities.h"
#include "common/Exception.h"
#include "model/CapabilityCast.h"
#include "model/Main.h"
#include "model/elements/Marks.h"
#include "model/elements/TextBlocks.h"
#include "rendering/TextMeasurement.h"

#include <iterator>

using BarcodesLib::IRenderable;
using Model::Elements::Marks;
using Model::Elements::TextBlocks;

namespace
{

using Node = std::shared_ptr<IRenderable>;

/// The x origin of a text block: the barcode's left edge, centre or right edge (anchor 0, 1, 2); another anchor
/// counts from the left edge.
double anchorOffset(int anchor, double barcodeWidth)
{
    constexpr double ANCHOR_FRACTIONS[] = {0.0, 0.5, 1.0};
    if (anchor < 0 || anchor >= int(std::size(ANCHOR_FRACTIONS)))
        return 0.0;
    // On a barcode 40 mm wide the anchors 0, 1 and 2 give 0, 20 and 40 mm.
    return barcodeWidth * ANCHOR_FRACTIONS[anchor];
}

// barcodeWidth is the width after scaling, since the anchors refer to the symbol as drawn. The x
// of a block is its anchor plus its own offset: anchor 2 on a 40 mm symbol with offsetH -3 gives
// 37 mm.
Node addTexts(Node inner, const Model::Main& model, const TextBlocks& blocks,
              const std::shared_ptr<BarcodesLib::IGenerator>& generator, double barcodeWidth)
{
    auto texts = std::make_shared<BarcodesLib::TextAdapter>(std::move(inner));
    Rendering::setGeneratorVariables(*texts, generator);
    // The document's own variables come second so that they win over the generator's of the same name.
    const QVariantMap& variables = model.textVariables();
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        texts->setVariable(it.key().toStdString(), it.value().toString().toStdString());
    for (const TextBlocks::Text& block : blocks.texts())
    {
        // Only wrapped blocks have a box of their own; the others are as wide as their ink.
        const double width = block.lineMode == 2 ? block.width : 0.0;
        texts->addText(block.text.toStdString(), anchorOffset(block.anchor, barcodeWidth) + block.offsetH,
                       block.offsetV, block.fontFamily.toStdString(), block.fontStyle.toStdString(), block.fontSize,
                       block.underline, block.alignment, width, block.lineMode, block.leading);
    }
    return texts;
}

// The same margin on all four sides; addMarks also passes negative values, which shrink the area.
Node margins(Node inner, double all)
{
    return std::make_shared<BarcodesLib::MarginsAdapter>(std::move(inner), all, all, all, all);
}

// Each mark wraps the node built so far, so the border encloses the margins and the crop marks
// enclose the border. A mark that is switched off adds no node.
Node addMarks(Node node, const Marks& marks)
{
    // Without a canvas there is no edge to follow, so the border then goes around the margins even
    // when borderFollowsCanvas is set.
    const bool borderOnCanvas = marks.border() && marks.canvas() && marks.borderFollowsCanvas();
    if (marks.margins())
        node = std::make_shared<BarcodesLib::MarginsAdapter>(node, marks.leftMargin(), marks.topMargin(),
                                                             marks.rightMargin(), marks.bottomMargin());
    if (marks.border() && !borderOnCanvas)
        node = std::make_shared<BarcodesLib::BorderAdapter>(node, marks.borderWidth());
    if (marks.cropMarks())
        node = std::make_shared<BarcodesLib::CropMarksAdapter>(node, marks.cropMarkOffset(), marks.cropMarkWidth(),
                                                               marks.cropMarkLength());
    if (marks.canvas())
    {
        node = std::make_shared<BarcodesLib::CanvasAdapter>(
            node, BarcodesLib::Size{marks.canvasWidth(), marks.canvasHeight()},
            BarcodesLib::Point{marks.canvasOffsetH(), marks.canvasOffsetV()});
        if (borderOnCanvas)
        {
            // Shrink to the padded inner edge of the canvas, draw the border there, then grow back: the border
            // lies inside the canvas and the canvas keeps its size.
            node = margins(node, -marks.borderCanvasPadding());
            // With padding 2 and border width 1, each side moves in by 2 and by 1, out by 1 for
            // the border and out by 2 again, which sums to 0. Changing one of these four steps
            // without its counterpart would change the canvas size.
            node = margins(node, -marks.borderWidth());
            node = std::make_shared<BarcodesLib::BorderAdapter>(node, marks.borderWidth());
            node = margins(node, marks.borderCanvasPadding());
        }
    }
    return node;
}

} // namespace

namespace Rendering
{

void setGeneratorVariables(BarcodesLib::TextAdapter& texts, const std::shared_ptr<BarcodesLib::IGenerator>& generator)
{
    BarcodesLib::IGenerator* g = generator.get();
    if (auto* mainText = Model::capabilityCast<BarcodesLib::IMainText>(g))
    {
        const std::string text = mainText->fixedText();
        texts.setVariable("data", text);
        texts.setVariable("main", text);
    }
    if (auto* addon = Model::capabilityCast<BarcodesLib::IAddonText>(g))
        texts.setVariable("addon", addon->fixedAddonText());
    if (auto* gs1 = Model::capabilityCast<BarcodesLib::IGS1Data>(g))
    {
        const std::string text = gs1->elementStringText();
        texts.setVariable("data", text);
        texts.setVariable("main", text);
    }
    // Comes last so that the ISBN values win: {data} and {main} become the digits, and {addon} the
    // price add-on text even if IAddonText has set it above.
    if (auto* isbn = Model::capabilityCast<BarcodesLib::IPropertiesISBN>(g))
    {
        const std::string digits = isbn->isbnDigits();
        texts.setVariable("data", digits);
        texts.setVariable("main", digits);
        texts.setVariable("isbn", isbn->formattedIsbn());
        texts.setVariable("addon", isbn->priceAddonText());
        texts.setVariable("price", isbn->price());
    }
}

std::shared_ptr<IRenderable> buildRenderTree(const Model::Main& model, const GeneratorsFactoryPtr& factory)
{
    const std::shared_ptr<BarcodesLib::IGenerator> generator = makeGenerator(model, factory);
    if (!generator)
        throw FactoryException(model.symbology());
    Node node = std::make_shared<BarcodesLib::BarcodeAdapter>(generator, model.scale());

    // qobject_cast gives null for a missing element as well as for one of another class; in both
    // cases, and for an empty list, no text node is made.
    const auto* blocks = qobject_cast<const TextBlocks*>(model.texts());
    if (blocks && !blocks->texts().isEmpty())
    {
        TextMeasurement measurement;
        // The size is taken without the model's scale, so the scale is applied here as in the
        // barcode node: 30 mm at scale 1.5 anchors the texts to a width of 45 mm.
        const double barcodeWidth = generator->size(&measurement).width * model.scale();
        node = addTexts(node, model, *blocks, generator, barcodeWidth);
    }
    if (const auto* marks = qobject_cast<const Marks*>(model.marks()))
        node = addMarks(node, *marks);
    // Outermost, so that it encloses the margins and the canvas too.
    return std::make_shared<BarcodesLib::BackgroundAdapter>(node);
}

} // namespace Rendering
