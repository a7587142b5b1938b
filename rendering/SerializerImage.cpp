/*
 * Paints drawing commands into a raster image. beginPage fixes the pixel size and the reduction
 * m_scale, which draw then uses, so draw must follow it. Keywords have to be set before beginPage,
 * because that call stores them in the image.
 */
#include "rendering/SerializerImage.h"

#include "rendering/PaintCommands.h"

#include <QPainter>
#include <algorithm>

namespace
{

// The single-precision value of 0.0254 that the resolutions of earlier files were computed with.
constexpr double METRES_PER_INCH = 0.0254f;

} // namespace

SerializerImage::SerializerImage(const SerializerColors& colors, double dpi, int maxPixels)
    : m_dpi(dpi), m_maxPixels(maxPixels), m_front(colors.front.toRgb()), m_back(colors.back.toRgb())
{
}

QColor SerializerImage::slotColor(int slot) const
{
    if (slot == 0)
        return m_back;
    if (slot == 1)
        return m_front;
    // Full ink on all four plates, which shows as black; slot numbers without a colour here show
    // as magenta.
    if (slot == 2)
        return QColor::fromCmykF(1, 1, 1, 1);
    return QColor::fromRgbF(1, 0, 1);
}

void SerializerImage::beginPage(double width, double height)
{
    m_scale = 1;
    int w = int(width * m_dpi / 72 + 0.5);
    int h = int(height * m_dpi / 72 + 0.5);
    int dotsPerMeter = int(m_dpi / METRES_PER_INCH + 0.5);
    if (w > m_maxPixels || h > m_maxPixels)
    {
        // A side of 72 points at 300 dpi has 300 pixels. With a limit of 150, k is 0.5 and the
        // resolution drops from 11811 to 5906 dots per metre, so the physical size stays about the
        // same. The short side of a very thin page can round to 0 here, which leaves a null image.
        const double k = double(m_maxPixels) / std::max(w, h);
        m_scale = k;
        w = int(w * k + 0.5);
        h = int(h * k + 0.5);
        dotsPerMeter = int(dotsPerMeter * k + 0.5);
    }
    m_image = w > 0 && h > 0 ? QImage(w, h, QImage::Format_ARGB32) : QImage();
    if (m_image.isNull())
        return;
    m_image.setDotsPerMeterX(dotsPerMeter);
    m_image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage has undefined pixels, so it must be cleared before painting.
    m_image.fill(0);
    m_image.setText(QStringLiteral("hint"), m_keywords.join(QLatin1Char('\n')));
}

void SerializerImage::draw(const DrawCommandList& commands, double dx, double dy)
{
    if (m_image.isNull())
        return;
    QPainter painter(&m_image);
    // Turns y upwards with the origin at the bottom left: a point at height y lands at image
    // height minus y.
    painter.scale(1, -1);
    painter.translate(0, -m_image.height());
    painter.translate(px(dx), px(dy));
    Rendering::paintCommands(painter, commands, px(1), [this](int slot) { return slotColor(slot); });
}
