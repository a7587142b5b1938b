#include "reading/SymbolSearch.h"

#include "reading/SymbolFormats.h"

#include <QZXing.h>

namespace
{

// QZXing's defaults, set explicitly: the image as it is (not inverted), and thorough scanning plus rotation as the
// kind of retry, which stays unused while tryHarder is off: one plain pass per search.
constexpr uint SOURCE_FILTER = QZXing::SourceFilter_ImageNormal;
constexpr uint TRY_HARDER_TYPE = QZXing::TryHarderBehaviour_ThoroughScanning | QZXing::TryHarderBehaviour_Rotate;
// QZXing scales a picture with a longer side down to this before its search (decodeImage without a size).
constexpr int SCALED_SIDE = 999;

bool foundFormatRead(const QVector<FoundSymbol>& symbols)
{
    for (const FoundSymbol& symbol : symbols)
    {
        if (symbolFormat(symbol.format))
            return true;
    }
    return false;
}

} // namespace

QVector<FoundSymbol> findSymbols(const QImage& image)
{
    QVector<FoundSymbol> symbols;
    if (image.isNull())
        return symbols;
    QZXing reader;
    reader.setSourceFilterType(SOURCE_FILTER);
    reader.setTryHarderBehaviour(TRY_HARDER_TYPE);
    using MetadataSignal = void (QZXing::*)(const QString&, const QString&, const QString&, const QVariantMap&) const;
    QObject::connect(&reader, static_cast<MetadataSignal>(&QZXing::tagFoundAdvanced), &reader,
                     [&symbols](const QString& text, const QString& format, const QString&, const QVariantMap& data) {
                         symbols.append(FoundSymbol{format, text, data});
                     });
    reader.decodeImage(image, -1, -1, false);
    return symbols;
}

void prepareForSearch(QImage& image)
{
    if (image.isNull())
        return;
    const bool alpha = image.hasAlphaChannel();
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (image.format() != format && image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(format);
    // Smooth scaling premultiplies a picture with alpha first; done here, in place, it makes no copy, and the scaled
    // picture is the same.
    if (alpha && (image.width() > SCALED_SIDE || image.height() > SCALED_SIDE))
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
}

QVector<FoundSymbol> searchImage(QImage& image, PictureSearch search)
{
    QVector<FoundSymbol> symbols = findSymbols(image);
    if (search == PictureSearch::Once)
        return symbols;
    while (!image.isNull() && !foundFormatRead(symbols))
    {
        if (image.width() > MAX_ENLARGED_SIDE || image.height() > MAX_ENLARGED_SIDE)
            break;
        const QSize doubled = image.size() * 2;
        if (isImageTooLarge(doubled))
            break;
        image = image.scaled(doubled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        symbols = findSymbols(image);
    }
    return symbols;
}
