#include "common/ColorConverter.h"

#include "common/Exception.h"
#include "common/FileUtils.h"

#include <QMetaType>
#include <algorithm>
#include <array>
#include <lcms2.h>
#include <memory>

// The resource lives in the object library tessara_colorprofile; referencing its initialiser keeps it linked.
// Q_INIT_RESOURCE must be used outside any namespace.
static void initColorProfileResource()
{
    Q_INIT_RESOURCE(colorprofile);
}

namespace
{

ColorConverter* s_instance = nullptr;

const char* const PROFILE_RESOURCE = ":/rswop.icm";

struct ProfileCloser
{
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

// No shared cache: a cached transform keeps the last pixel in the transform itself, which makes concurrent
// cmsDoTransform calls on one transform a data race. Without it the transform is read-only after creation.
constexpr cmsUInt32Number TRANSFORM_FLAGS = cmsFLAGS_NOCACHE;

cmsHTRANSFORM createTransform(cmsHPROFILE input, cmsUInt32Number inputFormat, cmsHPROFILE output,
                              cmsUInt32Number outputFormat)
{
    cmsHTRANSFORM transform =
        cmsCreateTransform(input, inputFormat, output, outputFormat, INTENT_PERCEPTUAL, TRANSFORM_FLAGS);
    if (!transform)
        throw Exception(QStringLiteral("Unable to create a colour transform from the profile '%1'")
                            .arg(QLatin1String(PROFILE_RESOURCE)));
    return transform;
}

double clamp(double value, double high)
{
    return std::clamp(value, 0.0, high);
}

// A document uses a handful of colours; a memo past this size is emptied rather than left to grow.
constexpr std::size_t MEMO_LIMIT = 4096;

// The remembered result for `input`, or the transform's, remembered. The transform runs outside the lock: two
// threads may both compute a new input, and both store the same result.
template <typename Memo, typename Input, typename Output>
Output memoTransform(Memo& memo, cmsHTRANSFORM transform, const Input& input)
{
    {
        std::lock_guard<std::mutex> lock(memo.mutex);
        const auto found = memo.results.find(input);
        if (found != memo.results.end())
            return found->second;
    }
    Output output = {};
    cmsDoTransform(transform, input.data(), output.data(), 1);
    std::lock_guard<std::mutex> lock(memo.mutex);
    if (memo.results.size() >= MEMO_LIMIT)
        memo.results.clear();
    memo.results.emplace(input, output);
    return output;
}

} // namespace

ColorConverter* ColorConverter::instance()
{
    if (!s_instance)
        s_instance = new ColorConverter();
    return s_instance;
}

void ColorConverter::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

ColorConverter::ColorConverter()
{
    initColorProfileResource();
    qRegisterMetaType<QList<double>>("QList<double>");

    const QByteArray data = readFile(QString::fromLatin1(PROFILE_RESOURCE));
    Profile cmyk(cmsOpenProfileFromMem(data.constData(), static_cast<cmsUInt32Number>(data.size())));
    if (!cmyk)
        throw Exception(
            QStringLiteral("The colour profile '%1' is not a valid ICC profile").arg(QLatin1String(PROFILE_RESOURCE)));
    Profile srgb(cmsCreate_sRGBProfile());

    // Ink amounts in TYPE_CMYK_DBL are percentages 0..100; TYPE_RGB_DBL components are 0..1.
    m_rgbToCmyk = createTransform(srgb.get(), TYPE_RGB_DBL, cmyk.get(), TYPE_CMYK_DBL);
    try
    {
        m_cmykToRgb = createTransform(cmyk.get(), TYPE_CMYK_DBL, srgb.get(), TYPE_RGB_DBL);
    }
    catch (...)
    {
        cmsDeleteTransform(m_rgbToCmyk);
        throw;
    }
}

ColorConverter::~ColorConverter()
{
    cmsDeleteTransform(m_rgbToCmyk);
    cmsDeleteTransform(m_cmykToRgb);
}

std::array<double, 4> ColorConverter::transformRgb(const std::array<double, 3>& rgb) const
{
    return memoTransform<Memo<3, 4>, std::array<double, 3>, std::array<double, 4>>(m_rgbToCmykMemo, m_rgbToCmyk, rgb);
}

std::array<double, 3> ColorConverter::transformCmyk(const std::array<double, 4>& cmyk) const
{
    return memoTransform<Memo<4, 3>, std::array<double, 4>, std::array<double, 3>>(m_cmykToRgbMemo, m_cmykToRgb,
                                                                                    cmyk);
}

QColor ColorConverter::toCmyk(const QColor& color) const
{
    if (color.spec() == QColor::Cmyk)
        return color;
    const std::array<double, 4> cmyk = transformRgb({color.redF(), color.greenF(), color.blueF()});
    return QColor::fromCmykF(clamp(cmyk[0], 100.0) / 100.0, clamp(cmyk[1], 100.0) / 100.0,
                             clamp(cmyk[2], 100.0) / 100.0, clamp(cmyk[3], 100.0) / 100.0, color.alphaF());
}

QColor ColorConverter::toRgb(const QColor& color) const
{
    if (color.spec() == QColor::Rgb)
        return color;
    const std::array<double, 4> cmyk = {color.cyanF() * 100.0, color.magentaF() * 100.0, color.yellowF() * 100.0,
                                        color.blackF() * 100.0};
    const std::array<double, 3> rgb = transformCmyk(cmyk);
    return QColor::fromRgbF(clamp(rgb[0], 1.0), clamp(rgb[1], 1.0), clamp(rgb[2], 1.0), color.alphaF());
}

QList<double> ColorConverter::rgb2cmyk(QList<double> clr) const
{
    if (clr.size() < 3)
        return {0.0, 0.0, 0.0, 0.0};
    const QColor cmyk = toCmyk(QColor::fromRgbF(clamp(clr[0], 1.0), clamp(clr[1], 1.0), clamp(clr[2], 1.0), 1.0));
    return {cmyk.cyanF(), cmyk.magentaF(), cmyk.yellowF(), cmyk.blackF()};
}

QList<double> ColorConverter::cmyk2rgb(QList<double> clr) const
{
    if (clr.size() < 4)
        return {0.0, 0.0, 0.0};
    const QColor rgb =
        toRgb(QColor::fromCmykF(clamp(clr[0], 1.0), clamp(clr[1], 1.0), clamp(clr[2], 1.0), clamp(clr[3], 1.0), 1.0));
    return {rgb.redF(), rgb.greenF(), rgb.blueF()};
}
