// The ZIP package of an XLSX workbook, read from memory with a cap on the size of every part.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <memory>

class QuaZip;

namespace Batch
{

/// The largest uncompressed part read from a workbook; a larger one (a ZIP bomb, or a sheet too big to edit)
/// throws instead of exhausting memory.
constexpr qint64 MAX_XLSX_PART_BYTES = 64LL * 1024 * 1024;

/// Reads the parts of an OPC package (ECMA-376 Part 2) held in memory. Throws Exception when the bytes are not a
/// ZIP archive. Used by one thread.
class XlsxArchive
{
public:
    explicit XlsxArchive(const QByteArray& bytes, qint64 maxPartBytes = MAX_XLSX_PART_BYTES);
    ~XlsxArchive();
    XlsxArchive(const XlsxArchive&) = delete;
    XlsxArchive& operator=(const XlsxArchive&) = delete;

    /// True when the package has the part (name without leading "/", case ignored as OPC part names are).
    bool contains(const QString& partName);
    /// The uncompressed part. Throws Exception when it is missing, damaged or larger than the cap.
    QByteArray read(const QString& partName);

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    std::unique_ptr<QuaZip> m_zip;
    qint64 m_maxPartBytes;
};

} // namespace Batch
