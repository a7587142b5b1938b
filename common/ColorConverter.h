// Converts single colours between RGB and CMYK through a SWOP press profile and sRGB (Little CMS).
#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <array>
#include <map>
#include <mutex>

/// The process-wide colour converter. Create it with instance() on the GUI thread at start-up; after that every
/// conversion may be called from any thread at the same time. A conversion depends only on its input and the fixed
/// profiles, so each result is remembered by its exact input: a document's few colours reach Little CMS once.
class ColorConverter : public QObject
{
    Q_OBJECT

public:
    /// The one instance, created on the first call (no lock: first call from the GUI thread at start-up).
    /// Throws Exception when the embedded profile cannot be read.
    static ColorConverter* instance();
    /// Deletes the instance; the next instance() call creates a new one.
    static void destroyInstance();

    ~ColorConverter() override;

    /// The colour in the CMYK model; a CMYK colour comes back unchanged. Alpha is kept.
    QColor toCmyk(const QColor& color) const;
    /// The colour in the RGB model; an RGB colour comes back unchanged. Alpha is kept.
    QColor toRgb(const QColor& color) const;

    /// [red, green, blue] (0..1, further values ignored) to [cyan, magenta, yellow, black] (0..1); a shorter list
    /// gives four zeros.
    Q_INVOKABLE QList<double> rgb2cmyk(QList<double> clr) const;
    /// [cyan, magenta, yellow, black] (0..1, further values ignored) to [red, green, blue] (0..1); a shorter list
    /// gives three zeros.
    Q_INVOKABLE QList<double> cmyk2rgb(QList<double> clr) const;

private:
    ColorConverter();

    /// What one transform gave for one exact input (ink percentages or 0..1 components), before clamping.
    template <std::size_t In, std::size_t Out>
    struct Memo
    {
        std::mutex mutex;
        std::map<std::array<double, In>, std::array<double, Out>> results;
    };

    std::array<double, 4> transformRgb(const std::array<double, 3>& rgb) const;
    std::array<double, 3> transformCmyk(const std::array<double, 4>& cmyk) const;

    // cmsHTRANSFORM, kept as void* so that users of this header need no Little CMS include.
    void* m_rgbToCmyk = nullptr;
    void* m_cmykToRgb = nullptr;
    mutable Memo<3, 4> m_rgbToCmykMemo;
    mutable Memo<4, 3> m_cmykToRgbMemo;
};
