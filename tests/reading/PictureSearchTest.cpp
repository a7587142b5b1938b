#include "reading/PictureSearch.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "model/DataRecord.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "reading/Decoder.h"
#include "reading/PictureReader.h"
#include "rendering/Export.h"
#include "tests/reading/ReaderLimits.h"
#include "tests/support/CraftedImages.h"
#include "tests/support/Readers.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Testing;

namespace
{

constexpr qint64 MB = qint64(1) << 20;
// zint 2.11's symbology number of QR Code (zint.h: BARCODE_QRCODE).
constexpr int ZINT_QR = 58;

PictureReaderLimits timeLimits(int cpuSeconds, int wallSeconds)
{
    PictureReaderLimits limits;
    limits.cpuSeconds = cpuSeconds;
    limits.wallSeconds = wallSeconds;
    return limits;
}

QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes;
}

// A FIFO in the folder whose writer, a thread of its own, sends the bytes in pieces, one piece each `pause` until
// the bytes end (then it closes) or, with `repeat`, again and again until the object ends.
class FifoWriter
{
public:
    FifoWriter(const QString& path, QByteArray bytes, int piece, std::chrono::milliseconds pause, bool repeat)
        : m_path(path)
    {
        EXPECT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        m_thread = std::thread([this, bytes, piece, pause, repeat] {
            // A reader that gave up makes the next write fail rather than end the process.
            sigset_t pipeSignal;
            sigemptyset(&pipeSignal);
            sigaddset(&pipeSignal, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
            // Opened for writing without a reader, a FIFO blocks; the reading side opens it without blocking.
            const int handle = open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CLOEXEC);
            if (handle < 0)
                return;
            for (int at = 0; !m_stop && (repeat || at < bytes.size()); at = (at + piece) % bytes.size())
            {
                if (write(handle, bytes.constData() + at, size_t(qMin(piece, bytes.size() - at))) < 0)
                    break;
                std::this_thread::sleep_for(pause);
                if (!repeat && at + piece >= bytes.size())
                    break;
            }
            close(handle);
        });
    }
    ~FifoWriter()
    {
        m_stop = true;
        // A writer still blocked in open() is let go by a reader that opens and closes at once.
        const int handle = open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_thread.join();
        if (handle >= 0)
            close(handle);
    }

private:
    const QString m_path;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Whether this process has a child process that is the picture reader.
bool readerRunning()
{
    QFile children(QStringLiteral("/proc/self/task/%1/children").arg(gettid()));
    if (!children.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& pid : children.readAll().split(' '))
    {
        QFile name(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(pid.trimmed())));
        if (!pid.trimmed().isEmpty() && name.open(QIODevice::ReadOnly) && name.readAll().startsWith("tessara-pict"))
            return true;
    }
    return false;
}

class PictureSearchTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    QStringList found(const PictureSearchResult& result) const
    {
        QStringList texts;
        for (const Decoder::Result& barcode : Decoder(m_factory).map(result.symbols))
            texts.append(barcode.type + QLatin1Char(':') + barcode.text);
        return texts;
    }

    QString path(const QString& name) const { return m_folder.filePath(name); }

    std::shared_ptr<BarcodesLib::GeneratorsFactory> m_factory = std::make_shared<BarcodesLib::GeneratorsFactory>();
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(PictureSearchTest, ASearchThatTakesTooLongEndsAtTheReadersLimitsByPathAndThroughAPipe)
{
    // QR finder patterns every 16 pixels: QZXing's finder weighs every triple of candidates. The picture decodes at
    // once; only its search takes minutes.
    const QByteArray tiles = finderPatternTiles(2000, 16);
    ASSERT_LT(tiles.size(), 8000);
    struct Case
    {
        const char* name;
        PictureReaderLimits limits;
        QString refusal;
    };
    const Case cases[] = {
        {"CPU time", timeLimits(1, 60), "The picture took longer than 1 s to read"},
        {"wall clock", timeLimits(60, 2), "The picture took longer than 2 s to read"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ReaderLimits limits(c.limits);
        for (const PictureSearch search : {PictureSearch::Once, PictureSearch::Enlarging})
        {
            PictureReadOptions options;
            options.search = search;
            options.wantImage = search == PictureSearch::Enlarging;
            const PictureSearchResult fromData = searchPictureData(tiles, QString(), options);
            EXPECT_EQ(fromData.read.refusal, c.refusal);
            EXPECT_FALSE(fromData.decoded);
            EXPECT_TRUE(fromData.read.image.isNull());
            EXPECT_TRUE(fromData.symbols.isEmpty());
        }
        const QString file = path(QStringLiteral("tiles%1.png").arg(int(&c - cases)));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(tiles) == tiles.size());
        out.close();
        EXPECT_EQ(searchPictureFile(file, PictureReadOptions()).read.refusal, c.refusal);
        const QString fifo = path(QStringLiteral("pipe%1").arg(int(&c - cases)));
        const FifoWriter pipe(fifo, tiles, tiles.size(), std::chrono::milliseconds(0), false);
        EXPECT_EQ(searchPictureFile(fifo, PictureReadOptions()).read.refusal, c.refusal);
    }
}

TEST_F(PictureSearchTest, BarcodesAreStillFoundInEveryFormatInALargePhotoAndAfterDoubling)
{
    const QImage qr = zintImage(ZINT_QR, "Hello 42", 4);
    ASSERT_FALSE(qr.isNull());
    // A photo of 6000 x 4000 pixels, noisy as a camera's, with a small QR code in the middle.
    QImage photo(6000, 4000, QImage::Format_RGB32);
    QRandomGenerator noise(42);
    for (int y = 0; y < photo.height(); ++y)
    {
        QRgb* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
        {
            const int grey = 60 + x * 120 / photo.width() + int(noise.bounded(31));
            row[x] = qRgb(grey + 20, grey, grey - 20);
        }
    }
    QPainter(&photo).drawImage(QRect(2500, 1500, 1000, 1000), qr);
    // The program's own QR code of "Hello" shrunk to 45 pixels: QZXing finds it only at four times that size.
    const auto model = std::make_shared<Model::Main>(QStringLiteral("qr-code"));
    initFromGenerator(*model, m_factory);
    ASSERT_TRUE(model->applyData(DataRecord::fromString(QStringLiteral("Hello"))));
    const QImage small = QImage::fromData(Rendering::exportBarcode(*model, m_factory, QStringLiteral("png")))
                             .scaled(45, 45, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        PictureSearch search;
        QStringList found;
        QSize searched; // the last size searched, which comes back with the picture
    };
    const Case cases[] = {
        {"png", encoded(qr, "png"), PictureSearch::Once, {"QR CODE:Hello 42"}, qr.size()},
        {"jpeg", encoded(qr, "jpeg"), PictureSearch::Once, {"QR CODE:Hello 42"}, qr.size()},
        {"tiff", encoded(qr, "tiff"), PictureSearch::Once, {"QR CODE:Hello 42"}, qr.size()},
        {"bmp", encoded(qr, "bmp"), PictureSearch::Once, {"QR CODE:Hello 42"}, qr.size()},
        {"gif", gifOf(qr), PictureSearch::Once, {"QR CODE:Hello 42"}, qr.size()},
        {"webp", encoded(qr, "webp"), PictureSearch::Once, {"QR CODE:Hello 42"}, qr.size()},
        {"pbm", encoded(qr.convertToFormat(QImage::Format_Mono), "pbm"), PictureSearch::Once, {"QR CODE:Hello 42"},
         qr.size()},
        {"pgm", encoded(qr.convertToFormat(QImage::Format_Grayscale8), "pgm"), PictureSearch::Once,
         {"QR CODE:Hello 42"}, qr.size()},
        {"ppm", encoded(qr, "ppm"), PictureSearch::Once, {"QR CODE:Hello 42"}, qr.size()},
        {"svg",
         QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                        "width=\"%1\" height=\"%2\"><image width=\"%1\" height=\"%2\" "
                        "xlink:href=\"data:image/png;base64,%3\"/></svg>")
             .arg(qr.width())
             .arg(qr.height())
             .arg(QString::fromLatin1(encoded(qr, "png").toBase64()))
             .toUtf8(),
         PictureSearch::Once, {"QR CODE:Hello 42"}, qr.size()},
        {"photo as jpeg", encoded(photo, "jpeg", 90), PictureSearch::Once, {"QR CODE:Hello 42"}, photo.size()},
        {"photo with the importer's search", encoded(photo, "png"), PictureSearch::Enlarging, {"QR CODE:Hello 42"},
         photo.size()},
        {"small, searched once", encoded(small, "png"), PictureSearch::Once, {}, small.size()},
        {"small, enlarged", encoded(small, "png"), PictureSearch::Enlarging, {"QR CODE:Hello"}, small.size() * 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const bool wantImage : {false, true})
        {
            SCOPED_TRACE(wantImage ? "with the picture" : "without it");
            PictureReadOptions options;
            options.search = c.search;
            options.wantImage = wantImage;
            const PictureSearchResult result = searchPictureData(c.bytes, QString(), options);
            EXPECT_EQ(result.read.refusal, QString());
            EXPECT_TRUE(result.decoded);
            EXPECT_FALSE(result.cancelled);
            EXPECT_EQ(found(result), c.found);
            EXPECT_EQ(result.read.size, c.searched);
            EXPECT_EQ(result.read.image.size(), wantImage ? c.searched : QSize(0, 0));
        }
    }
    // Bytes of no picture are searched by nobody.
    const PictureSearchResult none = searchPictureData("not a picture", QString(), PictureReadOptions());
    EXPECT_FALSE(none.decoded);
    EXPECT_EQ(none.read.refusal, QString());
}

TEST_F(PictureSearchTest, ACancelEndsEveryWaitAndTheReader)
{
    // The cancel comes from the reading's own thread, once the wait it ends has begun: the reader runs, or the read
    // of a FIFO that nobody writes to waits.
    const ReaderLimits limits(timeLimits(60, 60));
    const QString silent = path("silent");
    ASSERT_EQ(mkfifo(QFile::encodeName(silent).constData(), 0600), 0);
    int asked = 0;
    struct Case
    {
        const char* name;
        std::function<PictureSearchResult(const PictureReadOptions&)> read;
        std::function<bool()> when;
    };
    const QByteArray tiles = finderPatternTiles(2000, 16);
    const Case cases[] = {
        {"a search", [&](const PictureReadOptions& o) { return searchPictureData(tiles, QString(), o); },
         readerRunning},
        {"a silent FIFO", [&](const PictureReadOptions& o) { return searchPictureFile(silent, o); },
         [&asked] { return ++asked > 3; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const PictureReadCancel cancel(c.when);
        PictureReadOptions options;
        options.cancel = &cancel;
        QElapsedTimer timer;
        timer.start();
        const PictureSearchResult result = c.read(options);
        EXPECT_TRUE(result.cancelled);
        EXPECT_FALSE(result.decoded);
        EXPECT_TRUE(result.symbols.isEmpty());
        EXPECT_EQ(result.read.refusal, QString());
        // Well before the limits of a minute; the margin is for a loaded machine.
        EXPECT_LT(timer.elapsed(), 30'000);
        EXPECT_FALSE(readerRunning());
    }
    // A cancel made before the reading starts ends it before any reader.
    PictureReadCancel cancelled;
    cancelled.cancel();
    PictureReadOptions options;
    options.cancel = &cancelled;
    const int children = lastPictureReaderRun().count;
    EXPECT_TRUE(searchPictureData(tiles, QString(), options).cancelled);
    EXPECT_EQ(lastPictureReaderRun().count, children);
}

TEST_F(PictureSearchTest, AFifoOrAPipeHasOneDeadlineInAll)
{
    // A QR code sent a few bytes at a time, each piece well within the deadline: reading it whole takes longer.
    const QByteArray qr = encoded(zintImage(ZINT_QR, "Trickle", 2), "png");
    const ReaderLimits limits(timeLimits(10, 2));
    const FifoWriter trickle(path("trickle"), qr, 16, std::chrono::milliseconds(300), true);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(searchPictureFile(path("trickle"), PictureReadOptions()).read.refusal,
              "The picture took longer than 2 s to read");
    // A deadline that each piece restarted would hold the read for as long as the writer writes.
    EXPECT_LT(timer.elapsed(), 30'000);
    // The same bytes at once are read.
    const FifoWriter whole(path("whole"), qr, qr.size(), std::chrono::milliseconds(0), false);
    EXPECT_EQ(found(searchPictureFile(path("whole"), PictureReadOptions())), QStringList{"QR CODE:Trickle"});
}

TEST_F(PictureSearchTest, AWebpPictureReadsOrEndsForItsMemory)
{
    // A solid lossless WebP of 4000 x 4000 pixels in a few hundred bytes: libwebp decodes it into 64 MB of its own
    // beside Qt's 64 MB picture.
    QImage solid(4000, 4000, QImage::Format_RGB32);
    solid.fill(Qt::white);
    const QByteArray webp = encoded(solid, "webp", 100);
    solid = QImage();
    ASSERT_LT(webp.size(), 4096);
    ASSERT_EQ(webp.mid(12, 4), "VP8L");
    PictureReaderLimits tight;
    tight.maxBytes = 150 * MB;
    struct Case
    {
        const char* name;
        PictureReaderLimits limits;
        bool decoded;
        QString refusal;
    };
    const Case cases[] = {
        {"the program's limits", PictureReaderLimits(), true, QString()},
        {"150 MB at most", tight, false, "The picture needs more memory than 150 MB to read"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ReaderLimits limits(c.limits);
        const PictureSearchResult result = searchPictureData(webp, QString(), PictureReadOptions());
        EXPECT_EQ(result.decoded, c.decoded);
        EXPECT_EQ(result.read.refusal, c.refusal);
        // Its limit holds the decoder's own pixels beside the picture's.
        EXPECT_EQ(lastPictureReaderRun().memoryLimit, pictureMemoryLimit(c.limits, 4000 * 4000, 4));
    }
}
