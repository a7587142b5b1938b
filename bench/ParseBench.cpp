// The cost of "tessara --parse FILE" as a whole process: a QR Code picture in PNG and in SVG, written by the program
// itself, each read back RUNS times, against a run that names a missing file (start-up and shut-down with no picture
// read), so that the reader's own share can be told from the start-up's.
// Usage: tessara_parse_bench [PROGRAM [RUNS]]   (a timed command; run by hand, never by ctest). PROGRAM defaults to
// the program of this build (also when given as ""), RUNS to 30. The program runs with a scratch HOME and XDG folders
// and the offscreen platform, so that no settings or display of the machine take part.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <numeric>
#include <vector>

namespace
{

// The text of the QR Code read back: a URL as labels carry.
const QString DATA = QStringLiteral("https://example.com/tessara/parse-bench/0123456789");
const QString EXPECTED = QStringLiteral("QR CODE:") + DATA;

struct Workload
{
    const char* label;
    QString file;
    bool readable; // false for the baseline: the run must fail without reading anything
};

struct Summary
{
    double median = 0;
    double p10 = 0;
    double p90 = 0;
    double mean = 0;
};

// The environment of every run: folders of its own under the scratch folder, and no display.
QProcessEnvironment scratchEnvironment(const QString& scratch)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString home = scratch + "/home";
    // Qt wants the runtime folder to exist and to be its owner's alone.
    QDir().mkpath(scratch + "/runtime");
    QFile::setPermissions(scratch + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert("HOME", home);
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    environment.insert("XDG_DATA_HOME", home + "/.local/share");
    environment.insert("XDG_CACHE_HOME", home + "/.cache");
    environment.insert("XDG_STATE_HOME", home + "/.local/state");
    environment.insert("XDG_RUNTIME_DIR", scratch + "/runtime");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LANG", "C.UTF-8");
    environment.remove("LC_ALL");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    return environment;
}

struct RunResult
{
    bool finished = false;
    int exitCode = -1;
    QString output;
    double ms = 0;
};

// One run of the program, timed from the start of the process to its end.
RunResult run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    RunResult result;
    result.finished = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
    result.ms = timer.nsecsElapsed() / 1e6;
    if (!result.finished)
    {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return result;
}

bool isExpected(const Workload& w, const RunResult& r)
{
    if (!w.readable)
        return r.finished && r.exitCode != 0 && !r.output.contains(QLatin1String("QR CODE:"));
    return r.finished && r.exitCode == 0 && r.output == EXPECTED;
}

// The value at fraction q of the sorted values, interpolated between neighbours (the usual "type 7" quantile).
double quantile(const std::vector<double>& sorted, double q)
{
    const double at = q * double(sorted.size() - 1);
    const size_t below = size_t(std::floor(at));
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (at - double(below)) * (sorted[above] - sorted[below]);
}

Summary summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    Summary s;
    s.median = quantile(ms, 0.5);
    s.p10 = quantile(ms, 0.1);
    s.p90 = quantile(ms, 0.9);
    s.mean = std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
    return s;
}

bool writePicture(const QString& program, const QString& file, const QProcessEnvironment& environment)
{
    const RunResult r = run(
        program,
        {QStringLiteral("--symbology=qr-code"), QStringLiteral("--data=") + DATA, QStringLiteral("--output=") + file},
        environment);
    if (r.finished && r.exitCode == 0 && QFileInfo(file).size() > 0)
        return true;
    std::fprintf(stderr, "could not write %s with %s (exit code %d)\n", qPrintable(file), qPrintable(program),
                 r.exitCode);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // An empty PROGRAM also stands for this build's, so that RUNS can be given alone.
    const QString named = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString program = named.isEmpty() ? QStringLiteral(TESSARA_PROGRAM) : named;
    const int runs = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 30;
    QTemporaryDir scratch;
    if (!scratch.isValid())
    {
        std::fprintf(stderr, "no scratch folder\n");
        return 1;
    }
    const QProcessEnvironment environment = scratchEnvironment(scratch.path());
    const Workload workloads[] = {
        {"png", scratch.filePath("qr.png"), true},
        {"svg", scratch.filePath("qr.svg"), true},
        {"missing file", scratch.filePath("missing.png"), false},
    };
    // Writing the pictures also makes the program's first-run files in the scratch HOME, so that no timed run does.
    for (const Workload& w : workloads)
    {
        if (w.readable && !writePicture(program, w.file, environment))
            return 1;
    }
    for (const Workload& w : workloads)
    {
        const RunResult r = run(program, {QStringLiteral("--parse"), w.file}, environment);
        if (!isExpected(w, r))
        {
            std::fprintf(stderr, "%s: --parse gave exit code %d and '%s'\n", w.label, r.exitCode, qPrintable(r.output));
            return 1;
        }
    }
    // The workloads take turns, so that a change in the machine's load while the bench runs falls on all of them.
    std::vector<std::vector<double>> times(std::size(workloads));
    for (int i = 0; i < runs; ++i)
    {
        for (size_t k = 0; k < std::size(workloads); ++k)
        {
            const RunResult r = run(program, {QStringLiteral("--parse"), workloads[k].file}, environment);
            if (!isExpected(workloads[k], r))
            {
                std::fprintf(stderr, "%s: run %d gave exit code %d\n", workloads[k].label, i + 1, r.exitCode);
                return 1;
            }
            times[k].push_back(r.ms);
        }
    }
    std::printf("%s --parse, %d runs each, times in ms\n", qPrintable(program), runs);
    std::printf("%-14s %8s %8s %8s %8s\n", "picture", "median", "p10", "p90", "mean");
    for (size_t k = 0; k < std::size(workloads); ++k)
    {
        const Summary s = summarise(times[k]);
        std::printf("%-14s %8.1f %8.1f %8.1f %8.1f\n", workloads[k].label, s.median, s.p10, s.p90, s.mean);
    }
    return 0;
}
