// Paints a picture into an ARGB32 image at a resolution, bounded by a pixel limit; used for raster exports and
// previews.
#pragma once

#include "rendering/ISerializer.h"
#include "rendering/SerializerColors.h"

#include <QImage>

/// Each instance paints its own image; usable on any thread.
class SerializerImage : public ISerializer
{
public:
    /// Reads `front` and `back` as RGB. `dpi` dots per inch; `maxPixels` bounds the longer side of the image.
    SerializerImage(const SerializerColors& colors, double dpi, int maxPixels);

    void setKeywords(const QStringList& keywords) override { m_keywords = keywords; }
    bool keepsKeywords() const override { return true; }
    /// Creates a transparent image of the page at the resolution, shrunk to `maxPixels` on its longer side when
    /// larger (its dots per metre drop by the same factor). A page that rounds to 0 pixels, or one that cannot be
    /// allocated, leaves a null image. The keywords become the image text "hint".
    void beginPage(double width, double height) override;
    /// Bars are painted without anti-aliasing, text outlines with it.
    void draw(const DrawCommandList& commands, double dx, double dy) override;

    QImage image() const { return m_image; }
    double dpi() const { return m_dpi; }
    QStringList keywords() const { return m_keywords; }

private:
    QColor slotColor(int slot) const;
    double px(double points) const { return points * (m_scale * m_dpi) / 72.0; }

    double m_dpi;
    int m_maxPixels;
    double m_scale = 1.0;
    QImage m_image;
    QStringList m_keywords;
    QColor m_front;
    QColor m_back;
};
