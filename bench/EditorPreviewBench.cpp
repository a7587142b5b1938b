// The editor's preview of a 2,000-character QR Code and of an EAN-13: from one edit to the new preview on the page
// (check, sizes, snapshot, rendering on the editor's pool, hand-over), and the pool's rendering alone.
#include "app/BarcodeEditor.h"
#include "common/ColorConverter.h"
#include "common/FileUtils.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "model/SavedBarcode.h"
#include "model/elements/StringProperty.h"
#include "platform/Platform.h"
#include "rendering/EmbeddedFonts.h"
#include "rendering/Export.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

GeneratorsFactoryPtr factory()
{
    static const GeneratorsFactoryPtr shared = std::make_shared<BarcodesLib::GeneratorsFactory>();
    return shared;
}

// 2,000 characters of mixed text, so that the symbol needs byte mode and a large version.
QString longText()
{
    const QString words =
        QStringLiteral("Tessara preview benchmark, line %1: the quick brown fox jumps over 13 lazy dogs. ");
    QString text;
    for (int line = 0; text.size() < 2000; ++line)
        text += words.arg(line);
    return text.left(2000);
}

struct Subject
{
    const char* symbology;
    QString data;
};

Subject subject(int index)
{
    return index == 0 ? Subject{"qr-code", longText()} : Subject{"ean-13", QStringLiteral("590123412345")};
}

Model::Elements::StringProperty* dataElement(Model::Main& model)
{
    if (auto text = model.get_mainText())
        return text.get();
    return model.get_mainTextMultiline().get();
}

// An editor over a fresh saved barcode of the subject's symbology in a temporary folder.
class EditorFixture
{
public:
    explicit EditorFixture(const Subject& s)
    {
        Model::Main model(QString::fromLatin1(s.symbology));
        initFromGenerator(model, factory());
        dataElement(model)->set_text(s.data, true);
        m_path = m_dir.filePath(QStringLiteral("bench.json"));
        writeFile(m_path, mapToJson(model.save()));
        m_editor = std::make_unique<BarcodeEditor>(factory(), nullptr, m_path);
        m_editor->load();
        waitForPreview();
    }

    BarcodeEditor& editor() { return *m_editor; }

    // Runs the event loop until the editor announces its next preview.
    void waitForPreview()
    {
        QEventLoop loop;
        QObject::connect(m_editor.get(), &BarcodeEditor::previewChanged, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<BarcodeEditor> m_editor;
};

// The data with its last five characters replaced by a counter, as typing makes new data with every key.
QString variant(const QString& data, int counter)
{
    return data.left(data.size() - 5) + QStringLiteral("%1").arg(counter % 100000, 5, 10, QLatin1Char('0'));
}

/// Argument: 0 the QR Code, 1 the EAN-13. One edit of the data (new data each time, so that nothing kept from an
/// earlier encoding helps) until the new preview has reached the GUI thread. The CPU column is the GUI thread's
/// share: the check, the sizes and the snapshot.
void EditToPreview(benchmark::State& state)
{
    const Subject s = subject(static_cast<int>(state.range(0)));
    EditorFixture fixture(s);
    auto* text = dataElement(*fixture.editor().model());
    int counter = 0;
    for (auto _ : state)
    {
        text->set_text(variant(s.data, ++counter), false);
        fixture.waitForPreview();
    }
    state.SetLabel(s.symbology);
}

/// Argument as above. What the editor's pool does for one preview: the snapshot copy and the 2048-pixel rendering
/// at 1200 dpi.
void RenderPreview(benchmark::State& state)
{
    const Subject s = subject(static_cast<int>(state.range(0)));
    Model::Main model(QString::fromLatin1(s.symbology));
    initFromGenerator(model, factory());
    dataElement(model)->set_text(s.data, true);
    if (Rendering::renderPreview(model, 2048, factory()).isNull())
        state.SkipWithError("the preview is empty");
    // SAVE_PREVIEW=<path prefix> keeps the two previews, so that a reader can decode them (zbarimg).
    if (qEnvironmentVariableIsSet("SAVE_PREVIEW"))
        Rendering::renderPreview(model, 2048, factory())
            .save(qEnvironmentVariable("SAVE_PREVIEW") + s.symbology + ".png");
    for (auto _ : state)
    {
        const auto snapshot = loadSavedBarcode(model.save(), factory());
        snapshot->set_dpi(1200.0, true);
        benchmark::DoNotOptimize(Rendering::renderPreview(*snapshot, 2048, factory()));
    }
    state.SetLabel(s.symbology);
}

/// Argument as above. What runs on the GUI thread at every edit besides the hand-over: the check and the sizes of
/// new data.
void CheckAndMeasure(benchmark::State& state)
{
    const Subject s = subject(static_cast<int>(state.range(0)));
    Model::Main model(QString::fromLatin1(s.symbology));
    initFromGenerator(model, factory());
    int counter = 0;
    for (auto _ : state)
    {
        dataElement(model)->set_text(variant(s.data, ++counter), true);
        benchmark::DoNotOptimize(checkNeedsFixing(model, factory()));
        benchmark::DoNotOptimize(Rendering::barcodeSizes(model, factory()));
    }
    state.SetLabel(s.symbology);
}

} // namespace

BENCHMARK(EditToPreview)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RenderPreview)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckAndMeasure)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The allocator as the program sets it up first thing.
    configureHeap();
    QApplication app(argc, argv);
    ColorConverter::instance();
    Rendering::registerEmbeddedFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
