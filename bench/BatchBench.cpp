// Batch throughput: 10,000 rows (EAN-13 from a CSV file, 40-character QR texts) exported one file per row to PNG and
// SVG by the batch loop, against zint's own batch mode ("zint --batch") on the same rows in the same run.
// Usage: tessara_batch_bench [rows [filter]]   (a timed command; run by hand, never by ctest). With a filter, only
// the workloads whose "label format" contains it run, and zint only when the filter does not end with "-".
// One core: "taskset -c 0 tessara_batch_bench 1000" pins both sides (Tessara's worker threads then share that core).
#include "batch/BatchLoops.h"
#include "batch/BatchSourceGrid.h"
#include "batch/FileNaming.h"
#include "model/Main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

namespace
{

struct Workload
{
    const char* label;
    const char* symbology;
    const char* zintType;
    QString (*data)(int);
};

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

// zint's pixels per module are twice its scale: --scale 2 gives the 4 pixels per module of a 0.33 mm module at
// 300 dpi, the size of Tessara's PNG.
double zintSeconds(const QString& dir, const Workload& w, const QString& format)
{
    const QString out = dir + "/zint-" + format;
    QDir().mkpath(out);
    ::sync();
    QElapsedTimer timer;
    timer.start();
    QProcess zint;
    zint.start("zint",
               {"--batch", "-b", w.zintType, "--scale=2", "-i", dir + "/rows.txt", "-o", out + "/~~~~~." + format});
    if (!zint.waitForFinished(-1) || zint.exitCode() != 0)
        std::printf("  zint failed: %s\n", zint.readAllStandardError().left(200).constData());
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 10000;
    QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const bool runZint = !filter.endsWith(QLatin1Char('-'));
    if (!runZint)
        filter.chop(1);
    const auto factory = std::make_shared<BarcodesLib::GeneratorsFactory>();
    const Workload workloads[] = {
        {"EAN-13", "ean-13", "EANX", eanData},
        {"QR Code (40 characters)", "qr-code", "QRCODE", qrData},
    };
    std::printf("%d rows, one file per row\n", rows);
    std::printf("%-24s %-6s %12s %12s %8s\n", "workload", "format", "tessara/s", "zint/s", "ratio");
    for (const Workload& w : workloads)
    {
        for (const QString format : {"png", "svg"})
        {
            if (!QStringLiteral("%1 %2").arg(QLatin1String(w.label), format).contains(filter))
                continue;
            QTemporaryDir dir;
            writeInputs(dir.path(), w, rows);
            const double zint = runZint ? zintSeconds(dir.path(), w, format) : 0.0;
            const double tessara = tessaraSeconds(dir.path(), w, format, factory);
            std::printf("%-24s %-6s %12.0f %12.0f %8.2f\n", w.label, qPrintable(format), rows / tessara, rows / zint,
                        zint / tessara);
            std::fflush(stdout);
        }
    }
    std::printf("ratio = Tessara's rows per second / zint's rows per second\n");
    return 0;
}
