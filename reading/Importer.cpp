#include "reading/Importer.h"

#include "common/FileUtils.h"
#include "common/QStringFormatter.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "model/SavedBarcode.h"
#include "reading/Decoder.h"
#include "reading/IBarcodeLibrary.h"
#include "reading/ImageLimit.h"
#include "reading/SymbolSearch.h"
#include "rendering/Export.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <spdlog/spdlog.h>
#include <stdexcept>

namespace
{

// The preview shows the barcode as the gallery does: at 300 dpi, at most 1024 pixels on the longer side.
constexpr double PREVIEW_DPI = 300.0;
constexpr int PREVIEW_MAX_PIXELS = 1024;

// The clipboard's picture. Another program offers it as the bytes of an image file ("image/png" and the like), which
// are read with the size bound, each format offered in turn until one gives a picture or is refused for its size (the
// same picture in another format would be too); a format that is not read gives way to the next one, and tells why
// when none gives a picture. Only a picture that is already decoded (put there by this program) is taken as it is.
BoundedImage clipboardImage()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return BoundedImage();
    bool offersFiles = false;
    BoundedImage refusal;
    for (const QString& format : mime->formats())
    {
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        offersFiles = true;
        BoundedImage read = loadBoundedImageData(mime->data(format), format.section(QLatin1Char('/'), 1));
        if (!read.image.isNull() || (!read.refusal.isEmpty() && !read.formatNotRead))
            return read;
        if (refusal.refusal.isEmpty())
            refusal = read;
    }
    if (offersFiles || !mime->hasImage())
        return refusal;
    BoundedImage result;
    result.image = qvariant_cast<QImage>(mime->imageData());
    return result;
}

} // namespace

const QString Importer::NOT_FOUND_TEXT = QStringLiteral("BARCODE NOT FOUND");

Importer::Importer(std::shared_ptr<BarcodesLib::GeneratorsFactory> factory, std::shared_ptr<IBarcodeLibrary> library)
    : m_factory(std::move(factory)), m_library(std::move(library))
{
}

void Importer::loadSourceImage(QUrl url)
{
    const QString path = url.toLocalFile();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    load(loadBoundedImage(path));
}

void Importer::loadSourceImageData(QByteArray data)
{
    load(loadBoundedImageData(data));
}

void Importer::loadSourceImageFromClipboard()
{
    load(clipboardImage());
}

void Importer::load(const BoundedImage& read)
{
    if (!read.refusal.isEmpty())
        refuseImage(read.refusal);
    else
        loadImage(read.image);
}

void Importer::refuseImage(const QString& reason)
{
    spdlog::warn("{}", reason);
    m_sourceImage = QImage();
    emit sourceImageChanged();
    m_canImport = false;
    m_rawData = reason;
    m_name.clear();
    m_barcode.clear();
    m_renderedImage = QImage();
    emit rawDataChanged();
    emit canImportChanged();
    emit renderedImageChanged();
}

void Importer::loadImage(const QImage& source)
{
    QImage image = source;
    const QVector<Decoder::Result> results = Decoder(m_factory).map(searchImage(image, PictureSearch::Enlarging));
    m_sourceImage = image;
    emit sourceImageChanged();

    m_canImport = false;
    m_rawData = NOT_FOUND_TEXT;
    m_name.clear();
    m_barcode.clear();
    m_renderedImage = QImage();
    if (results.size() == 1)
    {
        const Decoder::Result& result = results.constFirst();
        m_rawData = result.name + QStringLiteral("\n\n") + result.text;
        try
        {
            // The preview document alone is set to the preview's dpi; the barcode is imported as it was read.
            const std::shared_ptr<Model::Main> model = loadSavedBarcode(result.barcode, m_factory);
            m_canImport = true;
            m_name = result.name;
            m_barcode = result.barcode;
            if (model->dpi() != PREVIEW_DPI)
                model->set_dpi(PREVIEW_DPI);
            m_renderedImage = Rendering::renderPreview(*model, PREVIEW_MAX_PIXELS, m_factory);
        }
        catch (const std::exception& e)
        {
            spdlog::warn("Found barcode '{}' cannot be shown: {}", result.name, e.what());
        }
    }
    emit rawDataChanged();
    emit canImportChanged();
    emit renderedImageChanged();
}

QString Importer::importBarcode()
{
    try
    {
        return writeBarcode();
    }
    catch (const std::exception& e)
    {
        spdlog::error("Error importing barcode '{}': {}", m_name, e.what());
        return QString();
    }
}

QString Importer::writeBarcode() const
{
    if (!m_canImport)
        throw std::runtime_error("Cannot import barcode: no data");
    const QString path = m_library->reserveName(m_name);
    if (path.isEmpty())
        throw std::runtime_error("Unable to reserve a name");
    writeFile(path, mapToJson(m_barcode));
    return path;
}
