#include "rendering/TextMeasurement.h"

#include "rendering/FontAnswers.h"
#include "rendering/TextLayout.h"
#include "rendering/Units.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <cmath>
#include <cstddef>
#include <deque>
#include <limits>
#include <tuple>

using BarcodesLib::TextMetrics;
using Rendering::mmToPt;
using Rendering::ptToMm;

namespace
{

// The point-size range of the bisection and its stopping width.
constexpr double MIN_FIT_SIZE = 1.0;
constexpr double MAX_FIT_SIZE = 200.0;
constexpr double FIT_PRECISION = 0.1;
// Free text blocks are measured at 72/96 of their size (see FONT_DPI).
constexpr double UNMEASURED_FACTOR = 0.75;

TextMetrics emptyMetrics()
{
    return {0, 0, 0, 1.0, 0};
}

TextMetrics bisectFit(const std::string& text, double width, const std::string& family, const std::string& style,
                      bool underline)
{
    const QString qtext = QString::fromStdString(text);
    QFont font = Rendering::makeFont(family, style, 32, underline);
    double lo = MIN_FIT_SIZE;
    double hi = MAX_FIT_SIZE;
    double best = std::numeric_limits<double>::infinity();
    double bestSize = 0;
    double bestHeight = 0;
    do
    {
        const double size = (lo + hi) * 0.5;
        font.setPointSizeF(size);
        const QRectF r = QFontMetricsF(font).tightBoundingRect(qtext);
        const double w = ptToMm(r.width());
        const double h = ptToMm(r.height());
        if (w >= width && w < best)
        {
            best = w;
            bestSize = size;
            bestHeight = h;
        }
        if (width > w)
            lo = size;
        else
            hi = size;
    } while (hi - lo > FIT_PRECISION);

    if (!std::isfinite(best))
    {
        // Even the largest size stays narrower than the target: scale the largest size's metrics up to it.
        font.setPointSizeF(MAX_FIT_SIZE);
        const QRectF r = QFontMetricsF(font).tightBoundingRect(qtext);
        if (!(r.width() > 0))
            return emptyMetrics();
        best = ptToMm(r.width());
        bestSize = MAX_FIT_SIZE;
        bestHeight = ptToMm(r.height());
    }
    font.setPointSizeF(bestSize);
    const double k = width / best;
    return {k * best, k * bestHeight, QFontInfo(font).pointSizeF(), k, 0};
}

struct RecentFit
{
    std::string text;
    double width;
    std::string family;
    std::string style;
    bool underline;
    int generation;
    TextMetrics metrics;
};

// A layout fits the same few texts for every barcode of a kind, several times over: each thread keeps its last few
// answers in front of the process's, which compares them under a lock.
constexpr std::size_t RECENT_FITS = 8;
thread_local std::deque<RecentFit> recentFits;

} // namespace

TextMetrics TextMeasurement::fitToWidth(const std::string& text, double width, const std::string& family,
                                        const std::string& style, bool underline)
{
    if (text.empty() || !(width > 0))
        return emptyMetrics();
    // Fitting loads a font at a dozen sizes, while a layout asks the same question for every barcode of a kind (the
    // digits of an EAN are fitted to a sample text, for instance).
    const int generation = Rendering::fontGeneration();
    for (const RecentFit& r : recentFits)
        if (r.width == width && r.underline == underline && r.generation == generation && r.text == text &&
            r.family == family && r.style == style)
            return r.metrics;
    using Key = std::tuple<std::string, double, std::string, std::string, bool>;
    static Rendering::FontAnswers<Key, TextMetrics> fits(4096);
    const TextMetrics metrics = fits.get({text, width, family, style, underline},
                                         [&] { return bisectFit(text, width, family, style, underline); });
    if (recentFits.size() == RECENT_FITS)
        recentFits.pop_back();
    recentFits.push_front({text, width, family, style, underline, generation, metrics});
    return metrics;
}

TextMetrics TextMeasurement::measure(const std::string& text, const BarcodesLib::FontSpec& font)
{
    if (text.empty() || !(font.size > 0))
        return emptyMetrics();
    QFont qfont = Rendering::makeFont(font.family, font.style, font.size, font.underline);
    const double requested = qfont.pointSizeF();
    const double actual = QFontInfo(qfont).pointSizeF();
    if (!(actual > 0))
        return emptyMetrics();
    qfont.setPointSizeF(actual);
    double c = requested * font.scale / actual;
    if (!font.measured)
        c *= UNMEASURED_FACTOR;
    const Rendering::TextPath laidOut = Rendering::layoutTextPath(QString::fromStdString(text), qfont, font.lineMode,
                                                                  mmToPt(font.width), font.leading, c, 0);
    const QRectF r = laidOut.box;
    return {ptToMm(r.width()) * c, ptToMm(r.height()) * c, actual, c, ptToMm(laidOut.firstLineHeight) * c};
}
