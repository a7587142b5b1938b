// The stages of one batch row (an EAN-13 from a one-column grid), each timed alone on one thread: loading the
// template, applying and checking the row, building and recording the picture, and writing it as SVG and PNG.
#include "batch/BatchLoops.h"
#include "batch/BatchSourceGrid.h"
#include "batch/RowProcessing.h"
#include "model/DataRecord.h"
#include "model/Main.h"
#include "model/SavedBarcode.h"
#include "platform/Platform.h"
#include "rendering/EmbeddedFonts.h"
#include "rendering/Export.h"
#include "rendering/Render2Commands.h"
#include "rendering/RenderTree.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace
{

const GeneratorsFactoryPtr& factory()
{
    static const GeneratorsFactoryPtr shared = std::make_shared<BarcodesLib::GeneratorsFactory>();
    return shared;
}

QVariantMap eanTemplate()
{
    auto model = std::make_shared<Model::Main>(QStringLiteral("ean-13"));
    initFromGenerator(*model, factory());
    return model->save();
}

std::shared_ptr<Batch::BatchSourceGrid> grid()
{
    Batch::GridRows cells{{QStringLiteral("data")}};
    for (int i = 0; i < 1000; ++i)
        cells.push_back({QStringLiteral("%1").arg(400638100000LL + 7919LL * i, 12, 10, QLatin1Char('0'))});
    return Batch::makeGrid(cells);
}

// A row's document from the template read once, as the batch loops load it.
void LoadTemplate(benchmark::State& state)
{
    const Model::SavedBarcode saved(eanTemplate());
    for (auto _ : state)
        benchmark::DoNotOptimize(loadSavedBarcode(saved, factory()));
}

// The same from the saved map, read again for each document.
void LoadTemplateFromMap(benchmark::State& state)
{
    const QVariantMap saved = eanTemplate();
    for (auto _ : state)
        benchmark::DoNotOptimize(loadSavedBarcode(saved, factory()));
}

void ApplyAndCheck(benchmark::State& state)
{
    const QVariantMap saved = eanTemplate();
    const auto source = grid();
    const auto model = loadSavedBarcode(saved, factory());
    int row = 0;
    for (auto _ : state)
    {
        const DataRecord record = source->record(row++ % source->rowCount());
        model->applyData(record);
        model->set_textVariables(record.variables, true);
        benchmark::DoNotOptimize(checkNeedsFixing(*model, factory()));
    }
}

void RecordPicture(benchmark::State& state)
{
    const auto model = loadSavedBarcode(eanTemplate(), factory());
    for (auto _ : state)
    {
        const auto tree = Rendering::buildRenderTree(*model, factory());
        benchmark::DoNotOptimize(Rendering::recordPicture(*tree));
    }
}

/// Argument: 0 SVG, 1 PNG.
void Export(benchmark::State& state)
{
    const auto model = loadSavedBarcode(eanTemplate(), factory());
    const char* format = state.range(0) == 0 ? "svg" : "png";
    for (auto _ : state)
        benchmark::DoNotOptimize(Rendering::exportBarcode(*model, factory(), format));
}

/// The whole row as the separate-files loop renders it. Argument: 0 SVG, 1 PNG.
void WholeRow(benchmark::State& state)
{
    static const Model::SavedBarcode saved(eanTemplate());
    static const auto source = grid();
    const char* format = state.range(0) == 0 ? "svg" : "png";
    int row = state.thread_index() * 97;
    for (auto _ : state)
    {
        Batch::prepareRow(row++ % source->rowCount(), saved, *source, factory(), Batch::FixFailure::WithMessage,
                          [&](const std::shared_ptr<Model::Main>& model) {
                              benchmark::DoNotOptimize(Rendering::exportBarcode(*model, factory(), format));
                          });
    }
}

BENCHMARK(LoadTemplate)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadTemplateFromMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(ApplyAndCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(RecordPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(Export)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(WholeRow)->Arg(0)->Arg(1)->ThreadRange(1, 8)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The allocator as the program sets it up first thing.
    configureHeap();
    QGuiApplication app(argc, argv);
    // The fonts that come with the program, as it registers them at start-up (the barcodes' OCR-B digits).
    Rendering::registerEmbeddedFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
