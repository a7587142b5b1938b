#include "reading/PictureReader.h"

#include "reading/ImageLimit.h"
#include "tests/support/CraftedImages.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/OpenedFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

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

// Sets the reader's limits for the life of the object.
class ReaderLimits
{
public:
    explicit ReaderLimits(const PictureReaderLimits& limits) : m_saved(pictureReaderLimits())
    {
        setPictureReaderLimits(limits);
    }
    ~ReaderLimits() { setPictureReaderLimits(m_saved); }

private:
    const PictureReaderLimits m_saved;
};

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
        const BoundedImage read = loadBoundedImageData(c.bytes);
        EXPECT_EQ(read.refusal, c.refusal) << read.refusal.toStdString();
        EXPECT_TRUE(read.image.isNull());
        const PictureReaderRun run = lastPictureReaderRun();
        EXPECT_EQ(run.count, children + 1);
        EXPECT_TRUE(run.filesLocked);
        EXPECT_GT(run.memoryLimit, 0);
        // A child that was ended, or crashed, tells no peak; the kernel held it to the limit all the same.
        EXPECT_LT(run.peakBytes, run.memoryLimit);
    }
    // The same picture within the limits is read.
    const BoundedImage read = loadBoundedImageData(large);
    EXPECT_EQ(read.refusal, QString());
    EXPECT_EQ(read.image.size(), QSize(8000, 8000));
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
    const BoundedImage read = loadBoundedImage(path);
    EXPECT_EQ(read.refusal, QString());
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
    EXPECT_EQ(loadBoundedImage(fifo).refusal, "The picture took longer than 1 s to read");
}
