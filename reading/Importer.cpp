#include "reading/Importer.h"

#include "common/FileUtils.h"
#include "common/QStringFormatter.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "model/SavedBarcode.h"
#include "reading/Decoder.h"
#include "reading/IBarcodeLibrary.h"
#include "reading/ImageLimit.h"
#include "reading/PictureSearch.h"
#include "reading/SymbolSearch.h"
#include "rendering/Export.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>
#include <spdlog/spdlog.h>
#include <stdexcept>

namespace
{

// The preview shows the barcode as the gallery does: at 300 dpi, at most 1024 pixels on the longer side.
constexpr double PREVIEW_DPI = 300.0;
constexpr int PREVIEW_MAX_PIXELS = 1024;

// A picture that another program put on the clipboard: the bytes of an image file for each type it offers.
using OfferedPictures = QVector<QPair<QByteArray, QString>>;

// Each offered picture in turn until one gives a picture or is refused for its size (the same picture in another
// format would be too); a format that is not read gives way to the next one, and tells why when none gives a picture.
PictureSearchResult searchOffered(const OfferedPictures& offered, const PictureReadOptions& options)
{
    PictureSearchResult refusal;
    for (const auto& [bytes, type] : offered)
    {
        PictureSearchResult result = searchPictureData(bytes, type, options);
        if (result.cancelled || result.decoded || (!result.read.refusal.isEmpty() && !result.read.formatNotRead))
            return result;
        if (refusal.read.refusal.isEmpty())
            refusal = result;
    }
    return refusal;
}

} // namespace

const QString Importer::NOT_FOUND_TEXT = QStringLiteral("BARCODE NOT FOUND");
const QString Importer::READING_TEXT = QStringLiteral("Reading the picture\u2026");

Importer::Importer(std::shared_ptr<BarcodesLib::GeneratorsFactory> factory, std::shared_ptr<IBarcodeLibrary> library)
    : m_factory(std::move(factory)), m_library(std::move(library))
{
}

Importer::~Importer()
{
    endReading();
    for (QThread* thread : findChildren<QThread*>(QString(), Qt::FindDirectChildrenOnly))
        thread->wait();
}

void Importer::loadSourceImage(QUrl url)
{
    const QString path = url.toLocalFile();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    startReading([path](const PictureReadOptions& options) { return searchPictureFile(path, options); });
}

void Importer::loadSourceImageData(QByteArray data)
{
    startReading([data](const PictureReadOptions& options) { return searchPictureData(data, QString(), options); });
}

void Importer::loadSourceImageFromClipboard()
{
    // Another program offers its picture as the bytes of an image file ("image/png" and the like), which are read
    // as any outside picture; only a picture that is already decoded (put there by this program) is taken as it is.
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    OfferedPictures offered;
    for (const QString& format : mime ? mime->formats() : QStringList())
    {
        if (format.startsWith(QLatin1String("image/")))
            offered.append({mime->data(format), format.section(QLatin1Char('/'), 1)});
    }
    if (!offered.isEmpty())
    {
        startReading([offered](const PictureReadOptions& options) { return searchOffered(offered, options); });
        return;
    }
    const QImage own = mime && mime->hasImage() ? qvariant_cast<QImage>(mime->imageData()) : QImage();
    if (endReading())
        emit readingChanged();
    loadImage(own);
}

void Importer::cancel()
{
    if (!endReading())
        return;
    setState(QImage(), QString());
    emit readingChanged();
}

bool Importer::endReading()
{
    if (!m_reading)
        return false;
    m_reading->cancel();
    m_reading.reset();
    return true;
}

void Importer::startReading(Reading read)
{
    const bool wasReading = endReading();
    auto cancel = std::make_shared<PictureReadCancel>();
    m_reading = cancel;
    QThread* thread = QThread::create([this, cancel, read = std::move(read)] {
        PictureReadOptions options;
        options.search = PictureSearch::Enlarging;
        options.wantImage = true;
        options.cancel = cancel.get();
        const PictureSearchResult result = read(options);
        // Shown only while this reading is still the one in hand; the importer waits for this thread at its end.
        QMetaObject::invokeMethod(
            this,
            [this, cancel, result] {
                if (m_reading == cancel && !result.cancelled)
                    finishReading(result);
            },
            Qt::QueuedConnection);
    });
    // A child of the importer until it has ended: its result comes before its deletion.
    thread->setParent(this);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    setState(QImage(), READING_TEXT);
    if (!wasReading)
        emit readingChanged();
}

void Importer::finishReading(const PictureSearchResult& result)
{
    m_reading.reset();
    if (!result.read.refusal.isEmpty())
        refuseImage(result.read.refusal);
    else if (!result.decoded)
        showResults(QImage(), {});
    else
        showResults(result.read.image, Decoder(m_factory).map(result.symbols));
    emit readingChanged();
}

void Importer::refuseImage(const QString& reason)
{
    spdlog::warn("{}", reason);
    setState(QImage(), reason);
}

void Importer::setState(const QImage& source, const QString& rawData)
{
    m_sourceImage = source;
    emit sourceImageChanged();
    m_canImport = false;
    m_rawData = rawData;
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
    showResults(image, results);
}

void Importer::showResults(const QImage& searched, const QVector<Decoder::Result>& results)
{
    m_sourceImage = searched;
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
