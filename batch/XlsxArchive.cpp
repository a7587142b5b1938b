/*
 * Serves single parts of a ZIP package held in memory. One QuaZip stays open over a buffer on the
 * object's own copy of the bytes, from the constructor to the destructor. contains() and read()
 * both move its current-file position, and each sets it anew, so neither depends on an earlier
 * call.
 */
#include "batch/XlsxArchive.h"

#include "common/Exception.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace Batch
{

namespace
{

constexpr qint64 READ_CHUNK_BYTES = 64 * 1024;

// ZIP entry names carry no leading slash, while a part may be named absolutely: "/xl/workbook.xml"
// becomes "xl/workbook.xml".
QString stripLeadingSlash(const QString& partName)
{
    return partName.startsWith(QLatin1Char('/')) ? partName.mid(1) : partName;
}

} // namespace

XlsxArchive::XlsxArchive(const QByteArray& bytes, qint64 maxPartBytes)
    : m_bytes(bytes), m_zip(std::make_unique<QuaZip>(&m_buffer)), m_maxPartBytes(maxPartBytes)
{
    // The buffer needs its data before open() reads through it. It points at the member copy, so
    // the caller's array may go away.
    m_buffer.setBuffer(&m_bytes);
    if (!m_zip->open(QuaZip::mdUnzip))
        throw Exception(QStringLiteral("Not an XLSX workbook: the file is not a ZIP archive"));
}

XlsxArchive::~XlsxArchive()
{
    m_zip->close();
}

bool XlsxArchive::contains(const QString& partName)
{
    return m_zip->setCurrentFile(stripLeadingSlash(partName), QuaZip::csInsensitive);
}

QByteArray XlsxArchive::read(const QString& partName)
{
    const QString name = stripLeadingSlash(partName);
    if (!m_zip->setCurrentFile(name, QuaZip::csInsensitive))
        throw Exception(QStringLiteral("Not an XLSX workbook: part '%1' is missing").arg(name));
    QuaZipFile file(m_zip.get());
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(
            QStringLiteral("Unable to read part '%1' of the workbook (error %2)").arg(name).arg(file.getZipError()));
    // The sizes in the ZIP headers may lie, so the cap is enforced on the bytes actually inflated.
    QByteArray content;
    char chunk[READ_CHUNK_BYTES];
    for (;;)
    {
        const qint64 count = file.read(chunk, READ_CHUNK_BYTES);
        if (count < 0)
            throw Exception(QStringLiteral("Unable to read part '%1' of the workbook (error %2)")
                                .arg(name)
                                .arg(file.getZipError()));
        if (count == 0)
            break;
        // Tested before appending, so the content never grows past the cap; a part of exactly the
        // cap passes.
        if (content.size() + count > m_maxPartBytes)
            throw Exception(QStringLiteral("Part '%1' of the workbook is larger than %2 bytes when uncompressed")
                                .arg(name)
                                .arg(m_maxPartBytes));
        content.append(chunk, static_cast<int>(count));
    }
    // The checksum is compared when the fully read entry is closed, so damaged data may show only
    // in the error code after close().
    file.close();
    if (file.getZipError() != UNZ_OK)
        throw Exception(QStringLiteral("Unable to read part '%1' of the workbook: damaged data (error %2)")
                            .arg(name)
                            .arg(file.getZipError()));
    return content;
}

} // namespace Batch
