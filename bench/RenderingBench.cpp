// Single exports per format: of a QR Code with a caption through each writer alone, and of whole documents through
// exportBarcode (generator, layout, recording, writer and encoder).
#include "barcodeslib/layout/Adapters.h"
#include "barcodeslib/layout/TextAdapter.h"
#include "barcodeslib/qr/BaseQRGenerator.h"
#include "common/ColorConverter.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "model/elements/TextBlocks.h"
#include "platform/Platform.h"
#include "rendering/EmbeddedFonts.h"
#include "rendering/Export.h"
#include "rendering/ExportImage.h"
#include "rendering/Render2Commands.h"
#include "rendering/SerializerEPS.h"
#include "rendering/SerializerImage.h"
#include "rendering/SerializerPDF.h"
#include "rendering/SerializerSVG.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace
{

// Wraps the generator from the inside out: barcode, caption, margins of 5 on each side,
// background. Nothing is kept between calls, so each one pays for encoding the text, laying it out
// and recording it.
Rendering::RecordedPicture record()
{
    auto qr = std::make_shared<BarcodesLib::QRGenerator>();
    qr->setText("https://example.com/tessara/benchmark");
    std::shared_ptr<BarcodesLib::IRenderable> node = std::make_shared<BarcodesLib::BarcodeAdapter>(qr, 1.0);
    auto text = std::make_shared<BarcodesLib::TextAdapter>(node);
    text->addText("Tessara benchmark", 21, 2, "Liberation Sans", "Regular", 12, false, 1, 0, 0, 12);
    // Reassigning node only moves this local pointer; the text adapter was built over the barcode
    // adapter and passes into the margins here.
    node = std::make_shared<BarcodesLib::MarginsAdapter>(text, 5, 5, 5, 5);
    BarcodesLib::BackgroundAdapter tree(node);
    return Rendering::recordPicture(tree);
}

// EPS and PDF draw with CMYK, SVG and the images with RGB. Black is the fourth ink alone, given
// directly as CMYK, so the colour needs no conversion from RGB.
const SerializerColors CMYK{QColor::fromCmykF(0, 0, 0, 1), QColor::fromCmykF(0, 0, 0, 0), {}, {}};
const SerializerColors RGB{QColor(0, 0, 0), QColor(255, 255, 255), {}, {}};
const QStringList KEYWORDS{"Barcode Width: 42.00 mm", "Scale: 100.0%"};

// The baseline for the four writer benchmarks below: each calls record() inside its timed loop, so
// subtract this time to get the writer's own share.
void Record(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(record());
}

void Eps(benchmark::State& state)
{
    for (auto _ : state)
    {
        // A new serializer for each pass, so its construction is timed too and no pass draws onto
        // the output of the one before.
        SerializerEPS serializer(CMYK);
        Rendering::drawPicture(serializer, record(), KEYWORDS);
        // The conversion to UTF-8 bytes counts as part of the EPS time.
        benchmark::DoNotOptimize(serializer.text().toUtf8());
    }
}

void Pdf(benchmark::State& state)
{
    for (auto _ : state)
    {
        SerializerPDF serializer(CMYK, true);
        Rendering::drawPicture(serializer, record(), KEYWORDS);
        benchmark::DoNotOptimize(serializer.save());
    }
}

void Svg(benchmark::State& state)
{
    for (auto _ : state)
    {
        SerializerSVG serializer(RGB);
        Rendering::drawPicture(serializer, record(), KEYWORDS);
        benchmark::DoNotOptimize(serializer.document());
    }
}

/// Argument: the image kind (0 PNG, 1 full-colour TIFF, 2 monochrome TIFF), at 300 dpi.
void Raster(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        SerializerImage serializer(RGB, 300, 16000);
        Rendering::drawPicture(serializer, record(), KEYWORDS);
        // Encoding is timed together with drawing, so the kinds differ only in this call.
        benchmark::DoNotOptimize(Rendering::ExportImage(serializer, kind));
    }
}

// The formats of exportBarcode, in the order of the export filters.
const char* const FORMATS[] = {"eps", "pdf", "svg", "png", "tiff", "tif"};
// Documents: a QR Code (2D, no text), an EAN-13 with add-on and its digits, and a Code 128 with a free text block.
const char* const SYMBOLOGIES[] = {"qr-code", "ean-13", "code-128"};

const GeneratorsFactoryPtr& factory()
{
    static const GeneratorsFactoryPtr shared = std::make_shared<BarcodesLib::GeneratorsFactory>();
    return shared;
}

// The generator's set-up comes first and the caption after it, so that the caption is what the
// finished model holds.
std::shared_ptr<Model::Main> document(const char* symbology)
{
    auto model = std::make_shared<Model::Main>(QString::fromLatin1(symbology));
    initFromGenerator(*model, factory());
    // QLatin1String compares the characters; a plain == on two const char* would compare
    // addresses.
    if (QLatin1String(symbology) == QLatin1String("code-128"))
    {
        Model::Elements::TextBlocks::Text caption;
        caption.text = "Lot {data}";
        caption.fontFamily = "Liberation Sans";
        caption.fontStyle = "Regular";
        caption.anchor = 1;
        caption.alignment = 1;
        model->get_texts()->resetTexts({caption});
    }
    return model;
}

/// Arguments: the symbology (index into SYMBOLOGIES) and the format (index into FORMATS), at the default 300 dpi.
void ExportBarcode(benchmark::State& state)
{
    // The indexes are not checked here, so the registered arguments must stay within both arrays.
    // Arguments 1 and 3, for example, give "ean-13" as "png".
    const char* symbology = SYMBOLOGIES[state.range(0)];
    const char* format = FORMATS[state.range(1)];
    const auto model = document(symbology);
    // Declared outside the loop so that the size of the last export is still there for the label.
    size_t bytes = 0;
    for (auto _ : state)
    {
        const QByteArray out = Rendering::exportBarcode(*model, factory(), format);
        bytes = static_cast<size_t>(out.size());
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetLabel(std::string(symbology) + " " + format + " (" + std::to_string(bytes) + " bytes)");
}

BENCHMARK(Record)->Unit(benchmark::kMicrosecond);
BENCHMARK(Eps)->Unit(benchmark::kMicrosecond);
BENCHMARK(Pdf)->Unit(benchmark::kMicrosecond);
BENCHMARK(Svg)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raster)
    ->Arg(Rendering::Png)
    ->Arg(Rendering::FullColorTiff)
    ->Arg(Rendering::MonochromeTiff)
    ->Unit(benchmark::kMillisecond);
// Three documents by six formats make 18 runs; a new entry in either array is measured only once
// its index is added here.
BENCHMARK(ExportBarcode)->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3, 4, 5}})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The allocator as the program sets it up first thing.
    configureHeap();
    // Qt picks its platform plugin while the application object is constructed, so the default
    // must be set before that. A value already in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationVersion("2.6.4");
    Rendering::registerEmbeddedFonts();
    // Creates the converter now, so that loading the profile and building both transforms falls
    // outside the timed loops.
    ColorConverter::instance();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
