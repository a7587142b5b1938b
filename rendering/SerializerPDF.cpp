/*
 * Writes PDF files through libharu and adds the spot colours itself. beginPage adds a page and
 * registers placeholder objects for its colour spaces, draw and writeColor fill the content
 * stream, and save adds the keywords and lets writeDocument put out the objects, with the real
 * colour space bodies in place of the placeholders. onError stores the first reported error in
 * m_error and check turns it into an exception, so check has to follow the library calls.
 * m_pathOpen and the current point carry the path state from one command to the next.
 */
#include "rendering/SerializerPDF.h"

#include "common/Exception.h"
#include "rendering/NumberFormat.h"

#include <QCoreApplication>
#include <cstdio>
#include <hpdf.h>
#include <hpdf_doc.h>
#include <hpdf_objects.h>
#include <hpdf_pages.h>
#include <hpdf_streams.h>
#include <stdexcept>

using Rendering::formatNumber;

namespace
{

// Readable texts of the libharu errors an export can meet (error numbers from hpdf_error.h).
struct ErrorText
{
    unsigned long code;
    const char* text;
};
constexpr ErrorText ERROR_TEXTS[] = {
    {HPDF_FAILD_TO_ALLOC_MEM, "out of memory"},
    {HPDF_INVALID_DOCUMENT, "invalid document"},
    {HPDF_INVALID_OBJECT, "invalid object"},
    {HPDF_INVALID_PAGE, "invalid page"},
    {HPDF_INVALID_PARAMETER, "invalid parameter"},
    {HPDF_INVALID_STREAM, "invalid stream"},
    {HPDF_PAGE_INVALID_GMODE, "drawing operator out of order"},
    {HPDF_PAGE_INVALID_SIZE, "page side outside 3 to 14400 points"},
    {HPDF_REAL_OUT_OF_RANGE, "number out of range"},
    {HPDF_STREAM_EOF, "unexpected end of stream"},
    {HPDF_XREF_COUNT_ERR, "too many objects"},
    {HPDF_ZLIB_ERROR, "compression failed"},
};

// A code that is not in the table gives a general text; the message built by check also carries
// the number.
QString errorText(unsigned long code)
{
    for (const ErrorText& e : ERROR_TEXTS)
        if (e.code == code)
            return QString::fromLatin1(e.text);
    return QStringLiteral("internal error");
}

// The error handler only records: throwing through libharu's C frames would skip its clean-up.
void HPDF_STDCALL onError(HPDF_STATUS errorNo, HPDF_STATUS detailNo, void* userData)
{
    auto* error = static_cast<SerializerPDF::LibraryError*>(userData);
    // Keeps the first error since the last check, as one failing call can set off further ones.
    if (error->errorNo == 0)
    {
        error->errorNo = errorNo;
        error->detailNo = detailNo;
    }
}

// Chunk size of the output stream's buffers.
constexpr HPDF_UINT OUTPUT_BUFFER_SIZE = 64 * 1024;

// The registration colour: full tint on all four plates.
const char REGISTRATION_SEPARATION[] =
    "/Separation/All/DeviceCMYK<</C0[0.0 0.0 0.0 0.0]/C1[1.0 1.0 1.0 1.0]/Domain[0 1]/FunctionType 2/N 1.0"
    "/Range[0.0 1.0 0.0 1.0 0.0 1.0 0.0 1.0]>>";

// The function of type 2 with exponent 1 blends linearly from no ink at tint 0 to the given CMYK
// at tint 1, so cyan 0.8 at tint 0.5 gives 0.4. An empty spot name gives an empty text, which
// beginPage takes as no colour space. The colour must already be CMYK.
std::string separation(const QString& spot, const QColor& color)
{
    if (spot.isEmpty())
        return {};
    return QStringLiteral("/Separation/%1/DeviceCMYK<</C0[0.0 0.0 0.0 0.0]/C1[%2 %3 %4 %5]/Domain[0 1]"
                          "/FunctionType 2/N 1.0/Range[0.0 1.0 0.0 1.0 0.0 1.0 0.0 1.0]>>")
        .arg(QString::fromStdString(Rendering::pdfName(spot)), formatNumber(color.cyanF()),
             formatNumber(color.magentaF()), formatNumber(color.yellowF()), formatNumber(color.blackF()))
        .toStdString();
}

// Gives access to the content stream for operators written past libharu's page functions. attr is
// untyped, so the argument must be a page object and not another dictionary.
HPDF_Stream pageStream(HPDF_Page page)
{
    return static_cast<HPDF_PageAttr>(page->attr)->stream;
}

HPDF_STATUS writeBytes(HPDF_Stream stream, const std::string& text)
{
    return HPDF_Stream_Write(stream, reinterpret_cast<const HPDF_BYTE*>(text.data()),
                             static_cast<HPDF_UINT>(text.size()));
}

bool isAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7f)
            return false;
    return true;
}

struct StreamDeleter
{
    void operator()(HPDF_Stream stream) const { HPDF_Stream_Free(stream); }
};

} // namespace

namespace Rendering
{

// Bytes outside ! to ~ and the delimiters become # and two hexadecimal digits of the UTF-8 form.
// Gold 1 gives Gold#201, read back as #20 followed by 1, and é gives #C3#A9. The # is escaped too,
// or it would start an escape itself.
std::string pdfName(const QString& name)
{
    static const std::string DELIMITERS = "()<>[]{}/%#";
    std::string out;
    for (const char ch : name.toUtf8())
    {
        // char can be signed: as a negative number the byte C3 would print as FFFFFFC3.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < '!' || byte > '~' || DELIMITERS.find(ch) != std::string::npos)
        {
            char hex[4];
            std::snprintf(hex, sizeof hex, "#%02X", byte);
            out += hex;
        }
        else
        {
            out += ch;
        }
    }
    return out;
}

} // namespace Rendering

// HPDF_Free releases the document together with its pages and other objects, so m_page and the
// pointers in m_colorSpaces are borrowed and must not be freed separately.
void SerializerPDF::DocDeleter::operator()(_HPDF_Doc_Rec* doc) const
{
    HPDF_Free(doc);
}

SerializerPDF::SerializerPDF(const SerializerColors& colors, bool compress)
    : m_front(colors.front.toCmyk()), m_back(colors.back.toCmyk()), m_frontSpot(colors.frontSpot),
      m_backSpot(colors.backSpot)
{
    // libharu keeps the address of m_error for the life of the document, so this object has to
    // stay where it is.
    m_doc.reset(HPDF_New(onError, &m_error));
    if (!m_doc)
        throw std::logic_error("ERROR: cannot create pdf object");
    const QByteArray producer =
        QStringLiteral("Veltrane Tessara %1").arg(QCoreApplication::applicationVersion()).toUtf8();
    HPDF_SetInfoAttr(m_doc.get(), HPDF_INFO_PRODUCER, producer.constData());
    HPDF_SetCompressionMode(m_doc.get(), compress ? HPDF_COMP_ALL : HPDF_COMP_NONE);
    HPDF_SetPageMode(m_doc.get(), HPDF_PAGE_MODE_USE_OUTLINE);
    check("create the document");
}

SerializerPDF::~SerializerPDF() = default;

void SerializerPDF::check(const char* operation)
{
    if (m_error.errorNo == 0)
        return;
    const LibraryError error = m_error;
    // Both records are cleared before the throw: onError would ignore new errors while the old one
    // stands, and libharu keeps a record of its own.
    m_error = {};
    HPDF_ResetError(m_doc.get());
    throw Exception(QStringLiteral("Can't %1 of the PDF file: %2 (error_no=%3, detail_no=%4)")
                        .arg(QString::fromLatin1(operation), errorText(error.errorNo))
                        .arg(error.errorNo, 4, 16, QLatin1Char('0'))
                        .arg(error.detailNo));
}

// Only stored here and written by save, so a later call replaces the list, and an empty list
// writes no entry.
void SerializerPDF::setKeywords(const QStringList& keywords)
{
    m_keywords = keywords.join(QStringLiteral(", "));
}

void SerializerPDF::addColorSpace(_HPDF_Dict_Rec* colorSpaces, const char* key, ColorSpaceRole role)
{
    // An empty array stands in for the colour space in the object model; the output pass writes its body.
    HPDF_Array placeholder = HPDF_Array_New(m_doc->mmgr);
    if (!placeholder)
        return;
    // Registering the array first makes it an indirect object: the dictionary then holds a
    // reference, and writeDocument meets the array as an entry of its own. Added to the dictionary
    // first, it would be written in place as an empty array.
    HPDF_Xref_Add(m_doc->xref, placeholder);
    HPDF_Dict_Add(colorSpaces, key, placeholder);
    m_colorSpaces.push_back({placeholder, role});
}

void SerializerPDF::beginPage(double width, double height)
{
    // Must run while m_page is still the previous page, because a dangling path has to be ended
    // there.
    endOpenPath();
    m_currentX = 0;
    m_currentY = 0;
    // Differs from 0, 1 and 2, so the first use of one of these slots writes its operator; a PDF
    // page does not inherit the colour of the page before.
    m_lastSlot = 3;
    m_frontSeparation = separation(m_frontSpot, m_front);
    m_backSeparation = separation(m_backSpot, m_back);

    HPDF_Doc doc = m_doc.get();
    HPDF_Page page = HPDF_Page_New(doc->mmgr, doc->xref);
    check("add a page");
    if (!page)
        throw Exception(QStringLiteral("Can't add a page of the PDF file"));
    // A page made with HPDF_Page_New has no filter yet, so the compression mode of the document
    // reaches its content only through this call.
    if (doc->compression_mode & HPDF_COMP_TEXT)
        HPDF_Page_SetFilter(page, HPDF_STREAM_FILTER_FLATE_DECODE);
    HPDF_Pages_AddKids(doc->cur_pages, page);
    HPDF_List_Add(doc->page_list, page);
    doc->cur_page = page;
    check("add a page");
    m_page = page;

    auto* resources = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(page, "Resources", HPDF_OCLASS_DICT));
    HPDF_Dict colorSpaces = HPDF_Dict_New(doc->mmgr);
    if (!resources || !colorSpaces)
        throw Exception(QStringLiteral("Can't add the colour spaces of a PDF page"));
    HPDF_Dict_Add(resources, "ColorSpace", colorSpaces);
    // CS0 exists on each page, CS1 and CS2 only with a spot name, which is the same condition
    // under which writeColor uses them.
    addColorSpace(colorSpaces, "CS0", ColorSpaceRole::Registration);
    if (!m_frontSeparation.empty())
        addColorSpace(colorSpaces, "CS1", ColorSpaceRole::Front);
    if (!m_backSeparation.empty())
        addColorSpace(colorSpaces, "CS2", ColorSpaceRole::Back);
    check("add the colour spaces");

    HPDF_Page_SetLineWidth(page, 1);
    // libharu accepts sides of 3 to 14400 points; a page 2 points wide ends in an exception from
    // the check below.
    HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(width));
    HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(height));
    check("set the page size");
}

// Drops an unfinished path without painting it. With no open path it writes nothing, so it can be
// called at any point.
void SerializerPDF::endOpenPath()
{
    if (m_pathOpen && m_page)
        HPDF_Page_EndPath(m_page);
    m_pathOpen = false;
}

// The operators go straight into the content stream and libharu does not learn of them, so
// m_lastSlot is what tells the current fill colour. A spot colour is used at tint 1, its full
// strength.
void SerializerPDF::writeColor(int slot)
{
    if (slot == m_lastSlot)
        return;
    // A colour operator is not allowed inside a path: end a dangling one first.
    endOpenPath();
    std::string op;
    if (slot == 1 && !m_frontSpot.isEmpty())
        op = "/CS1 cs 1  scn\n";
    else if (slot == 0 && !m_backSpot.isEmpty())
        op = "/CS2 cs 1  scn\n";
    else if (slot == 0 || slot == 1)
    {
        const QColor& c = slot == 1 ? m_front : m_back;
        op = QStringLiteral("%1 %2 %3 %4 k\n")
                 .arg(formatNumber(c.cyanF()), formatNumber(c.magentaF()), formatNumber(c.yellowF()),
                      formatNumber(c.blackF()))
                 .toStdString();
    }
    else
        op = "/CS0 cs 1  scn\n";
    writeBytes(pageStream(m_page), op);
    m_lastSlot = slot;
}

void SerializerPDF::draw(const DrawCommandList& commands, double dx, double dy)
{
    if (!m_page)
        throw Exception(QStringLiteral("Can't draw into a PDF file without a page"));
    bool skip = false;
    for (const DrawCommand& c : commands)
    {
        if (c.type == DrawCommand::SetColor)
        {
            // A fully transparent background is not painted.
            skip = c.colorIndex == 0 && m_back.alpha() == 0;
            if (!skip)
                writeColor(c.colorIndex);
            continue;
        }
        if (skip)
            continue;
        switch (c.type)
        {
        case DrawCommand::ClosePath:
            if (m_pathOpen)
                HPDF_Page_ClosePath(m_page);
            break;
        case DrawCommand::MoveTo:
        case DrawCommand::LineTo:
        case DrawCommand::RLineTo: {
            // PDF has no relative line operator, so the current point is tracked here. With dx 5
            // and dy 0, MoveTo (10, 20) sets (15, 20) and RLineTo (0, -8) then draws to (15, 12);
            // the offset is not added a second time.
            if (c.type == DrawCommand::RLineTo)
            {
                m_currentX += c.x1;
                m_currentY += c.y1;
            }
            else
            {
                m_currentX = dx + c.x1;
                m_currentY = dy + c.y1;
            }
            // Single precision is used only for output. The running sum stays in double, so
            // rounding does not build up over a chain of relative lines.
            const auto x = static_cast<HPDF_REAL>(m_currentX);
            const auto y = static_cast<HPDF_REAL>(m_currentY);
            // A segment without a current point starts the subpath instead.
            if (c.type == DrawCommand::MoveTo || !m_pathOpen)
                HPDF_Page_MoveTo(m_page, x, y);
            else
                HPDF_Page_LineTo(m_page, x, y);
            m_pathOpen = true;
            break;
        }
        case DrawCommand::CurveTo:
            // A curve needs a current point; without an open path it starts from the last tracked
            // position.
            if (!m_pathOpen)
                HPDF_Page_MoveTo(m_page, static_cast<HPDF_REAL>(m_currentX), static_cast<HPDF_REAL>(m_currentY));
            HPDF_Page_CurveTo(m_page, static_cast<HPDF_REAL>(dx + c.x1), static_cast<HPDF_REAL>(dy + c.y1),
                              static_cast<HPDF_REAL>(dx + c.x2), static_cast<HPDF_REAL>(dy + c.y2),
                              static_cast<HPDF_REAL>(dx + c.x3), static_cast<HPDF_REAL>(dy + c.y3));
            m_currentX = dx + c.x3;
            m_currentY = dy + c.y3;
            m_pathOpen = true;
            break;
        case DrawCommand::Fill:
            // libharu reports a fill without a path as an operator out of order, so such a fill is
            // left out.
            if (m_pathOpen)
                HPDF_Page_Fill(m_page);
            m_pathOpen = false;
            break;
        // NewPath also ends up here if it arrives: a PDF path needs no opening operator and starts
        // with its first moveto.
        default:
            break;
        }
        // Checked after each command, so the exception comes at the first one that libharu
        // reports.
        check("draw");
    }
}

// The brackets complete the array that the empty placeholder stands for.
std::string SerializerPDF::colorSpaceBody(ColorSpaceRole role) const
{
    const std::string text = role == ColorSpaceRole::Registration ? std::string(REGISTRATION_SEPARATION)
                             : role == ColorSpaceRole::Front      ? m_frontSeparation
                                                                  : m_backSeparation;
    return "[\n" + text + "\n]";
}

// Writes the header, the objects, the cross-reference table and the trailer in this order, because
// the table needs the offsets noted while the objects are written.
void SerializerPDF::writeDocument(QByteArray& out)
{
    HPDF_Doc doc = m_doc.get();
    // The deleter also frees the stream when a check throws. Its memory comes from the document's
    // memory manager, so it must be gone before the document is.
    std::unique_ptr<_HPDF_Stream_Rec, StreamDeleter> stream(HPDF_MemStream_New(doc->mmgr, OUTPUT_BUFFER_SIZE));
    if (!stream)
        throw Exception(QStringLiteral("Can't allocate the PDF output stream"));
    HPDF_Stream s = stream.get();
    // The second line is a comment with four bytes above 127, which marks the file as binary for
    // programs that transfer it.
    writeBytes(s, std::string("%PDF-1.3\n%\xB7\xBE\xAD\xAA\n"));

    HPDF_Xref xref = doc->xref;
    HPDF_Dict_Add(xref->trailer, "Root", doc->catalog);
    HPDF_Dict_Add(xref->trailer, "Info", doc->info);
    check("prepare the trailer");

    const HPDF_UINT count = xref->entries->count;
    // Entry 0 heads the list of free objects and has no body to write.
    for (HPDF_UINT i = 1; i < count; ++i)
    {
        HPDF_XrefEntry entry = HPDF_Xref_GetEntry(xref, i);
        // The stream begins with the file header, so its size is the file offset of the next
        // object: after the 15 header bytes object 1 starts at 15. It must be read before the
        // object's own first line is written.
        entry->byte_offset = s->size;
        char header[48];
        std::snprintf(header, sizeof header, "%u %u obj\n", i, static_cast<unsigned>(entry->gen_no));
        writeBytes(s, header);
        bool custom = false;
        for (const ColorSpaceObject& cs : m_colorSpaces)
        {
            // Compared by address, so each page's placeholders are recognised although their
            // contents are equally empty.
            if (cs.object == entry->obj)
            {
                writeBytes(s, colorSpaceBody(cs.role));
                custom = true;
                break;
            }
        }
        if (!custom)
            HPDF_Obj_WriteValue(entry->obj, s, nullptr);
        writeBytes(s, "\nendobj\n");
        check("write an object");
    }

    // startxref must point at the word xref, so the offset is taken before that word is written.
    const HPDF_UINT xrefOffset = s->size;
    char line[64];
    std::snprintf(line, sizeof line, "xref\n0 %u\n", count);
    writeBytes(s, line);
    for (HPDF_UINT i = 0; i < count; ++i)
    {
        HPDF_XrefEntry entry = HPDF_Xref_GetEntry(xref, i);
        // Each entry takes exactly 20 bytes, since readers find an entry by multiplying its
        // number: ten digits, a space, five digits, a space, the type, CR and LF. An object in use
        // at offset 15 with generation 0 gives 0000000015 00000 n.
        std::snprintf(line, sizeof line, "%010u %05u %c\r\n", entry->byte_offset, static_cast<unsigned>(entry->gen_no),
                      entry->entry_typ);
        writeBytes(s, line);
    }
    // Size is the highest object number plus one, which equals count because entry 0 is included.
    HPDF_Dict_AddNumber(xref->trailer, "Size", static_cast<HPDF_INT32>(count));
    writeBytes(s, "trailer\n");
    HPDF_Dict_Write(xref->trailer, s, nullptr);
    std::snprintf(line, sizeof line, "\nstartxref\n%u\n%%%%EOF\n", xrefOffset);
    writeBytes(s, line);
    check("write the cross-reference table");

    const HPDF_UINT size = s->size;
    out.resize(static_cast<int>(size));
    HPDF_Stream_Seek(s, 0, HPDF_SEEK_SET);
    // Goes in as the number of bytes wanted and comes back as the number read, which the test
    // below compares.
    HPDF_UINT read = size;
    HPDF_Stream_Read(s, reinterpret_cast<HPDF_BYTE*>(out.data()), &read);
    check("read back");
    if (read != size)
        throw Exception(QStringLiteral("Can't read back the PDF file: %1 of %2 bytes").arg(read).arg(size));
}

QByteArray SerializerPDF::save()
{
    // The last draw call may have left a path without a fill, and the page content must not end
    // inside it.
    endOpenPath();
    if (!m_keywords.isEmpty())
    {
        if (isAscii(m_keywords))
        {
            HPDF_SetInfoAttr(m_doc.get(), HPDF_INFO_KEYWORDS, m_keywords.toLatin1().constData());
        }
        else
        {
            // A PDF text string (ISO 32000-1, 7.9.2.2): UTF-16BE after the byte-order mark FE FF, written as a
            // hexadecimal string so that no byte of the text can end the string early.
            QByteArray utf16("\xFE\xFF", 2);
            for (const QChar c : m_keywords)
            {
                // High byte first, so é gives 00 E9. A QChar is one UTF-16 unit, so a character
                // beyond U+FFFF passes through as its two surrogates.
                utf16 += static_cast<char>(c.unicode() >> 8);
                utf16 += static_cast<char>(c.unicode() & 0xff);
            }
            HPDF_Binary keywords = HPDF_Binary_New(m_doc->mmgr, reinterpret_cast<HPDF_BYTE*>(utf16.data()),
                                                   static_cast<HPDF_UINT>(utf16.size()));
            if (keywords)
                HPDF_Dict_Add(m_doc->info, "Keywords", keywords);
        }
        check("write the keywords");
    }
    QByteArray out;
    writeDocument(out);
    if (out.isEmpty())
        throw Exception(QStringLiteral("Can't write the PDF file: the output is empty"));
    return out;
}
