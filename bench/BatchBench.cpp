// Batch throughput: 10,000 rows (EAN-13 from a CSV file, 40-character QR texts) exported one file per row to PNG and
// SVG by the batch loop, against zint's own batch mode ("zint --batch") on the same rows in the same run.
// Usage: tessara_batch_bench [rows [filter]]   (a timed command; run by hand, never by ctest). With a filter, only
// the workloads whose "label format" contains it run, and zint only when the filter does not end with "-".
// One core: "taskset -c 0 tessara_batch_bench 1000" pins both sides (Tessara's worker threads then share that core).
// zint draws at the pixel size Tessara writes: its scale is chosen from a probe file of the first row so that its PNG
// has Tessara's width (to zint's half-scale steps), and for linear symbols its bar height so that it also has
// Tessara's height; both sides' sizes are printed from the files they wrote.
#include "batch/BatchLoops.h"
#include "batch/BatchSourceGrid.h"
#include "batch/FileNaming.h"
#include "common/ColorConverter.h"
#include "model/Main.h"
#include "platform/Platform.h"
#include "rendering/EmbeddedFonts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace
{

struct Workload
{
    const char* label;
    const char* symbology;
    const char* zintType;
    bool linear;
    QString (*data)(int);
};

// How zint is asked to draw: its scale, and for linear symbols the bar height in modules (0: zint's default).
struct ZintSize
{
    double scale = 2.0;
    double height = 0.0;
};

QStringList zintSizeArguments(const ZintSize& size)
{
    QStringList arguments{QStringLiteral("--scale=%1").arg(size.scale)};
    if (size.height > 0)
        arguments << QStringLiteral("--height=%1").arg(size.height);
    return arguments;
}

// The first file of a folder in name order.
QString firstFile(const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    return names.isEmpty() ? QString() : folder + "/" + names.first();
}

// The size a file shows: a PNG's pixels, an SVG's width and height attributes as written.
QString sizeText(const QString& path)
{
    if (path.endsWith(QLatin1String(".png")))
    {
        const QSize size = QImageReader(path).size();
        return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    const QString head = QString::fromUtf8(file.read(4096));
    const auto svg = QRegularExpression(QStringLiteral("<svg[^>]*>")).match(head).captured();
    const auto width = QRegularExpression(QStringLiteral("\\bwidth=\"([^\"]*)\"")).match(svg).captured(1);
    const auto height = QRegularExpression(QStringLiteral("\\bheight=\"([^\"]*)\"")).match(svg).captured(1);
    return width + "x" + height;
}

QString eanData(int row)
{
    return QStringLiteral("%1").arg(400638100000LL + 7919LL * row, 12, 10, QLatin1Char('0'));
}

QString qrData(int row)
{
    return QStringLiteral("https://example.com/item/%1/abcdef").arg(row, 8, 10, QLatin1Char('0'));
}

// Both sides read the rows from a file: a CSV with a header for Tessara, one row per line for zint.
void writeInputs(const QString& dir, const Workload& w, int rows)
{
    QFile csv(dir + "/rows.csv");
    QFile lines(dir + "/rows.txt");
    if (!csv.open(QIODevice::WriteOnly) || !lines.open(QIODevice::WriteOnly))
        qFatal("cannot write the input files");
    csv.write("data\n");
    for (int i = 0; i < rows; ++i)
    {
        const QByteArray row = w.data(i).toUtf8() + "\n";
        csv.write(row);
        lines.write(row);
    }
}

double tessaraSeconds(const QString& dir, const Workload& w, const QString& format, const GeneratorsFactoryPtr& factory)
{
    auto model = std::make_shared<Model::Main>(QString::fromLatin1(w.symbology));
    initFromGenerator(*model, factory);
    const QVariantMap templateMap = model->save();
    const QString out = dir + "/tessara-" + format;
    // Each side starts with nothing of the other's left to write back.
    ::sync();
    QElapsedTimer timer;
    timer.start();
    const auto grid = Batch::makeGrid(Batch::readGridFile(dir + "/rows.csv"));
    Batch::makeFileNamesFromCounter(grid, out + "/." + format, 1, false);
    int errors = 0;
    Batch::exportToSeparateFiles(templateMap, grid, true, factory,
                                 [&](const QStringList&, double, int errorCount, const QString&) {
                                     errors = errorCount;
                                     return true;
                                 });
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (errors != 0)
        std::printf("  (%d rows in error)\n", errors);
    return seconds;
}

bool runZint(const QString& dir, const Workload& w, const ZintSize& size, const QString& outPattern)
{
    QProcess zint;
    zint.start("zint", QStringList{"--batch", "-b", w.zintType} + zintSizeArguments(size) +
                           QStringList{"-i", dir + "/rows.txt", "-o", outPattern});
    if (zint.waitForFinished(-1) && zint.exitStatus() == QProcess::NormalExit && zint.exitCode() == 0)
        return true;
    std::printf("  zint failed: %s\n", zint.readAllStandardError().left(200).constData());
    return false;
}

// The size of Tessara's PNG of the workload's first row, written from a one-row file (not timed).
QSize tessaraPngSize(const Workload& w, const GeneratorsFactoryPtr& factory)
{
    QTemporaryDir probe;
    writeInputs(probe.path(), w, 1);
    tessaraSeconds(probe.path(), w, QStringLiteral("png"), factory);
    return QImageReader(firstFile(probe.path() + "/tessara-png")).size();
}

// zint's raster draws 2 pixels per module at scale 1, in steps of half a scale; its bar height adds pixels on top of
// the fixed text band. The scale that matches the target width, and for linear symbols the height that matches the
// target height, from one probe file drawn at scale 1 with a known bar height.
ZintSize zintSizeFor(const Workload& w, const QSize& target)
{
    constexpr double PROBE_HEIGHT = 50.0;
    QTemporaryDir probe;
    writeInputs(probe.path(), w, 1);
    ZintSize unit{1.0, w.linear ? PROBE_HEIGHT : 0.0};
    if (!runZint(probe.path(), w, unit, probe.path() + "/~.png"))
        return {};
    const QSize atUnit = QImageReader(firstFile(probe.path())).size();
    if (atUnit.isEmpty() || target.isEmpty())
        return {};
    ZintSize size;
    size.scale = std::max(0.5, std::round(2.0 * target.width() / atUnit.width()) / 2.0);
    if (w.linear)
        size.height =
            std::max(1.0, PROBE_HEIGHT + (target.height() - atUnit.height() * size.scale) / (2.0 * size.scale));
    return size;
}

double zintSeconds(const QString& dir, const Workload& w, const QString& format, const ZintSize& size)
{
    const QString out = dir + "/zint-" + format;
    QDir().mkpath(out);
    ::sync();
    QElapsedTimer timer;
    timer.start();
    runZint(dir, w, size, out + "/~~~~~." + format);
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    // The allocator as the program sets it up first thing.
    configureHeap();
    QGuiApplication app(argc, argv);
    // As the program does at start-up, before any thread asks for them: the colour converter and the fonts that
    // come with the program (the barcodes' OCR-B digits).
    ColorConverter::instance();
    Rendering::registerEmbeddedFonts();
    const int rows = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 10000;
    QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const bool runZint = !filter.endsWith(QLatin1Char('-'));
    if (!runZint)
        filter.chop(1);
    const auto factory = std::make_shared<BarcodesLib::GeneratorsFactory>();
    const Workload workloads[] = {
        {"EAN-13", "ean-13", "EANX", true, eanData},
        {"QR Code (40 characters)", "qr-code", "QRCODE", false, qrData},
    };
    std::printf("%d rows, one file per row\n", rows);
    std::printf("%-24s %-6s %12s %12s %8s  %s\n", "workload", "format", "tessara/s", "zint/s", "ratio",
                "sizes written (tessara, zint; zint options)");
    for (const Workload& w : workloads)
    {
        ZintSize zintSize;
        bool sized = false;
        for (const QString format : {"png", "svg"})
        {
            if (!QStringLiteral("%1 %2").arg(QLatin1String(w.label), format).contains(filter))
                continue;
            if (runZint && !sized)
            {
                zintSize = zintSizeFor(w, tessaraPngSize(w, factory));
                sized = true;
            }
            QTemporaryDir dir;
            writeInputs(dir.path(), w, rows);
            const double zint = runZint ? zintSeconds(dir.path(), w, format, zintSize) : 0.0;
            const double tessara = tessaraSeconds(dir.path(), w, format, factory);
            const QString sizes = runZint ? QStringLiteral("%1, %2; %3")
                                                .arg(sizeText(firstFile(dir.path() + "/tessara-" + format)),
                                                     sizeText(firstFile(dir.path() + "/zint-" + format)),
                                                     zintSizeArguments(zintSize).join(QLatin1Char(' ')))
                                          : QString();
            std::printf("%-24s %-6s %12.0f %12.0f %8.2f  %s\n", w.label, qPrintable(format), rows / tessara,
                        rows / zint, zint / tessara, qPrintable(sizes));
            std::fflush(stdout);
        }
    }
    std::printf("ratio = Tessara's rows per second / zint's rows per second\n");
    return 0;
}
