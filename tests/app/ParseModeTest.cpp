// The parse mode, run through the built program: exported barcodes read back, and each refusal.
#include "ProgramRun.h"
#include "reading/PictureFormats.h"
#include "reading/PictureReader.h"
#include "tests/support/CraftedImages.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/OpenedFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

// Runs a command and prints, after its output, the most memory that any process it started held.
const QString MEASURE = "import resource, subprocess, sys\n"
                        "code = subprocess.call(sys.argv[1:])\n"
                        "print('peak-kb:', resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n"
                        "sys.exit(code)\n";

// The peak that MEASURE printed, in bytes; -1 when it printed none.
qint64 measuredPeak(const ProgramResult& result)
{
    const QRegularExpressionMatch peak = QRegularExpression("peak-kb: (\\d+)").match(result.out);
    return peak.hasMatch() ? peak.captured(1).toLongLong() * 1024 : -1;
}

QString exportBarcode(const ProgramScratch& scratch, const QString& symbology, const QString& data, const QString& name)
{
    const QString output = scratch.path("images/" + name);
    const ProgramResult result = scratch.run({"--symbology=" + symbology, "--data=" + data, "--output=" + output});
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
    return output;
}

// A picture reader started by `parent` that has confined itself (it may gain no privileges), or 0.
qint64 confinedReader(qint64 parent)
{
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    {
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 2 || fields[1].toLongLong() != parent)
            continue;
        if (QFileInfo("/proc/" + entry + "/exe").symLinkTarget().section('/', -1) != "tessara-picture-reader")
            continue;
        QFile status("/proc/" + entry + "/status");
        if (status.open(QIODevice::ReadOnly) && status.readAll().contains("NoNewPrivs:\t1"))
            return entry.toLongLong();
    }
    return 0;
}

} // namespace

TEST(ParseMode, PrintsTypeAndTextOfEachBarcodeFound)
{
    ProgramScratch scratch;
    struct Case
    {
        const char* name;
        QString symbology;
        QString data;
        QString file;
        QString printed; // type labels of the reader's format table
    };
    const Case cases[] = {
        {"QR Code", "qr-code", "Hello", "hello.png", "QR CODE:Hello\n"},
        {"UTF-8 text printed as UTF-8", "qr-code", "Grüße", "gruss.png", "QR CODE:Grüße\n"},
        {"Code 128", "code-128", "ABC-123", "code128.png", "CODE-128:ABC-123\n"},
        {"Data Matrix from a TIFF", "datamatrix", "Matrix 42", "matrix.tiff", "DATA MATRIX:Matrix 42\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString image = exportBarcode(scratch, c.symbology, c.data, c.file);
        const ProgramResult result = scratch.run({"--parse", image});
        EXPECT_EQ(result.exitCode, 0);
        // Only warnings and errors are logged in this mode, so the results are all that reaches standard output.
        EXPECT_EQ(result.out, c.printed);
    }
}

TEST(ParseMode, RefusesAndExitsWithOne)
{
    ProgramScratch scratch;
    const QString image = exportBarcode(scratch, "qr-code", "Hello", "hello.png");
    QImage blank(400, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    const QString blankPath = scratch.path("images/blank.png");
    ASSERT_TRUE(blank.save(blankPath));
    const QString text = scratch.path("images/note.png");
    QFile note(text);
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("not an image");
    note.close();

    struct Case
    {
        const char* name;
        QStringList arguments;
        QString error; // empty: nothing at all is printed
    };
    const Case cases[] = {
        {"no image", {"--parse"}, "NO IMAGE PROVIDED"},
        {"the image as the option's value", {"--parse=" + image}, "NO IMAGE PROVIDED"},
        {"two images", {"--parse", image, image}, "JUST ONE IMAGE FILE IS NEEDED"},
        {"missing file", {"--parse", scratch.path("images/none.png")}, "UNABLE TO LOAD IMAGE"},
        {"not an image", {"--parse", text}, "UNABLE TO LOAD IMAGE"},
        {"no barcode in the image", {"--parse", blankPath}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ProgramResult result = scratch.run(c.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_FALSE(result.crashed);
        // With no error expected, nothing at all is printed.
        const QString expected = c.error.isEmpty() ? QString() : QStringLiteral("[error] %1\n").arg(c.error);
        if (expected.isEmpty())
        {
            EXPECT_EQ(result.out, QString());
        }
        else
        {
            EXPECT_TRUE(result.out.contains(expected)) << result.out.toStdString();
        }
    }
}

TEST(ParseMode, HostilePicturesAreRefusedWithinAGigabyteFromAFileAndFromAPipe)
{
    ProgramScratch scratch;
    // About 100 KB of PNG that holds 30000 x 30000 pixels: 3.6 GB once decoded as 32-bit pixels.
    QImage bomb(30000, 30000, QImage::Format_Mono);
    bomb.fill(0);
    const QString bombPath = scratch.path("bomb.png");
    ASSERT_TRUE(bomb.save(bombPath));
    bomb = QImage();
    const QString tooLarge = "The image is too large: 30000 x 30000 pixels";
    QVector<Testing::CraftedImage> cases = {{"PNG of 30000 x 30000", "png", QByteArray(), tooLarge}};
    // Every format read with a header that claims 16000 x 16000 pixels or more, and files that got past earlier
    // checks: GIF extensions, ICO, ICNS and MNG files that made their decoders take 1 GB or more, crash or never end.
    cases += Testing::oversizedImages() + Testing::hostileImages();
    // 1 GiB of address space for the whole program; small thread stacks and two malloc arenas keep its own threads
    // well inside it on machines with many processors. The wrapper reports the most memory the program held.
    QProcessEnvironment environment = scratch.environment();
    environment.insert("MALLOC_ARENA_MAX", "2");
    const QString limited = "ulimit -s 2048 && ulimit -v 1048576 && ";
    for (int i = 0; i < cases.size(); ++i)
    {
        const Testing::CraftedImage& c = cases.at(i);
        SCOPED_TRACE(c.name);
        QString path = bombPath;
        if (!c.bytes.isEmpty())
        {
            path = scratch.path(QStringLiteral("crafted%1.%2").arg(i).arg(c.suffix));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(c.bytes) == c.bytes.size());
        }
        struct Way
        {
            const char* name;
            QString script;
            QString refusal;
        };
        const Way ways[] = {
            {"path", limited + "exec \"$0\" --parse \"$1\"", c.refusal},
            {"pipe", limited + "cat \"$1\" | \"$0\" --parse /dev/stdin", c.refusal},
        };
        for (const Way& way : ways)
        {
            SCOPED_TRACE(way.name);
            const ProgramResult result = scratch.runCommand(
                {"python3", "-c", MEASURE, "bash", "-c", way.script, programPath(), path}, environment);
            EXPECT_FALSE(result.crashed);
            EXPECT_EQ(result.exitCode, 1);
            const QString expected = way.refusal.isEmpty() ? QStringLiteral("UNABLE TO LOAD IMAGE") : way.refusal;
            EXPECT_TRUE(result.out.contains("[error] " + expected + "\n")) << result.out.toStdString();
            const qint64 peak = measuredPeak(result);
            ASSERT_GE(peak, 0) << result.out.toStdString();
            EXPECT_LT(peak, qint64(300) << 20);
        }
    }
}

TEST(ParseMode, PicturesReadFromAPipe)
{
    ProgramScratch scratch;
    // The program's own exports through a pipe, as from a shell: only the bytes tell the format.
    const QString png = exportBarcode(scratch, "qr-code", "Piped", "piped.png");
    const QString svg = exportBarcode(scratch, "qr-code", "Piped SVG", "piped.svg");
    const struct
    {
        QString path;
        QString printed;
    } cases[] = {{png, "QR CODE:Piped\n"}, {svg, "QR CODE:Piped SVG\n"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path.toStdString());
        const ProgramResult result =
            scratch.runCommand({"bash", "-c", "cat \"$1\" | \"$0\" --parse /dev/stdin", programPath(), c.path},
                               scratch.environment());
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, c.printed);
    }
}

TEST(ParseMode, PicturesThatCrashHangOrFillTheirDecoderEndInOneLineWithinTheReadersLimits)
{
    // Each picture is read by path and through a pipe, from the folder that its documents name files in. Whatever
    // its decoder does, the program ends with 0 or 1 and at most one line (none: no barcode found), within the time
    // the reader is given, no process of it holds more memory than the reader's limit for the picture's declared
    // size, and no file that a document names is opened.
    ProgramScratch scratch;
    const QString folder = scratch.path("pictures");
    ASSERT_TRUE(QDir().mkpath(folder));
    const PictureReaderLimits limits = pictureReaderLimits();
    for (const Testing::HostilePicture& picture : Testing::hostilePictures(folder))
    {
        SCOPED_TRACE(picture.name);
        const QString path = QDir(folder).filePath(picture.fileName);
        ASSERT_TRUE(Testing::writeHostilePicture(picture, path));
        Testing::OpenedFiles watch(Testing::namedPaths(picture));
        const qint64 pixels = qint64(picture.declared.width()) * picture.declared.height();
        // The limit holds the decoder's own need beside the picture (WebP's).
        const PictureFormat* format = pictureFormat(picture.bytes.left(64));
        const qint64 memoryLimit = pictureMemoryLimit(limits, pixels, format ? format->decoderBytesPerPixel : 0);
        struct Way
        {
            const char* name;
            QString script;
        };
        const Way ways[] = {
            {"path", "cd \"$2\" && exec \"$0\" --parse \"$1\""},
            {"pipe", "cd \"$2\" && cat \"$1\" | \"$0\" --parse /dev/stdin"},
        };
        for (const Way& way : ways)
        {
            SCOPED_TRACE(way.name);
            QElapsedTimer timer;
            timer.start();
            const ProgramResult result = scratch.runCommand(
                {"python3", "-c", MEASURE, "bash", "-c", way.script, programPath(), path, folder},
                scratch.environment());
            const qint64 elapsed = timer.elapsed();
            EXPECT_FALSE(result.crashed);
            EXPECT_TRUE(result.exitCode == 0 || result.exitCode == 1) << result.exitCode;
            const qint64 peak = measuredPeak(result);
            QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
            lines.removeLast(); // the measured peak
            EXPECT_LE(lines.size(), 1) << result.out.toStdString();
            // Bounded by the reader's own wall clock; the margin is for the program's start and end on a busy machine.
            EXPECT_LT(elapsed, (limits.wallSeconds + 30) * 1000);
            EXPECT_GE(peak, 0);
            EXPECT_LT(peak, memoryLimit) << result.out.toStdString();
        }
        EXPECT_EQ(watch.opened(), QStringList());
    }
}

TEST(ParseMode, TheReaderEndsWithTheProgram)
{
    // A GIF whose frame lies far past its screen keeps its decoder busy for the reader's whole CPU time. The program
    // is killed while its reader decodes it; the kernel ends the reader with it.
    ProgramScratch scratch;
    const QString folder = scratch.path("pictures");
    ASSERT_TRUE(QDir().mkpath(folder));
    const char* const SLOW = "GIF: a 100 x 100 screen whose first frame is 65535 x 65535";
    QString path;
    for (const Testing::HostilePicture& picture : Testing::hostilePictures(folder))
    {
        if (qstrcmp(picture.name, SLOW) == 0)
        {
            path = QDir(folder).filePath(picture.fileName);
            ASSERT_TRUE(Testing::writeHostilePicture(picture, path));
        }
    }
    ASSERT_FALSE(path.isEmpty()) << "no crafted picture " << SLOW;
    QProcess program;
    program.setProcessEnvironment(scratch.environment());
    program.start(programPath(), {"--parse", path});
    ASSERT_TRUE(program.waitForStarted());
    // The reader is looked for until it has confined itself, or the program ended without one.
    qint64 reader = 0;
    QElapsedTimer waited;
    waited.start();
    while (reader == 0 && program.state() == QProcess::Running && waited.elapsed() < 120000)
    {
        reader = confinedReader(program.processId());
        if (reader == 0)
            QThread::msleep(10);
    }
    ASSERT_NE(reader, 0) << program.readAllStandardOutput().toStdString();
    const int handle = int(syscall(SYS_pidfd_open, pid_t(reader), 0));
    ASSERT_GE(handle, 0);
    ::kill(pid_t(program.processId()), SIGKILL);
    ASSERT_TRUE(program.waitForFinished());
    // The handle becomes readable when the reader has ended.
    pollfd ended = {handle, POLLIN, 0};
    const bool endedWithTheProgram = poll(&ended, 1, 1000) == 1;
    EXPECT_TRUE(endedWithTheProgram) << "the reader still runs 1 s after the program was killed";
    if (!endedWithTheProgram)
        syscall(SYS_pidfd_send_signal, handle, SIGKILL, nullptr, 0);
    close(handle);
}

TEST(ParseMode, AStopRequestEndsTheReaderAtOnceAndExitsWithOne)
{
    // A picture whose search takes minutes; each stop signal comes once the reader runs.
    ProgramScratch scratch;
    const QString tiles = scratch.path("tiles.png");
    QFile file(tiles);
    const QByteArray bytes = Testing::finderPatternTiles(2000, 16);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        SCOPED_TRACE(signal);
        QProcess program;
        program.setProcessEnvironment(scratch.environment());
        program.start(programPath(), {"--parse", tiles});
        ASSERT_TRUE(program.waitForStarted());
        // The reader, the program's child, is found in the program's list of children (its main thread reads).
        const QString children = QStringLiteral("/proc/%1/task/%1/children").arg(program.processId());
        QString reader;
        QElapsedTimer waiting;
        waiting.start();
        while (reader.isEmpty() && program.state() == QProcess::Running && waiting.elapsed() < 60'000)
        {
            QFile list(children);
            for (const QByteArray& pid : list.open(QIODevice::ReadOnly) ? list.readAll().split(' ') : QByteArrayList())
            {
                QFile name(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(pid.trimmed())));
                if (!pid.trimmed().isEmpty() && name.open(QIODevice::ReadOnly) && name.readAll().startsWith("tessara-pict"))
                    reader = QString::fromLatin1(pid.trimmed());
            }
            program.waitForFinished(10);
        }
        ASSERT_FALSE(reader.isEmpty());
        QElapsedTimer timer;
        timer.start();
        ASSERT_EQ(kill(pid_t(program.processId()), signal), 0);
        ASSERT_TRUE(program.waitForFinished(60'000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        // At once rather than at the end of the search (its CPU limit is 10 s); the margin is for a loaded machine.
        EXPECT_LT(timer.elapsed(), 8'000);
        // The program ended its reader and waited for it: nothing of it is left.
        EXPECT_FALSE(QFileInfo::exists("/proc/" + reader));
        EXPECT_FALSE(QString::fromUtf8(program.readAllStandardOutput()).contains("BARCODE"));
    }
}

TEST(ParseMode, APictureWithAlphaTakesNoMoreMemoryThanWithout)
{
    // 8000 x 8000 pixels, 256 MB once decoded as 32-bit pixels: the search's smooth scaling premultiplies a picture
    // with alpha into a second copy, unless the picture is premultiplied in place first.
    ProgramScratch scratch;
    const PictureReaderLimits limits = pictureReaderLimits();
    const qint64 bound = pictureMemoryLimit(limits, qint64(8000) * 8000);
    qint64 peaks[2] = {0, 0};
    for (const bool alpha : {false, true})
    {
        SCOPED_TRACE(alpha ? "RGBA" : "RGB");
        const QString path = scratch.path(alpha ? "rgba.png" : "rgb.png");
        QFile file(path);
        const QByteArray bytes = Testing::blackPng(8000, 8000, alpha);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        const ProgramResult result =
            scratch.runCommand({"python3", "-c", MEASURE, programPath(), "--parse", path}, scratch.environment());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_FALSE(result.out.contains("[error]")) << result.out.toStdString();
        peaks[alpha] = measuredPeak(result);
        ASSERT_GT(peaks[alpha], 0) << result.out.toStdString();
        EXPECT_LT(peaks[alpha], bound);
    }
    // A second copy would take 256 MB more.
    EXPECT_LT(peaks[1] - peaks[0], 64 << 20);
}
