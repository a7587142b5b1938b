// Reading an outside picture and searching it for barcodes. The bytes are read with the bounds of ImageLimit.h, the
// picture is decoded and then searched by the picture reader, the child process that the kernel holds to memory,
// time and no files (reading/PictureReader.h); the program itself never runs a decoder or the barcode search on an
// outside picture. The calls block their thread: the window calls them from a thread of its own and can end them at
// once from the GUI thread through a PictureReadCancel.
#pragma once

#include "reading/ImageLimit.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <atomic>
#include <functional>

/// One symbol the search found, as QZXing reported it.
struct FoundSymbol
{
    QString format;       ///< QZXing's format name, such as "QR_CODE" (QZXing::decoderFormatToString)
    QString text;         ///< the decoded text
    QVariantMap metadata; ///< the result's metadata, keyed by QZXing's names ("UPC_EAN_EXTENSION" for an add-on)
};

/// The enlarging search ends once a side of the picture passes this many pixels.
inline constexpr int MAX_ENLARGED_SIDE = 1024;

/// How the decoded picture is searched.
enum class PictureSearch
{
    Once,      ///< one plain pass over the picture as it is (the parse mode)
    Enlarging, ///< the importer's: the picture as it is, then doubled while it is small, until a symbol is found
};

/// Ends a reading from any thread: each wait of the reading (the file, the child's answer, the child's end) gives up
/// within a tenth of a second, the child is ended, and the reading returns with `cancelled` set.
class PictureReadCancel
{
public:
    /// `alsoWhen`, when given, is asked as often as the flag (a stop request of the program); any thread.
    explicit PictureReadCancel(std::function<bool()> alsoWhen = {});
    void cancel();
    bool isCancelled() const;

private:
    std::atomic<bool> m_cancelled{false};
    const std::function<bool()> m_alsoWhen;
};

struct PictureReadOptions
{
    PictureSearch search = PictureSearch::Once;
    /// The picture the import popup shows comes back too: the last size searched. Otherwise no pixel is handed over.
    bool wantImage = false;
    const PictureReadCancel* cancel = nullptr;
};

/// How one reading ended.
struct PictureSearchResult
{
    /// A refusal (too large, size untold, format not read, too much memory or time, a failed decoder), or with
    /// wantImage the picture searched; read.image is null otherwise.
    BoundedImage read;
    bool decoded = false;          ///< the bytes held a picture, decoded and searched; false: "UNABLE TO LOAD IMAGE"
    QVector<FoundSymbol> symbols;  ///< every symbol the search found, in QZXing's order
    bool cancelled = false;        ///< the reading was ended by its PictureReadCancel; nothing else counts
};

/// Reads the file at the path whole (a FIFO or a pipe within one deadline in all), then decodes and searches it in
/// the picture reader. A path where no file can be read gives an empty result (not decoded, no refusal).
PictureSearchResult searchPictureFile(const QString& path, const PictureReadOptions& options);

/// Decodes and searches the bytes in the picture reader. `nameHint` only names a format that is not read when the
/// bytes themselves do not tell it (see readPictureHeaders).
PictureSearchResult searchPictureData(const QByteArray& bytes, const QString& nameHint,
                                      const PictureReadOptions& options);
