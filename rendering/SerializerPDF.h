// PDF in CMYK with named separations, built on libharu's object model with its own page creation and output pass.
#pragma once

#include "rendering/ISerializer.h"
#include "rendering/SerializerColors.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <string>
#include <vector>

struct _HPDF_Doc_Rec;
struct _HPDF_Dict_Rec;

/// Every page carries three Separation colour spaces: /CS0 registration, /CS1 the front spot colour and /CS2 the
/// back spot colour (the last two only when named). Library errors are recorded by the error handler and thrown
/// as Exception after the failing call; no exception passes through libharu's frames.
class SerializerPDF : public ISerializer
{
public:
    /// Reads `front` and `back` as CMYK. Throws std::logic_error "ERROR: cannot create pdf object" when no
    /// document can be made.
    SerializerPDF(const SerializerColors& colors, bool compress);
    ~SerializerPDF() override;
    SerializerPDF(const SerializerPDF&) = delete;
    SerializerPDF& operator=(const SerializerPDF&) = delete;

    /// A page of `width` x `height` points; throws Exception when a side is outside 3 to 14400 points.
    void beginPage(double width, double height) override;
    void draw(const DrawCommandList& commands, double dx, double dy) override;
    /// Joined with ", " into the Info dictionary's /Keywords when the document is saved: a literal string for
    /// ASCII, else a UTF-16BE text string with its byte-order mark written in hexadecimal.
    void setKeywords(const QStringList& keywords) override;
    bool keepsKeywords() const override { return true; }

    /// The finished file; call once, after the last page. Throws Exception when the output pass fails.
    QByteArray save();

    /// The recorded library error (0 when none); exposed for the error handler.
    struct LibraryError
    {
        unsigned long errorNo = 0;
        unsigned long detailNo = 0;
    };

private:
    enum class ColorSpaceRole
    {
        Registration,
        Front,
        Back,
    };
    struct ColorSpaceObject
    {
        void* object;
        ColorSpaceRole role;
    };
    struct DocDeleter
    {
        void operator()(_HPDF_Doc_Rec* doc) const;
    };

    void check(const char* operation);
    void writeColor(int slot);
    void addColorSpace(_HPDF_Dict_Rec* colorSpaces, const char* key, ColorSpaceRole role);
    std::string colorSpaceBody(ColorSpaceRole role) const;
    void writeDocument(QByteArray& out);
    void endOpenPath();

    double m_currentX = 0;
    double m_currentY = 0;
    QColor m_front;
    QColor m_back;
    QString m_frontSpot;
    QString m_backSpot;
    QString m_keywords;
    int m_lastSlot = 3;
    LibraryError m_error;
    std::unique_ptr<_HPDF_Doc_Rec, DocDeleter> m_doc;
    _HPDF_Dict_Rec* m_page = nullptr;
    std::string m_frontSeparation;
    std::string m_backSeparation;
    std::vector<ColorSpaceObject> m_colorSpaces;
    bool m_pathOpen = false;
};

namespace Rendering
{

/// A PDF name (without its slash) for a spot colour: UTF-8 bytes, with every byte outside "!" to "~" and each of
/// ( ) < > [ ] { } / % # written as "#" and two hexadecimal digits.
std::string pdfName(const QString& name);

} // namespace Rendering
