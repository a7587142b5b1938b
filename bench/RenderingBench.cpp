// Single exports of a QR Code with a caption, per format: layout and recording, then each writer.
#include "barcodeslib/layout/Adapters.h"
#include "barcodeslib/layout/TextAdapter.h"
#include "barcodeslib/qr/BaseQRGenerator.h"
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

Rendering::RecordedPicture record()
{
    auto qr = std::make_shared<BarcodesLib::QRGenerator>();
    qr->setText("https://example.com/tessara/benchmark");
    std::shared_ptr<BarcodesLib::IRenderable> node = std::make_shared<BarcodesLib::BarcodeAdapter>(qr, 1.0);
    auto text = std::make_shared<BarcodesLib::TextAdapter>(node);
    text->addText("Tessara benchmark", 21, 2, "Liberation Sans", "Regular", 12, false, 1, 0, 0, 12);
    node = std::make_shared<BarcodesLib::MarginsAdapter>(text, 5, 5, 5, 5);
    BarcodesLib::BackgroundAdapter tree(node);
    return Rendering::recordPicture(tree);
}

const SerializerColors CMYK{QColor::fromCmykF(0, 0, 0, 1), QColor::fromCmykF(0, 0, 0, 0), {}, {}};
const SerializerColors RGB{QColor(0, 0, 0), QColor(255, 255, 255), {}, {}};
const QStringList KEYWORDS{"Barcode Width: 42.00 mm", "Scale: 100.0%"};

void Record(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(record());
}

void Eps(benchmark::State& state)
{
    for (auto _ : state)
    {
        SerializerEPS serializer(CMYK);
        Rendering::drawPicture(serializer, record(), KEYWORDS);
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
        benchmark::DoNotOptimize(Rendering::ExportImage(serializer, kind));
    }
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

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
