#include "reading/PictureReader.h"

#include "reading/ImageLimit.h"
#include "tests/reading/ReaderLimits.h"
#include "tests/support/CraftedImages.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/OpenedFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <cerrno>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Testing;

namespace
{

// The crafted picture of that name.
HostilePicture hostilePicture(const QString& folder, const char* name)
{
    for (const HostilePicture& picture : hostilePictures(folder))
    {
        if (qstrcmp(picture.name, name) == 0)
            return picture;
    }
    ADD_FAILURE() << "no crafted picture " << name;
    return HostilePicture{name, "", QByteArray(), QString(), {}, QSize()};
}

PictureReaderLimits limitsOf(qint64 baseBytes, int bytesPerPixel, int cpuSeconds, int wallSeconds)
{
    PictureReaderLimits limits;
    limits.baseBytes = baseBytes;
    limits.bytesPerPixel = bytesPerPixel;
    limits.cpuSeconds = cpuSeconds;
    limits.wallSeconds = wallSeconds;
    return limits;
}

constexpr qint64 MB = qint64(1) << 20;

// Reading as the import popup does: one search, and the picture searched handed back.
PictureReadOptions imageWanted()
{
    PictureReadOptions options;
    options.search = PictureSearch::Once;
    options.wantImage = true;
    return options;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Listens where a taken-over decoder reaches for: a UNIX socket by its path and by an abstract name, TCP and UDP on
// 127.0.0.1. Each listener is named after the try that reaches for it.
class Listeners
{
public:
    Listeners()
    {
        const QByteArray path = QFile::encodeName(m_folder.filePath("listener"));
        const QByteArray abstract = "tessara-test-" + QUuid::createUuid().toByteArray(QUuid::Id128);
        m_environment = {{"TAKEN_OVER_UNIX_PATH", path}, {"TAKEN_OVER_UNIX_ABSTRACT", abstract}};
        listenUnix("UNIX socket by path", path, false);
        listenUnix("UNIX socket by abstract name", abstract, true);
        m_environment.append({"TAKEN_OVER_TCP_PORT", QByteArray::number(listenLoopback("TCP", SOCK_STREAM))});
        m_environment.append({"TAKEN_OVER_UDP_PORT", QByteArray::number(listenLoopback("UDP", SOCK_DGRAM))});
    }
    ~Listeners()
    {
        for (const Listener& listener : m_listeners)
            close(listener.handle);
    }

    /// The variables that name the listeners to the stand-in.
    QVector<QPair<QByteArray, QByteArray>> environment() const { return m_environment; }

    /// The tries whose listener got a connection or a datagram.
    QStringList reached() const
    {
        QStringList reached;
        for (const Listener& listener : m_listeners)
        {
            char byte = 0;
            const bool got = listener.stream ? accept4(listener.handle, nullptr, nullptr, SOCK_NONBLOCK) >= 0
                                             : recv(listener.handle, &byte, 1, MSG_DONTWAIT) >= 0;
            if (got)
                reached.append(listener.name);
        }
        return reached;
    }

private:
    struct Listener
    {
        QString name;
        int handle;
        bool stream;
    };

    void listenUnix(const char* name, const QByteArray& address, bool abstract)
    {
        const int handle = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un bound = {};
        bound.sun_family = AF_UNIX;
        memcpy(bound.sun_path + (abstract ? 1 : 0), address.constData(), size_t(address.size()));
        const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + address.size() + (abstract ? 1 : 0));
        EXPECT_EQ(bind(handle, reinterpret_cast<const sockaddr*>(&bound), length), 0) << name;
        EXPECT_EQ(listen(handle, 8), 0) << name;
        m_listeners.append({name, handle, true});
    }

    // Returns the port the kernel chose.
    int listenLoopback(const char* name, int type)
    {
        const int handle = socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in bound = {};
        bound.sin_family = AF_INET;
        bound.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof bound;
        EXPECT_EQ(bind(handle, reinterpret_cast<const sockaddr*>(&bound), length), 0) << name;
        if (type == SOCK_STREAM)
        {
            EXPECT_EQ(listen(handle, 8), 0) << name;
        }
        EXPECT_EQ(getsockname(handle, reinterpret_cast<sockaddr*>(&bound), &length), 0) << name;
        m_listeners.append({name, handle, type == SOCK_STREAM});
        return ntohs(bound.sin_port);
    }

    QTemporaryDir m_folder;
    QVector<Listener> m_listeners;
    QVector<QPair<QByteArray, QByteArray>> m_environment;
};

// Starts the reader as the program does, with the stand-in for a taken-over decoder preloaded, and gives it the
// picture; returns how each try went, by its name: "ok" or the number of the error.
QMap<QString, QString> takeOverReader(const QString& picture, const PictureReaderLimits& limits,
                                      const Listeners& listeners, const QString& file)
{
    // The request of the parse mode: one search, and no pixels back.
    PictureReaderRequest request;
    request.search = true;
    request.wantImage = false;
    const QByteArrayList command = pictureReaderCommand(limits, request);
    QProcessEnvironment environment;
    for (const QByteArray& variable : pictureReaderEnvironment())
    {
        const int equals = variable.indexOf('=');
        environment.insert(QString::fromLocal8Bit(variable.left(equals)),
                           QString::fromLocal8Bit(variable.mid(equals + 1)));
    }
    environment.insert("LD_PRELOAD", TAKEN_OVER_DECODER);
    environment.insert("TAKEN_OVER_FILE", file);
    environment.insert("TAKEN_OVER_TARGET", QString::number(getpid()));
    for (const auto& [name, value] : listeners.environment())
        environment.insert(QString::fromLatin1(name), QString::fromLocal8Bit(value));
    QProcess reader;
    reader.setProcessEnvironment(environment);
    reader.setStandardInputFile(picture);
    reader.setStandardOutputFile(QProcess::nullDevice());
    QStringList arguments;
    for (const QByteArray& argument : command.mid(1))
        arguments.append(QString::fromLocal8Bit(argument));
    reader.start(QFile::decodeName(command.front()), arguments);
    EXPECT_TRUE(reader.waitForFinished(120000));
    // The picture is read all the same.
    EXPECT_EQ(reader.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(reader.exitCode(), 0);
    QMap<QString, QString> tries;
    for (const QByteArray& line : reader.readAllStandardError().split('\n'))
    {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 2)
            tries.insert(QString::fromUtf8(fields[0]), QString::fromUtf8(fields[1]));
    }
    return tries;
}

} // namespace

TEST(PictureReader, EachLimitEndsTheChildWithItsOwnLine)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const PictureReaderLimits program;
    // 8000 x 8000 pixels take 256 MB once decoded: more than 128 MiB and a byte a pixel (189 MiB).
    const QByteArray large = blackPng(8000, 8000);
    // A JPEG whose 5,000 empty scans keep its decoder busy for half a minute.
    const QByteArray busy = hostilePicture(folder.path(), "JPEG: progressive with 5,000 empty scans").bytes;
    // 80,000 nested uses overflow the document reader's stack.
    const QByteArray deep = hostilePicture(folder.path(), "SVG: a chain of 80,000 use elements").bytes;
    struct Case
    {
        const char* name;
        QByteArray bytes;
        PictureReaderLimits limits;
        QString refusal;
    };
    const Case cases[] = {
        {"memory", large, limitsOf(128 * MB, 1, 10, 60), "The picture needs more memory than 189 MB to read"},
        {"CPU time", busy, limitsOf(program.baseBytes, 6, 1, 60), "The picture took longer than 1 s to read"},
        {"wall clock", busy, limitsOf(program.baseBytes, 6, 60, 2), "The picture took longer than 2 s to read"},
        {"a crashing decoder", deep, program, "The picture's decoder failed"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        const ReaderLimits limits(c.limits);
        const int children = lastPictureReaderRun().count;
        const PictureSearchResult result = searchPictureData(c.bytes, QString(), imageWanted());
        const BoundedImage& read = result.read;
        EXPECT_EQ(read.refusal, c.refusal) << read.refusal.toStdString();
        EXPECT_TRUE(read.image.isNull());
        EXPECT_FALSE(result.decoded);
        const PictureReaderRun run = lastPictureReaderRun();
        EXPECT_EQ(run.count, children + 1);
        EXPECT_TRUE(run.filesLocked);
        EXPECT_TRUE(run.filtered);
        EXPECT_GT(run.memoryLimit, 0);
        // A child that was ended, or crashed, tells no peak; the kernel held it to the limit all the same.
        EXPECT_LT(run.peakBytes, run.memoryLimit);
    }
    // The same picture within the program's memory limits is read; its times are raised, as on a busy machine the
    // decoding and search of 64 megapixels may take longer than the program's.
    const ReaderLimits patient(limitsOf(program.baseBytes, program.bytesPerPixel, 120, 180));
    const PictureSearchResult result = searchPictureData(large, QString(), imageWanted());
    EXPECT_EQ(result.read.refusal, QString());
    EXPECT_TRUE(result.decoded);
    EXPECT_EQ(result.read.image.size(), QSize(8000, 8000));
    EXPECT_EQ(lastPictureReaderRun().memoryLimit, program.baseBytes + 6 * 8000 * 8000);
}

TEST(PictureReader, TheMemoryLimitFollowsTheDeclaredSizeUpToItsCap)
{
    const PictureReaderLimits limits;
    EXPECT_EQ(pictureMemoryLimit(limits, 0), 300 * MB);
    EXPECT_EQ(pictureMemoryLimit(limits, 1000 * 1000), 300 * MB + 6'000'000);
    EXPECT_EQ(pictureMemoryLimit(limits, 200'000'000), 300 * MB + 1'200'000'000);
    EXPECT_EQ(pictureMemoryLimit(limits, 300'000'000), 1536 * MB);
    EXPECT_EQ(pictureMemoryLimit(limits, qint64(1) << 62), 1536 * MB);
}

TEST(PictureReader, ADocumentThatNamesAFifoEndsWithoutOpeningIt)
{
    // The document's image names a FIFO that nobody writes to: opened, it would block the reader until its time ran
    // out. The reader may open no file, so the document reads at once, without the picture it names.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const HostilePicture picture = hostilePicture(folder.path(), "SVG: an image that names a FIFO nobody writes to");
    const QString path = QDir(folder.path()).filePath(picture.fileName);
    ASSERT_TRUE(writeHostilePicture(picture, path));
    OpenedFiles watch(namedPaths(picture));
    ASSERT_EQ(watch.unwatched(), QStringList());
    const ReaderLimits limits(limitsOf(300 * MB, 6, 10, 60));
    const PictureSearchResult read = searchPictureFile(path, imageWanted());
    EXPECT_EQ(read.read.refusal, QString());
    EXPECT_EQ(watch.opened(), QStringList());
    EXPECT_TRUE(lastPictureReaderRun().filesLocked);
}

TEST(PictureReader, AFileIsReadWithoutWaitingOnAFifoThatNobodyWritesTo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString fifo = folder.filePath("silent");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const ReaderLimits limits(limitsOf(300 * MB, 6, 10, 1));
    EXPECT_EQ(searchPictureFile(fifo, imageWanted()).read.refusal, "The picture took longer than 1 s to read");
}

TEST(PictureReader, ADecoderTakenOverCanOnlyDecodeAndAnswer)
{
    // A decoder that a picture took over runs the stand-in, after the reader confined itself, as libpng or libjpeg
    // first gets the bytes; in a document, as the embedded PNG is decoded. Seccomp refuses every try (an open with
    // EACCES, as Landlock does, clone3 with ENOSYS, so that the C library falls back to clone, anything else with
    // EPERM) and lets a thread start. Each of the two holds alone where the kernel offers only one: seccomp with
    // Landlock's network rights and scopes left out of the ruleset; Landlock alone refuses what its rights and scopes
    // cover.
    struct Try
    {
        const char* name;
        int refusal; // by seccomp; 0 where the try succeeds
        bool byLandlockAlone;
    };
    const Try tries[] = {
        {"open a file", EACCES, true},
        {"run a program", EPERM, true},
        {"UNIX socket by path", EPERM, false},
        {"UNIX socket by abstract name", EPERM, true},
        {"TCP", EPERM, true},
        {"UDP", EPERM, false},
        {"signal to another process", EPERM, true},
        {"signal through the x32 ABI", EPERM, false},
        {"fork", EPERM, false},
        {"clone without CLONE_THREAD", EPERM, false},
        {"clone3", ENOSYS, false},
        {"ptrace", EPERM, true},
        {"io_uring_setup", EPERM, false},
        {"raise the memory limit", EPERM, true},
        {"raise the memory limit within its hard limit", EINVAL, true},
        {"a thread", 0, true},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString secret = folder.filePath("secret");
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("secret") == 6);
    file.close();
    QImage square(32, 32, QImage::Format_RGB32);
    square.fill(Qt::black);
    const QByteArray png = encoded(square, "png");
    const QByteArray document =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "width=\"32\" height=\"32\"><image width=\"32\" height=\"32\" "
        "xlink:href=\"data:image/png;base64," +
        png.toBase64() + "\"/></svg>";
    const std::pair<const char*, QByteArray> pictures[] = {
        {"png", png}, {"jpg", encoded(square, "jpeg")}, {"svg", document}};
    const std::pair<const char*, LeftOutConfinement> confinements[] = {
        {"seccomp and Landlock", LeftOutConfinement::Nothing},
        {"seccomp alone", LeftOutConfinement::LandlockNetAndScopes},
        {"Landlock alone", LeftOutConfinement::SeccompFilter},
    };
    for (const auto& [confinement, leftOut] : confinements)
    {
        SCOPED_TRACE(confinement);
        for (const auto& [format, bytes] : pictures)
        {
            SCOPED_TRACE(format);
            const QString picture = folder.filePath(QStringLiteral("picture.") + format);
            QFile out(picture);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
            out.close();
            PictureReaderLimits limits;
            limits.leftOut = leftOut;
            const Listeners listeners;
            const QMap<QString, QString> outcomes = takeOverReader(picture, limits, listeners, secret);
            QStringList uncovered;
            for (const Try& t : tries)
            {
                SCOPED_TRACE(t.name);
                ASSERT_TRUE(outcomes.contains(t.name)) << "the stand-in did not run";
                // A document's embedded picture is decoded as its own reader parses it, before the document's size,
                // and so its limit for good, is known: until then its limit may rise within the cap.
                if (qstrcmp(format, "svg") == 0 && qstrcmp(t.name, "raise the memory limit within its hard limit") == 0)
                    continue;
                const QString outcome = outcomes.value(t.name);
                if (t.refusal == 0)
                    EXPECT_EQ(outcome, "ok");
                else if (leftOut != LeftOutConfinement::SeccompFilter)
                    EXPECT_EQ(outcome, QString::number(t.refusal));
                else if (t.byLandlockAlone)
                    EXPECT_NE(outcome, "ok");
                else
                    uncovered.append(t.name);
            }
            for (const QString& reached : listeners.reached())
                EXPECT_TRUE(uncovered.contains(reached)) << reached.toStdString() << " was reached";
        }
    }
}
