// Paints a picture on a printer at its true size, at the top-left corner of the printer's page area.
#pragma once

#include "rendering/ISerializer.h"
#include "rendering/SerializerColors.h"

#include <QSizeF>

class QPrinter;

/// One print job per draw call. Throws Exception when the printer cannot start a job.
class SerializerPrinter : public ISerializer
{
public:
    /// Reads `front` and `back` as CMYK; `printer` is not owned and must outlive the serializer.
    SerializerPrinter(const SerializerColors& colors, QPrinter* printer);

    /// Every page but the first asks the printer for a new page.
    void beginPage(double width, double height) override;
    /// One point is one point on paper whatever the printer's resolution; no anti-aliasing hints.
    void draw(const DrawCommandList& commands, double dx, double dy) override;

private:
    QColor slotColor(int slot) const;

    QPrinter* m_printer;
    QColor m_front;
    QColor m_back;
    QSizeF m_pageSize;
    bool m_firstPage = true;
};
