#include "reading/Importer.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "common/FileUtils.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "model/SavedBarcode.h"
#include "reading/IBarcodeLibrary.h"
#include "reading/ImageLimit.h"
#include "reading/PictureFormats.h"
#include "reading/PictureReader.h"
#include "tests/support/CraftedImages.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/OpenedFiles.h"
#include "tests/support/Processes.h"
#include "tests/support/Readers.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>
#include <sys/resource.h>

using Testing::zintImage;

namespace
{

// A library folder of its own with the library's naming rule.
class FolderLibrary : public IBarcodeLibrary
{
public:
    explicit FolderLibrary(QString folder) : m_folder(std::move(folder)) {}

    QString reserveName(const QString& base) const override
    {
        return m_folder.isEmpty() ? QString() : reserveFreeName(m_folder, base, "json");
    }

private:
    QString m_folder;
};

QImage blankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A PNG file of about 100 KB that holds a picture of 30000 x 30000 pixels (one bit each, all the same): decoded as
// 32-bit pixels it would take 3.6 GB.
QByteArray pictureBomb()
{
    QImage image(30000, 30000, QImage::Format_Mono);
    image.fill(0);
    return pngBytes(image);
}

// The most memory the process has held so far, in bytes.
qint64 peakMemory()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// Runs the event loop until the importer's reading in hand, if any, has ended and its result is shown.
void settle(Importer& importer)
{
    QElapsedTimer timer;
    timer.start();
    // Bounded by the reader's wall clock; the margin is for a busy machine.
    while (importer.reading() && timer.elapsed() < 120'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(importer.reading());
}

// zint 2.11's symbology number of QR Code (zint.h: BARCODE_QRCODE).
constexpr int ZINT_QR = 58;

class ImporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_oldLogger = spdlog::default_logger();
        auto logger = std::make_shared<spdlog::logger>("", std::make_shared<spdlog::sinks::ostream_sink_st>(m_log));
        logger->set_pattern("%l %v");
        spdlog::set_default_logger(logger);
    }

    void TearDown() override { spdlog::set_default_logger(m_oldLogger); }

    std::unique_ptr<Importer> makeImporter(bool withFreeNames = true)
    {
        return std::make_unique<Importer>(m_factory,
                                          std::make_shared<FolderLibrary>(withFreeNames ? m_folder.path() : QString()));
    }

    QString libraryPath(const QString& name) const { return QDir::toNativeSeparators(m_folder.filePath(name)); }
    std::string log() const { return m_log.str(); }

    std::shared_ptr<BarcodesLib::GeneratorsFactory> m_factory = std::make_shared<BarcodesLib::GeneratorsFactory>();
    QTemporaryDir m_folder;

private:
    std::shared_ptr<spdlog::logger> m_oldLogger;
    std::ostringstream m_log;
};

} // namespace

TEST_F(ImporterTest, ASmallImageIsEnlargedUntilASidePasses1024)
{
    // Sizes tried: the image's own, then doubled while neither side passes 1024; a larger image is tried once.
    struct Case
    {
        const char* name;
        QSize size;
        QSize searched; // the source image after the search
    };
    const Case cases[] = {
        {"100 x 60: 100, 200, 400, 800, 1600 wide", {100, 60}, {1600, 960}},
        {"a high image stops on its height", {60, 600}, {120, 1200}},
        {"exactly 1024 is doubled once more", {1024, 10}, {2048, 20}},
        {"2000 x 1500 is searched once", {2000, 1500}, {2000, 1500}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto importer = makeImporter();
        QSignalSpy source(importer.get(), &Importer::sourceImageChanged);
        importer->loadImage(blankImage(c.size.width(), c.size.height()));
        EXPECT_EQ(source.count(), 1);
        EXPECT_TRUE(importer->sourceImageValid());
        EXPECT_EQ(importer->sourceImage().size(), c.searched);
        EXPECT_EQ(importer->rawData(), "BARCODE NOT FOUND");
        EXPECT_FALSE(importer->canImport());
        EXPECT_FALSE(importer->renderedImageValid());
    }
}

TEST_F(ImporterTest, NothingFoundCannotBeImported)
{
    auto importer = makeImporter();
    importer->loadImage(blankImage(100, 60));

    EXPECT_EQ(importer->importBarcode(), "");
    EXPECT_EQ(log(), "error Error importing barcode '': Cannot import barcode: no data\n");
    EXPECT_TRUE(QDir(m_folder.path()).isEmpty());
}

TEST_F(ImporterTest, AQrCodeIsShownAndImportedUnderFreeNames)
{
    const QImage symbol = zintImage(ZINT_QR, "hello", 4);
    ASSERT_FALSE(symbol.isNull());
    auto importer = makeImporter();
    QStringList signalOrder;
    for (const auto& [signal, name] :
         {std::pair{&Importer::rawDataChanged, "rawData"}, std::pair{&Importer::canImportChanged, "canImport"},
          std::pair{&Importer::renderedImageChanged, "renderedImage"}})
        QObject::connect(importer.get(), signal, [&signalOrder, name = QString(name)] { signalOrder.append(name); });

    importer->loadImage(symbol);

    EXPECT_EQ(importer->rawData(), "QR Code\n\nhello");
    EXPECT_TRUE(importer->canImport());
    EXPECT_EQ(importer->name(), "QR Code");
    EXPECT_EQ(signalOrder, QStringList({"rawData", "canImport", "renderedImage"}));
    // Found at its own size; the preview is capped at 1024 pixels and decodes to the same data (zbarimg).
    EXPECT_EQ(importer->sourceImage().size(), symbol.size());
    ASSERT_TRUE(importer->renderedImageValid());
    EXPECT_LE(std::max(importer->renderedImage().width(), importer->renderedImage().height()), 1024);
    EXPECT_EQ(Testing::zbarDecode(importer->renderedImage()), QStringList({"hello"}));

    // Importing twice from the same popup makes two files; the saved barcode is the one that was read.
    EXPECT_EQ(importer->importBarcode(), libraryPath("QR Code.json"));
    EXPECT_EQ(importer->importBarcode(), libraryPath("QR Code 1.json"));
    for (const char* name : {"QR Code.json", "QR Code 1.json"})
    {
        SCOPED_TRACE(name);
        const QVariantMap saved = mapFromJson(readFile(libraryPath(name)));
        EXPECT_EQ(saved, importer->barcode());
        EXPECT_EQ(loadSavedBarcode(saved, m_factory)->symbology(), "qr-code");
    }
    EXPECT_EQ(log(), "");
}

TEST_F(ImporterTest, SourcesOfTheImage)
{
    const QImage symbol = zintImage(ZINT_QR, "hello", 4);
    ASSERT_FALSE(symbol.isNull());
    const QString file = m_folder.filePath("symbol.png");
    ASSERT_TRUE(symbol.save(file));
    // An outside picture changes the state twice: when its reading starts and when it ends.
    struct Case
    {
        const char* name;
        std::function<void(Importer&)> load;
        int sourceSignals;
        QString rawData;
    };
    const Case cases[] = {
        {"local file", [&](Importer& i) { i.loadSourceImage(QUrl::fromLocalFile(file)); }, 2, "QR Code\n\nhello"},
        {"missing file changes nothing",
         [&](Importer& i) { i.loadSourceImage(QUrl::fromLocalFile(m_folder.filePath("none.png"))); }, 0, ""},
        {"image bytes", [&](Importer& i) { i.loadSourceImageData(pngBytes(symbol)); }, 2, "QR Code\n\nhello"},
        {"unreadable bytes", [](Importer& i) { i.loadSourceImageData("not an image"); }, 2, "BARCODE NOT FOUND"},
        {"clipboard image",
         [&](Importer& i) {
             QGuiApplication::clipboard()->setImage(symbol);
             i.loadSourceImageFromClipboard();
         },
         1, "QR Code\n\nhello"},
        {"clipboard offering a format not read before a PNG",
         [&](Importer& i) {
             auto* mime = new QMimeData;
             mime->setData("image/x-icon", Testing::icoWithPng(pngBytes(symbol)));
             mime->setData("image/png", pngBytes(symbol));
             QGuiApplication::clipboard()->setMimeData(mime);
             i.loadSourceImageFromClipboard();
         },
         2, "QR Code\n\nhello"},
        {"clipboard without an image",
         [](Importer& i) {
             QGuiApplication::clipboard()->setText("text");
             i.loadSourceImageFromClipboard();
         },
         1, "BARCODE NOT FOUND"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto importer = makeImporter();
        QSignalSpy source(importer.get(), &Importer::sourceImageChanged);
        QSignalSpy raw(importer.get(), &Importer::rawDataChanged);
        c.load(*importer);
        settle(*importer);
        EXPECT_EQ(source.count(), c.sourceSignals);
        EXPECT_EQ(raw.count(), c.sourceSignals);
        EXPECT_EQ(importer->rawData(), c.rawData);
        EXPECT_EQ(importer->sourceImageValid(), c.rawData == "QR Code\n\nhello");
    }
}

TEST_F(ImporterTest, WithoutAFreeNameNothingIsWritten)
{
    const QImage symbol = zintImage(ZINT_QR, "hello", 4);
    ASSERT_FALSE(symbol.isNull());
    auto importer = makeImporter(false);
    importer->loadImage(symbol);
    ASSERT_TRUE(importer->canImport());

    EXPECT_EQ(importer->importBarcode(), "");
    EXPECT_EQ(log(), "error Error importing barcode 'QR Code': Unable to reserve a name\n");
    // The found barcode stays, so the import can be tried again.
    EXPECT_TRUE(importer->canImport());
}

TEST_F(ImporterTest, APictureOfMoreThanTheBoundIsRefusedBeforeItIsDecoded)
{
    struct Bound
    {
        QSize size;
        bool tooLarge;
    };
    // A 200-megapixel camera photo and an A4 page scanned at 1200 dpi pass; a few pixels more than the bound do not.
    const Bound bounds[] = {
        {{16320, 12240}, false}, {{14173, 9921}, false}, {{20000, 10000}, false}, {{20000, 10001}, true}, {{}, false}};
    for (const Bound& b : bounds)
        EXPECT_EQ(isImageTooLarge(b.size), b.tooLarge) << b.size.width() << " x " << b.size.height();

    const QByteArray bomb = pictureBomb();
    ASSERT_LT(bomb.size(), 1 << 20);
    const QString file = m_folder.filePath("bomb.png");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bomb) == bomb.size());
    out.close();
    const QString tooLarge = "The image is too large: 30000 x 30000 pixels";
    struct Case
    {
        std::string name;
        std::function<void(Importer&)> load;
        QString refusal;
    };
    std::vector<Case> cases = {
        {"local file", [&](Importer& i) { i.loadSourceImage(QUrl::fromLocalFile(file)); }, tooLarge},
        {"image bytes, as a dropped web image", [&](Importer& i) { i.loadSourceImageData(bomb); }, tooLarge},
        {"clipboard with a PNG file's bytes",
         [&](Importer& i) {
             auto* mime = new QMimeData;
             mime->setData("image/png", bomb);
             QGuiApplication::clipboard()->setMimeData(mime);
             i.loadSourceImageFromClipboard();
         },
         tooLarge},
    };
    // Files that got past earlier checks, as dropped bytes and as the clipboard's bytes under the MIME type of their
    // suffix; bytes that are no picture read end as not found.
    for (const Testing::CraftedImage& image : Testing::hostileImages())
    {
        const QString refusal = image.refusal.isEmpty() ? Importer::NOT_FOUND_TEXT : image.refusal;
        const QByteArray bytes = image.bytes;
        cases.push_back({std::string("bytes: ") + image.name,
                         [bytes](Importer& i) { i.loadSourceImageData(bytes); }, refusal});
        const QString type = QStringLiteral("image/%1").arg(image.suffix);
        cases.push_back({std::string("clipboard: ") + image.name,
                         [bytes, type](Importer& i) {
                             auto* mime = new QMimeData;
                             mime->setData(type, bytes);
                             QGuiApplication::clipboard()->setMimeData(mime);
                             i.loadSourceImageFromClipboard();
                         },
                         refusal});
    }
    const qint64 before = peakMemory();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto importer = makeImporter();
        // A found barcode first, so that the refusal is seen to replace it.
        importer->loadImage(zintImage(ZINT_QR, "hello", 4));
        ASSERT_TRUE(importer->canImport());
        QSignalSpy source(importer.get(), &Importer::sourceImageChanged);
        QSignalSpy raw(importer.get(), &Importer::rawDataChanged);
        QSignalSpy rendered(importer.get(), &Importer::renderedImageChanged);
        c.load(*importer);
        settle(*importer);
        EXPECT_EQ(importer->rawData(), c.refusal);
        EXPECT_FALSE(importer->sourceImageValid());
        EXPECT_FALSE(importer->canImport());
        EXPECT_FALSE(importer->renderedImageValid());
        EXPECT_EQ(importer->name(), QString());
        EXPECT_EQ(source.count(), 2);
        EXPECT_EQ(raw.count(), 2);
        EXPECT_EQ(rendered.count(), 2);
    }
    // Refused from the header: the pixels were never decoded.
    EXPECT_LT(peakMemory() - before, qint64(256) << 20);
}

TEST_F(ImporterTest, APictureIsReadWhileTheEventLoopRunsAndAReadingEndedFirstShowsNothing)
{
    // A JPEG whose empty scans keep its decoder busy far longer than the test waits; the reader's limits are raised
    // so that it is still reading when it is ended.
    PictureReaderLimits limits = pictureReaderLimits();
    const PictureReaderLimits programLimits = limits;
    limits.cpuSeconds = 120;
    limits.wallSeconds = 120;
    setPictureReaderLimits(limits);
    QByteArray slow;
    for (const Testing::HostilePicture& picture : Testing::hostilePictures(m_folder.path()))
    {
        if (qstrcmp(picture.name, "JPEG: progressive with 5,000 empty scans") == 0)
            slow = picture.bytes;
    }
    ASSERT_FALSE(slow.isEmpty());
    const QImage symbol = zintImage(ZINT_QR, "hello", 4);
    struct Case
    {
        const char* name;
        std::function<void(Importer&)> end;
        QString rawData;
    };
    const Case cases[] = {
        {"ended, as by Escape", [](Importer& i) { i.cancel(); }, QString()},
        {"replaced by another picture", [&](Importer& i) { i.loadSourceImageData(pngBytes(symbol)); },
         "QR Code\n\nhello"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto importer = makeImporter();
        importer->loadSourceImageData(slow);
        EXPECT_TRUE(importer->reading());
        EXPECT_EQ(importer->rawData(), Importer::READING_TEXT);
        EXPECT_FALSE(importer->sourceImageValid());
        // The event loop goes on while the picture is read.
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(10);
        QElapsedTimer waited;
        waited.start();
        while (ticks < 5 && waited.elapsed() < 60'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_GE(ticks, 5);
        ASSERT_TRUE(importer->reading());

        c.end(*importer);
        settle(*importer);
        EXPECT_EQ(importer->rawData(), c.rawData);
        // The ended reading's child is gone at once, and its thread hands its result back before it ends: once no
        // thread of the importer is left, nothing more has come.
        QSignalSpy raw(importer.get(), &Importer::rawDataChanged);
        waited.restart();
        while (!importer->findChildren<QThread*>().isEmpty() && waited.elapsed() < 60'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(importer->findChildren<QThread*>().size(), 0);
        EXPECT_EQ(Testing::pictureReaders(), 0);
        EXPECT_EQ(raw.count(), 0);
        EXPECT_EQ(importer->rawData(), c.rawData);
    }
    setPictureReaderLimits(programLimits);
}

TEST_F(ImporterTest, PicturesThatCrashHangOrFillTheirDecoderEndInOneLineWithinTheReadersLimits)
{
    // Dropped or fetched bytes and the clipboard's bytes: whatever the decoder does, the popup ends with one line in
    // place of the data (or a barcode found), the reader within its memory limit for the picture's declared size and
    // its time, and no file that a document names is opened. The reader's times are lowered so that pictures that
    // loop end sooner; its memory limits are the program's own.
    const PictureReaderLimits programLimits = pictureReaderLimits();
    PictureReaderLimits limits = programLimits;
    limits.cpuSeconds = 2;
    limits.wallSeconds = 10;
    setPictureReaderLimits(limits);
    // Documents name files relative to the folder, which is the reader's working folder as it is the program's.
    const QString folder = m_folder.filePath("pictures");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString workingFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    for (const Testing::HostilePicture& picture : Testing::hostilePictures(folder))
    {
        SCOPED_TRACE(picture.name);
        ASSERT_TRUE(Testing::writeHostilePicture(picture, QDir(folder).filePath(picture.fileName)));
        Testing::OpenedFiles watch(Testing::namedPaths(picture));
        const qint64 pixels = qint64(picture.declared.width()) * picture.declared.height();
        const QByteArray bytes = picture.bytes;
        const QString type = QStringLiteral("image/%1").arg(picture.suffix);
        const std::pair<const char*, std::function<void(Importer&)>> ways[] = {
            {"bytes", [&bytes](Importer& i) { i.loadSourceImageData(bytes); }},
            {"clipboard",
             [&bytes, &type](Importer& i) {
                 auto* mime = new QMimeData;
                 mime->setData(type, bytes);
                 QGuiApplication::clipboard()->setMimeData(mime);
                 i.loadSourceImageFromClipboard();
             }},
        };
        for (const auto& [way, load] : ways)
        {
            SCOPED_TRACE(way);
            auto importer = makeImporter();
            QSignalSpy raw(importer.get(), &Importer::rawDataChanged);
            const int children = lastPictureReaderRun().count;
            QElapsedTimer timer;
            timer.start();
            load(*importer);
            settle(*importer);
            // Bounded by the reader's wall clock; the margin is for a busy machine.
            EXPECT_LT(timer.elapsed(), (limits.wallSeconds + 30) * 1000);
            EXPECT_EQ(raw.count(), 2);
            EXPECT_TRUE(importer->canImport() || !importer->rawData().contains('\n'))
                << importer->rawData().toStdString();
            EXPECT_FALSE(importer->rawData().isEmpty());
            const PictureReaderRun run = lastPictureReaderRun();
            if (run.count > children && run.memoryLimit > 0)
            {
                const PictureFormat* format = pictureFormat(picture.bytes.left(64));
                EXPECT_LE(run.memoryLimit,
                          pictureMemoryLimit(limits, pixels, format ? format->decoderBytesPerPixel : 0));
                // A child that was ended, or crashed, tells no peak; the kernel held it to the limit all the same.
                EXPECT_LT(run.peakBytes, run.memoryLimit);
                EXPECT_TRUE(run.filesLocked);
            }
        }
        EXPECT_EQ(watch.opened(), QStringList());
    }
    QDir::setCurrent(workingFolder);
    setPictureReaderLimits(programLimits);
}
