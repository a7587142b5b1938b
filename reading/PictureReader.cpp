#include "reading/PictureReader.h"

#include "reading/PictureFormats.h"
#include "reading/SymbolFormats.h"

#include <QBuffer>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <spdlog/spdlog.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef TESSARA_PICTURE_READER_BUILT_AT
#define TESSARA_PICTURE_READER_BUILT_AT ""
#endif

namespace
{

using Clock = std::chrono::steady_clock;

// The reader's file name; it is installed beside the program.
const char* const READER_NAME = "tessara-picture-reader";

// The tags of the child's answers on its standard output, each followed by its fields in the machine's byte order.
constexpr char ANSWER_MEMORY_LIMIT = 'L'; // qint64 bytes
constexpr char ANSWER_FILES_LOCKED = 'F'; // one byte, 1 or 0
constexpr char ANSWER_FILTERED = 'S';     // one byte, 1 or 0
constexpr char ANSWER_PEAK_MEMORY = 'P';  // qint64 bytes
constexpr char ANSWER_REFUSAL = 'R';      // one byte, 1 when refused for the size; qint32 width, height; qint32 length, UTF-8 text
constexpr char ANSWER_NO_PICTURE = 'N';
constexpr char ANSWER_OUT_OF_MEMORY = 'M';
constexpr char ANSWER_IMAGE = 'I'; // qint32 width, height and QImage format, then the rows
constexpr char ANSWER_SYMBOL = 'Y'; // qint32 length and UTF-8 bytes of the format, of the text, of the add-on
constexpr char ANSWER_SEARCHED = 'E'; // qint32 width, height: decoded and searched, no pixel follows
// A refusal's text is short; a longer length is no answer of ours.
constexpr qint32 MAX_REFUSAL_BYTES = 4096;
// The bounds of a symbol found: QZXing's format names are short, no symbology holds more than a few thousand
// characters, and an add-on has five digits. The search reports one symbol a pass.
constexpr int MAX_FOUND_SYMBOLS = 16;
constexpr qint32 MAX_FORMAT_BYTES = 64;
constexpr qint32 MAX_SYMBOL_TEXT_BYTES = 65536;
constexpr qint32 MAX_ADDON_BYTES = 64;
// How often a wait asks its cancel.
constexpr int CANCEL_POLL_MS = 50;
// The request's words in the child's argument.
const char* const REQUEST_DECODE = "decode";
const char* const REQUEST_ONCE = "once";
const char* const REQUEST_ENLARGING = "enlarging";
const char* const REQUEST_IMAGE = "+image";

PictureReaderLimits g_limits;
PictureReaderRun g_lastRun;
// The child's own status in /proc, opened while files can still be opened: its peak resident size is told there.
int g_statusFile = -1;

// The path of the running executable's folder, from the kernel rather than from argv[0].
QString executableFolder()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

// The reader beside the running program, else the one of the build tree (tests run from their own folders).
QByteArray readerPath()
{
    const QString beside = executableFolder() + QLatin1Char('/') + QLatin1String(READER_NAME);
    if (QFileInfo(beside).isExecutable())
        return QFile::encodeName(beside);
    return QByteArray(TESSARA_PICTURE_READER_BUILT_AT);
}

} // namespace

// The child's environment: the locale, where fonts and their caches are found and where Qt's plugins are, the
// off-screen platform; never a display, a session bus or a platform theme.
QByteArrayList pictureReaderEnvironment()
{
    static const char* const KEPT[] = {"LANG",          "LC_ALL",          "LC_CTYPE",       "HOME",
                                       "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                                       "FONTCONFIG_FILE", "FONTCONFIG_PATH", "QT_PLUGIN_PATH", "TZ"};
    QByteArrayList environment;
    for (const char* name : KEPT)
    {
        if (qEnvironmentVariableIsSet(name))
            environment.append(QByteArray(name) + '=' + qgetenv(name));
    }
    environment.append("PATH=/usr/bin:/bin");
    environment.append("QT_QPA_PLATFORM=offscreen");
    // One malloc arena: no address space is set aside for threads the reader does not have.
    environment.append("MALLOC_ARENA_MAX=1");
    return environment;
}

// The limits, the request, then the parent, which the child checks is still there once it asked to end with it.
QByteArrayList pictureReaderCommand(const PictureReaderLimits& limits, const PictureReaderRequest& request)
{
    return {readerPath(),
            QByteArray::number(limits.cpuSeconds),
            QByteArray::number(limits.baseBytes),
            QByteArray::number(limits.bytesPerPixel),
            QByteArray::number(limits.maxBytes),
            pictureReaderRequestArgument(request),
            QByteArray::number(getpid()),
            QByteArray::number(int(limits.leftOut))};
}

namespace
{

std::vector<char*> pointers(QByteArrayList& list)
{
    std::vector<char*> result;
    for (QByteArray& item : list)
        result.push_back(item.data());
    result.push_back(nullptr);
    return result;
}

int millisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, INT_MAX));
}

bool isCancelled(const PictureReadCancel* cancel)
{
    return cancel && cancel->isCancelled();
}

// Reads the child's answers from the pipe until the deadline or the cancel.
class AnswerPipe
{
public:
    AnswerPipe(int handle, Clock::time_point deadline, const PictureReadCancel* cancel)
        : m_handle(handle), m_deadline(deadline), m_cancel(cancel)
    {
    }

    /// Fills `into` with `length` bytes; false at the end of the answers, at the deadline or at the cancel.
    bool read(char* into, qint64 length)
    {
        while (length > 0)
        {
            if (isCancelled(m_cancel))
            {
                m_cancelled = true;
                return false;
            }
            const int left = millisecondsLeft(m_deadline);
            if (left == 0)
            {
                m_timedOut = true;
                return false;
            }
            pollfd ready = {m_handle, POLLIN, 0};
            const int polled = poll(&ready, 1, std::min(left, CANCEL_POLL_MS));
            if ((polled < 0 && errno == EINTR) || polled == 0)
                continue;
            const ssize_t got = ::read(m_handle, into, size_t(std::min<qint64>(length, qint64(1) << 20)));
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (got <= 0)
                return false;
            into += got;
            length -= got;
        }
        return true;
    }

    template <typename T> bool read(T& value) { return read(reinterpret_cast<char*>(&value), sizeof value); }

    /// A text of at most `maxBytes` UTF-8 bytes, its length first; false for a longer one.
    bool readText(QString& text, qint32 maxBytes)
    {
        qint32 length = 0;
        if (!read(length) || length < 0 || length > maxBytes)
            return false;
        QByteArray bytes(length, '\0');
        if (!read(bytes.data(), length))
            return false;
        text = QString::fromUtf8(bytes);
        return true;
    }

    bool timedOut() const { return m_timedOut; }
    bool cancelled() const { return m_cancelled; }

private:
    const int m_handle;
    const Clock::time_point m_deadline;
    const PictureReadCancel* const m_cancel;
    bool m_timedOut = false;
    bool m_cancelled = false;
};

// What the child answered.
struct Answer
{
    bool complete = false; // a final answer came whole
    bool outOfMemory = false;
    bool lockTold = false; // the child told whether it could lock files
    bool filterTold = false; // the child told whether it could install its seccomp filter
    bool decoded = false;    // the picture was decoded (and searched when asked)
    BoundedImage read;
    QVector<FoundSymbol> symbols;
};

bool readImage(AnswerPipe& pipe, QImage& image)
{
    qint32 width = 0;
    qint32 height = 0;
    qint32 format = 0;
    if (!pipe.read(width) || !pipe.read(height) || !pipe.read(format))
        return false;
    const bool knownFormat = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                             format == QImage::Format_ARGB32_Premultiplied;
    if (width <= 0 || height <= 0 || !knownFormat || isImageTooLarge(QSize(width, height)))
        return false;
    image = QImage(width, height, QImage::Format(format));
    if (image.isNull())
    {
        spdlog::error("No memory for a decoded picture of {} x {} pixels", width, height);
        return false;
    }
    // 32-bit rows are whole words: the image's rows lie one after the other.
    return pipe.read(reinterpret_cast<char*>(image.bits()), image.sizeInBytes());
}

Answer readAnswers(AnswerPipe& pipe, PictureReaderRun& run)
{
    Answer answer;
    char tag = 0;
    while (!answer.complete && pipe.read(tag))
    {
        switch (tag)
        {
        case ANSWER_MEMORY_LIMIT:
            if (!pipe.read(run.memoryLimit))
                return answer;
            break;
        case ANSWER_PEAK_MEMORY:
            if (!pipe.read(run.peakBytes))
                return answer;
            break;
        case ANSWER_FILES_LOCKED: {
            char locked = 0;
            if (!pipe.read(locked))
                return answer;
            run.filesLocked = locked != 0;
            answer.lockTold = true;
            break;
        }
        case ANSWER_FILTERED: {
            char filtered = 0;
            if (!pipe.read(filtered))
                return answer;
            run.filtered = filtered != 0;
            answer.filterTold = true;
            break;
        }
        case ANSWER_REFUSAL: {
            char tooLarge = 0;
            qint32 width = 0;
            qint32 height = 0;
            qint32 length = 0;
            if (!pipe.read(tooLarge) || !pipe.read(width) || !pipe.read(height) || !pipe.read(length) || length <= 0 ||
                length > MAX_REFUSAL_BYTES)
                return answer;
            answer.read.tooLarge = tooLarge != 0;
            answer.read.size = QSize(width, height);
            QByteArray text(length, '\0');
            if (!pipe.read(text.data(), length))
                return answer;
            answer.read.refusal = QString::fromUtf8(text);
            answer.complete = true;
            break;
        }
        case ANSWER_NO_PICTURE:
            answer.complete = true;
            break;
        case ANSWER_OUT_OF_MEMORY:
            answer.outOfMemory = true;
            return answer;
        case ANSWER_SYMBOL: {
            FoundSymbol symbol;
            QString addOn;
            if (answer.symbols.size() >= MAX_FOUND_SYMBOLS || !pipe.readText(symbol.format, MAX_FORMAT_BYTES) ||
                !pipe.readText(symbol.text, MAX_SYMBOL_TEXT_BYTES) || !pipe.readText(addOn, MAX_ADDON_BYTES))
                return answer;
            if (!addOn.isEmpty())
                symbol.metadata.insert(QLatin1String(ADDON_METADATA_KEY), addOn);
            answer.symbols.append(symbol);
            break;
        }
        case ANSWER_SEARCHED: {
            qint32 width = 0;
            qint32 height = 0;
            if (!pipe.read(width) || !pipe.read(height) || width <= 0 || height <= 0)
                return answer;
            answer.read.size = QSize(width, height);
            answer.complete = answer.decoded = true;
            return answer;
        }
        case ANSWER_IMAGE:
            answer.complete = answer.decoded = readImage(pipe, answer.read.image);
            if (answer.complete)
                answer.read.size = answer.read.image.size();
            return answer;
        default:
            return answer;
        }
    }
    return answer;
}

// How a child ended.
enum class ChildEnd
{
    ByItself,
    AtTheDeadline, // its process group was ended
    Cancelled,     // its process group was ended
};

// Waits for the child to end until the deadline or the cancel, then ends its process group.
ChildEnd waitForChild(pid_t child, Clock::time_point deadline, const PictureReadCancel* cancel, int& status,
                      rusage& usage)
{
    const int handle = int(syscall(SYS_pidfd_open, child, 0));
    ChildEnd end = ChildEnd::AtTheDeadline;
    for (;;)
    {
        const pid_t waited = wait4(child, &status, WNOHANG, &usage);
        if (waited == child)
        {
            end = ChildEnd::ByItself;
            break;
        }
        if (waited < 0 && errno != EINTR)
            break;
        if (isCancelled(cancel))
        {
            end = ChildEnd::Cancelled;
            break;
        }
        const int left = millisecondsLeft(deadline);
        if (left == 0)
            break;
        if (handle >= 0)
        {
            pollfd exited = {handle, POLLIN, 0};
            poll(&exited, 1, std::min(left, CANCEL_POLL_MS));
        }
        else
        {
            usleep(useconds_t(std::min(left, 5) * 1000));
        }
    }
    if (handle >= 0)
        close(handle);
    if (end == ChildEnd::ByItself)
        return end;
    kill(-child, SIGKILL);
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR)
    {
    }
    return end;
}

// The input as a file of memory, which the child reads as its standard input.
int inputFile(const QByteArray& bytes)
{
    const int handle = memfd_create("picture", MFD_CLOEXEC);
    if (handle < 0)
        return -1;
    for (qint64 done = 0; done < bytes.size();)
    {
        const ssize_t written = write(handle, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            close(handle);
            return -1;
        }
        done += written;
    }
    lseek(handle, 0, SEEK_SET);
    return handle;
}

pid_t startReader(int input, int answers, const PictureReaderLimits& limits, const PictureReaderRequest& request)
{
    QByteArrayList arguments = pictureReaderCommand(limits, request);
    QByteArrayList environment = pictureReaderEnvironment();
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(environment);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&files, answers, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own, so that the whole of it can be ended; every signal as a new program has it.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t child = -1;
    const int failed = posix_spawn(&child, argv.front(), &files, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0)
    {
        spdlog::error("The picture reader {} cannot be started: {}", argv.front(), std::strerror(failed));
        return -1;
    }
    return child;
}

// The outcome of a child that gave no whole answer, from how it ended.
QString failure(bool endedByItself, int status, const rusage& usage, const Answer& answer, const PictureReaderRun& run,
                const PictureReaderLimits& limits)
{
    if (!endedByItself)
        return pictureTookTooLongText(limits.wallSeconds);
    const qint64 cpuSeconds = qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec;
    const bool cpuLimit = WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU ||
                                                  (WTERMSIG(status) == SIGKILL && cpuSeconds >= limits.cpuSeconds));
    if (cpuLimit)
        return pictureTookTooLongText(limits.cpuSeconds);
    if (answer.outOfMemory || (WIFEXITED(status) && WEXITSTATUS(status) == PICTURE_READER_OUT_OF_MEMORY))
        return pictureNeedsMoreMemoryText(run.memoryLimit);
    return pictureDecoderFailedText();
}

bool writeAnswer(const char* data, qint64 length)
{
    while (length > 0)
    {
        const ssize_t written = write(STDOUT_FILENO, data, size_t(std::min<qint64>(length, qint64(1) << 20)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        length -= written;
    }
    return true;
}

template <typename T> bool writeAnswer(const T& value)
{
    return writeAnswer(reinterpret_cast<const char*>(&value), sizeof value);
}

bool writeText(const QByteArray& text)
{
    return writeAnswer(qint32(text.size())) && writeAnswer(text.constData(), text.size());
}

} // namespace

void setPictureReaderLimits(const PictureReaderLimits& limits)
{
    g_limits = limits;
}

PictureReaderLimits pictureReaderLimits()
{
    return g_limits;
}

qint64 pictureMemoryLimit(const PictureReaderLimits& limits, qint64 pixels, int decoderBytesPerPixel)
{
    const int bytesPerPixel = qMax(1, limits.bytesPerPixel + qMax(0, decoderBytesPerPixel));
    const qint64 perPixel = qMin<qint64>(pixels, limits.maxBytes / bytesPerPixel);
    return qMin(limits.maxBytes, limits.baseBytes + perPixel * bytesPerPixel);
}

QString pictureNeedsMoreMemoryText(qint64 bytes)
{
    return QStringLiteral("The picture needs more memory than %1 MB to read").arg(bytes >> 20);
}

QString pictureTookTooLongText(int seconds)
{
    return QStringLiteral("The picture took longer than %1 s to read").arg(seconds);
}

QString pictureDecoderFailedText()
{
    return QStringLiteral("The picture's decoder failed");
}

PictureReaderRun lastPictureReaderRun()
{
    return g_lastRun;
}

QByteArray pictureReaderRequestArgument(const PictureReaderRequest& request)
{
    QByteArray argument = !request.search                        ? REQUEST_DECODE
                          : request.how == PictureSearch::Enlarging ? REQUEST_ENLARGING
                                                                    : REQUEST_ONCE;
    if (request.search && request.wantImage)
        argument += REQUEST_IMAGE;
    return argument;
}

bool readPictureReaderRequest(const char* argument, PictureReaderRequest& request)
{
    const QByteArray text(argument);
    const bool image = text.endsWith(REQUEST_IMAGE);
    const QByteArray search = image ? text.chopped(int(qstrlen(REQUEST_IMAGE))) : text;
    request = PictureReaderRequest();
    request.wantImage = image;
    if (search == REQUEST_DECODE && !image)
        request.wantImage = true;
    else if (search == REQUEST_ONCE || search == REQUEST_ENLARGING)
        request.search = true;
    else
        return false;
    request.how = search == REQUEST_ENLARGING ? PictureSearch::Enlarging : PictureSearch::Once;
    return true;
}

PictureSearchResult runPictureReader(const QByteArray& bytes, const PictureReaderRequest& request,
                                     const PictureReadCancel* cancel)
{
    const PictureReaderLimits limits = g_limits;
    PictureReaderRun run;
    run.count = g_lastRun.count + 1;
    g_lastRun = run;
    PictureSearchResult result;
    result.read.refusal = pictureDecoderFailedText();

    const int input = inputFile(bytes);
    int answers[2] = {-1, -1};
    if (input < 0 || pipe2(answers, O_CLOEXEC) != 0)
    {
        spdlog::error("The picture reader cannot be given the picture: {}", std::strerror(errno));
        if (input >= 0)
            close(input);
        return result;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(limits.wallSeconds);
    const pid_t child = startReader(input, answers[1], limits, request);
    close(input);
    close(answers[1]);
    if (child < 0)
    {
        close(answers[0]);
        return result;
    }
    run.started = true;

    AnswerPipe pipe(answers[0], deadline, cancel);
    Answer answer = readAnswers(pipe, run);
    close(answers[0]);
    int status = 0;
    rusage usage = {};
    const bool waited = !pipe.timedOut() && !pipe.cancelled();
    const ChildEnd end = waited ? waitForChild(child, deadline, cancel, status, usage)
                                : waitForChild(child, Clock::now(), nullptr, status, usage);
    g_lastRun = run;
    if (pipe.cancelled() || end == ChildEnd::Cancelled)
    {
        PictureSearchResult cancelled;
        cancelled.cancelled = true;
        return cancelled;
    }

    static bool toldUnlocked = false;
    if (answer.lockTold && !run.filesLocked && !toldUnlocked)
    {
        toldUnlocked = true;
        spdlog::warn("The kernel offers neither Landlock nor seccomp: pictures are read without a bar on opening files");
    }
    static bool toldUnfiltered = false;
    if (answer.filterTold && !run.filtered && limits.leftOut != LeftOutConfinement::SeccompFilter && !toldUnfiltered)
    {
        toldUnfiltered = true;
        spdlog::warn("The kernel offers no seccomp: a picture's decoder is not barred from sockets, signals and "
                     "processes");
    }
    // A whole answer counts even when the child was ended afterwards for hanging at its exit.
    if (answer.complete)
    {
        result.read = answer.read;
        result.decoded = answer.decoded;
        result.symbols = answer.symbols;
        return result;
    }
    result.read.refusal = failure(waited && end == ChildEnd::ByItself, status, usage, answer, run, limits);
    return result;
}

BoundedImage decodePicture(const QByteArray& bytes, const PictureHeaders& headers,
                           const std::function<bool(const QSize&)>& beforePixels)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Only the decoder of the format the bytes are of reads them: no other plugin is asked.
    QImageReader reader(&buffer, headers.format->decoder);
    reader.setAutoDetectImageFormat(false);
    BoundedImage result;
    result.size = headers.verdict.size;
    if (!headers.format->size)
    {
        // A document that Qt's SVG reader cannot load is no picture at all.
        result.size = reader.size();
        if (!result.size.isValid())
            return BoundedImage();
    }
    if (isImageTooLarge(result.size))
    {
        result.tooLarge = true;
        result.refusal = imageTooLargeText(result.size);
        return result;
    }
    if (beforePixels && !beforePixels(result.size))
    {
        result.refusal = pictureDecoderFailedText();
        return result;
    }
    result.image = reader.read();
    // A second line of defence: a decoded picture beyond the bound is never handed on.
    if (isImageTooLarge(result.image.size()))
    {
        result.tooLarge = true;
        result.refusal = imageTooLargeText(result.image.size());
        result.image = QImage();
    }
    return result;
}

void answerMemoryLimit(qint64 bytes)
{
    writeAnswer(ANSWER_MEMORY_LIMIT) && writeAnswer(bytes);
}

void answerFilesLocked(bool locked)
{
    writeAnswer(ANSWER_FILES_LOCKED) && writeAnswer(char(locked ? 1 : 0));
}

void answerFiltered(bool filtered)
{
    writeAnswer(ANSWER_FILTERED) && writeAnswer(char(filtered ? 1 : 0));
}

void prepareAnswerPeakMemory()
{
    g_statusFile = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
}

void answerPeakMemory()
{
    // "VmHWM:" gives the most memory this program has held since it started; getrusage would also count what the
    // parent held when it started the child.
    QByteArray status(8192, '\0');
    const ssize_t got = g_statusFile >= 0 ? pread(g_statusFile, status.data(), size_t(status.size()), 0) : -1;
    status.resize(int(std::max<ssize_t>(got, 0)));
    const int at = status.indexOf("VmHWM:");
    if (at < 0)
        return;
    const qint64 kilobytes = status.mid(at + 6, status.indexOf('\n', at) - at - 6).replace("kB", "").trimmed().toLongLong();
    writeAnswer(ANSWER_PEAK_MEMORY) && writeAnswer(kilobytes * 1024);
}

void answerRefusal(const BoundedImage& refusal)
{
    const QByteArray text = refusal.refusal.toUtf8().left(MAX_REFUSAL_BYTES);
    writeAnswer(ANSWER_REFUSAL) && writeAnswer(char(refusal.tooLarge ? 1 : 0)) &&
        writeAnswer(qint32(refusal.size.width())) && writeAnswer(qint32(refusal.size.height())) &&
        writeAnswer(qint32(text.size())) && writeAnswer(text.constData(), text.size());
}

void answerNoPicture()
{
    writeAnswer(ANSWER_NO_PICTURE);
}

void answerOutOfMemory()
{
    writeAnswer(ANSWER_OUT_OF_MEMORY);
}

void answerSymbols(const QVector<FoundSymbol>& symbols)
{
    int told = 0;
    for (const FoundSymbol& symbol : symbols)
    {
        const QByteArray format = symbol.format.toUtf8();
        const QByteArray text = symbol.text.toUtf8();
        const QByteArray addOn = symbol.metadata.value(QLatin1String(ADDON_METADATA_KEY)).toString().toUtf8();
        if (format.size() > MAX_FORMAT_BYTES || text.size() > MAX_SYMBOL_TEXT_BYTES || addOn.size() > MAX_ADDON_BYTES)
            continue;
        if (told++ == MAX_FOUND_SYMBOLS)
            return;
        writeAnswer(ANSWER_SYMBOL) && writeText(format) && writeText(text) && writeText(addOn);
    }
}

void answerSearched(const QSize& size)
{
    writeAnswer(ANSWER_SEARCHED) && writeAnswer(qint32(size.width())) && writeAnswer(qint32(size.height()));
}

bool answerImage(const QImage& image)
{
    const QImage::Format format = image.format() == QImage::Format_ARGB32_Premultiplied ? image.format()
                                  : image.hasAlphaChannel()                             ? QImage::Format_ARGB32
                                                                                         : QImage::Format_RGB32;
    if (!writeAnswer(ANSWER_IMAGE) || !writeAnswer(qint32(image.width())) || !writeAnswer(qint32(image.height())) ||
        !writeAnswer(qint32(format)))
        return false;
    const qint64 rowBytes = qint64(image.width()) * 4;
    if (image.format() == format)
    {
        for (int y = 0; y < image.height(); ++y)
        {
            if (!writeAnswer(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes))
                return false;
        }
        return true;
    }
    // Converted a strip at a time, so that a picture of another format never takes its 32-bit size twice over.
    constexpr int STRIP = 256;
    for (int y = 0; y < image.height(); y += STRIP)
    {
        const QImage strip = image.copy(0, y, image.width(), qMin(STRIP, image.height() - y)).convertToFormat(format);
        if (strip.isNull())
            return false;
        for (int row = 0; row < strip.height(); ++row)
        {
            if (!writeAnswer(reinterpret_cast<const char*>(strip.constScanLine(row)), rowBytes))
                return false;
        }
    }
    return true;
}
