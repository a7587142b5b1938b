// SVG 1.1 Tiny in RGB, sized in centimetres, one path element per filled figure.
#pragma once

#include "rendering/ISerializer.h"
#include "rendering/SerializerColors.h"

#include <QByteArray>

/// Keeps its own copies of the drawn commands (in centimetres) until the document is produced. Never fails.
class SerializerSVG : public ISerializer
{
public:
    /// Reads `front` and `back` as RGB (callers convert CMYK designs with the colour-managed converter).
    explicit SerializerSVG(const SerializerColors& colors);

    /// Forgets every command drawn so far.
    void beginPage(double width, double height) override;
    void draw(const DrawCommandList& commands, double dx, double dy) override;

    /// The UTF-8 document of the commands drawn since the last beginPage.
    QByteArray document() const;

private:
    QColor m_front;
    QColor m_back;
    DrawCommandList m_commands;
    double m_width = 0;
    double m_height = 0;
};
