// SVG 1.1 Tiny in RGB, sized in centimetres, one path element per filled figure.
#pragma once

#include "rendering/ISerializer.h"
#include "rendering/SerializerColors.h"

#include <QByteArray>
#include <array>
#include <cstddef>

/// Writes the path elements of each drawn list at once (in centimetres) and keeps only their text until the
/// document is produced. Never fails.
class SerializerSVG : public ISerializer
{
public:
    /// Reads `front` and `back` as RGB (callers convert CMYK designs with the colour-managed converter).
    explicit SerializerSVG(const SerializerColors& colors);
    // m_base points into the buffer of this writer.
    SerializerSVG(const SerializerSVG&) = delete;
    SerializerSVG& operator=(const SerializerSVG&) = delete;

    /// Forgets every command drawn so far. The generator comment names the application version of this moment.
    void beginPage(double width, double height) override;
    void draw(const DrawCommandList& commands, double dx, double dy) override;

    /// The UTF-8 document of the commands drawn since the last beginPage. A figure not yet filled is left out.
    QByteArray document() const;
    /// The same text as document(), handed out without a copy; the writer is empty until the next beginPage.
    QByteArray takeDocument();

    /// "        <path fill=\"#rrggbb\" d=\"" of a colour slot, with the opacity of a colour that is not opaque.
    struct PathStart
    {
        char text[64];
        std::size_t size;
    };

private:
    static constexpr std::size_t NO_PATH = ~std::size_t(0);

    /// Makes room for `bytes` more characters after m_size.
    void reserve(std::size_t bytes);
    /// Where the next segment goes, after the start of a path element if none is open, with room for one command.
    char* openPath();
    char* writePathStart(char* out);
    /// Ends the open path element (or an empty one) with the colour of the last SetColor.
    void closePath();

    std::array<PathStart, 3> m_pathStarts{};
    bool m_backTransparent = false;

    /// The head of the document ("... <g ...>\n", m_headSize bytes before the ">\n"), the path elements written so
    /// far and the open one; m_text is sized to its capacity, and m_base is its data.
    QByteArray m_text;
    char* m_base = nullptr;
    std::size_t m_headSize = 0;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
    /// Where the open path element starts (NO_PATH: none), and the colour slot its start was written for.
    std::size_t m_pathStart = NO_PATH;
    int m_pathSlot = 2;
    /// The state of the last SetColor.
    int m_slot = 2;
    bool m_skip = false;
};
