// Decoding an outside picture in a child process of ours that the kernel holds to memory, CPU time and no files: a
// decoder that a crafted picture crashes, loops or fills with allocations ends only the child, and a document that
// names files (an SVG image or style sheet) cannot have any opened. The child gets the bytes, never a path, needs no
// display, and hands back the decoded picture as 32-bit pixels or a reason.
//
// Both sides of the hand-over live here: the parent's start of the child, its wait and the reading of the answer, and
// the child's answer. The child's confinement is in PictureConfinement.h, its own flow in PictureReaderMain.cpp.
#pragma once

#include "reading/ImageLimit.h"
#include "reading/PictureConfinement.h"
#include "reading/PictureSearch.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

/// What one child may take.
struct PictureReaderLimits
{
    qint64 baseBytes = qint64(300) << 20; ///< address space for the reader itself and a picture's decoder
    int bytesPerPixel = 6;               ///< and so much more for each pixel the picture declares
    qint64 maxBytes = qint64(1536) << 20; ///< never more than this
    int cpuSeconds = 10;                 ///< CPU time, enforced by the kernel in the child
    int wallSeconds = 15;                ///< time the parent waits before it ends the child's process group
    /// Tests only: a part of the confinement the child leaves out, to show that the other holds alone.
    LeftOutConfinement leftOut = LeftOutConfinement::Nothing;
};

/// The limits the next children get; tests lower the times. GUI or main thread only, as the reading is.
void setPictureReaderLimits(const PictureReaderLimits& limits);
PictureReaderLimits pictureReaderLimits();

/// The memory a child may take for a picture of `pixels` declared pixels (0 when the size is not yet known), whose
/// decoder takes `decoderBytesPerPixel` more for each pixel (PictureFormat::decoderBytesPerPixel).
qint64 pictureMemoryLimit(const PictureReaderLimits& limits, qint64 pixels, int decoderBytesPerPixel = 0);

/// "The picture needs more memory than %1 MB to read".
QString pictureNeedsMoreMemoryText(qint64 bytes);
/// "The picture took longer than %1 s to read".
QString pictureTookTooLongText(int seconds);
/// "The picture's decoder failed".
QString pictureDecoderFailedText();

/// What a child is asked besides decoding the picture.
struct PictureReaderRequest
{
    bool search = false;                 ///< the picture is searched for barcodes, and the symbols come back
    PictureSearch how = PictureSearch::Once;
    bool wantImage = true;               ///< the picture comes back (the last size searched)
};

/// The request as the child's last argument, and the argument back as a request (false for no request of ours).
QByteArray pictureReaderRequestArgument(const PictureReaderRequest& request);
bool readPictureReaderRequest(const char* argument, PictureReaderRequest& request);

/// The child as the parent starts it: the reader's path and its arguments, and its environment.
QByteArrayList pictureReaderCommand(const PictureReaderLimits& limits, const PictureReaderRequest& request);
QByteArrayList pictureReaderEnvironment();

/// Decodes the bytes in a child and, when asked, searches them there. Every wait (the child's answers, its end) gives
/// up within a tenth of a second of the cancel, which ends the child's process group at once.
PictureSearchResult runPictureReader(const QByteArray& bytes, const PictureReaderRequest& request,
                                     const PictureReadCancel* cancel);

/// How the last child ended: for the log and for tests.
struct PictureReaderRun
{
    int count = 0;            ///< how many children this process has started so far
    bool started = false;
    qint64 memoryLimit = 0;  ///< the limit the child set itself, in bytes; 0 when it set none
    qint64 peakBytes = 0;    ///< the child's largest resident size, as it told it; 0 when it ended without telling
    bool filesLocked = false; ///< the child could open no file while it decoded
    bool filtered = false;    ///< the child's seccomp filter barred sockets, signals and processes while it decoded
};
PictureReaderRun lastPictureReaderRun();

// The child's side.

/// The child's exit code when an allocation failed where no decoder could catch it.
inline constexpr int PICTURE_READER_OUT_OF_MEMORY = 3;

/// Decodes a picture that its headers let through, as the child does: a document (SVG) is first sized by its own
/// reader and refused past the bound; `beforePixels` gets the size before any pixel is decoded and stops the decoding
/// by returning false. A decoded picture larger than the bound is refused all the same.
BoundedImage decodePicture(const QByteArray& bytes, const PictureHeaders& headers,
                           const std::function<bool(const QSize&)>& beforePixels);

/// The child's answers, written to its standard output.
void answerMemoryLimit(qint64 bytes);
/// Opens what the peak memory is told from, while files can still be opened.
void prepareAnswerPeakMemory();
void answerFilesLocked(bool locked);
void answerFiltered(bool filtered);
/// The most memory the child has held, before its final answer.
void answerPeakMemory();
/// A refusal: its text, whether it is for the size, and the size.
void answerRefusal(const BoundedImage& refusal);
void answerNoPicture();
void answerOutOfMemory();
/// The symbols the search found: at most MAX_FOUND_SYMBOLS, each with its format, its text and its add-on, every
/// length bounded; a symbol longer than the bounds is left out.
void answerSymbols(const QVector<FoundSymbol>& symbols);
/// The picture was decoded and searched at this size, and no pixel comes back.
void answerSearched(const QSize& size);
/// The picture as 32-bit pixels (ARGB32, premultiplied or not, or RGB32 where it has no alpha channel).
bool answerImage(const QImage& image);
