#include "reading/Decoder.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "model/DataRecord.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"

#include <array>

namespace
{

struct DecoderFormat
{
    const char* readerFormat;
    const char* generatorId;
    const char* name;
    const char* type;
};

// QZXing's format names (QZXing::decoderFormatToString) and the symbology each is read as. Interleaved 2 of 5 is
// read as ITF-14, DataBar Expanded as its non-stacked variant, Data Matrix and Code 128 as their non-GS1 variants.
// EAN-13 has a rule of its own (ISBN prefixes); every other format yields nothing.
constexpr std::array<DecoderFormat, 13> DECODER_FORMAT_TABLE = {{
    {"CODE_128", "code-128", "Code-128", "CODE-128"},
    {"CODE_39", "code-39", "Code-39", "CODE-39"},
    {"CODE_93", "code-93", "Code-93", "CODE-93"},
    {"CODABAR", "codabar", "Codabar", "CODABAR"},
    {"UPC_E", "upc-e", "UPC-E", "UPC-E"},
    {"EAN_8", "ean-8", "EAN-8", "EAN-8"}, // 5
    {"ITF", "itf-14", "ITF-14", "ITF-14"},
    {"PDF_417", "pdf-417", "PDF-417", "PDF-417"},
    {"AZTEC", "aztec-code", "Aztec", "AZTEC"},
    {"DATA_MATRIX", "datamatrix", "Data Matrix", "DATA MATRIX"},
    {"RSS_EXPANDED", "databar-expanded", "Databar Expanded", "DATABAR EXPANDED"}, // 10
    {"UPC_A", "upc-a", "UPC-A", "UPC-A"},
    {"QR_CODE", "qr-code", "QR Code", "QR CODE"},
}};

const QString EAN_13_FORMAT = QStringLiteral("EAN_13");
// Bookland: the GS1 prefixes 978 and 979 make an EAN-13 an ISBN-13 (ISO 2108).
const std::array<QString, 2> ISBN_PREFIXES = {QStringLiteral("978"), QStringLiteral("979")};
// The key under which QZXing reports the add-on of an EAN/UPC symbol.
const QString ADDON_METADATA_KEY = QStringLiteral("UPC_EAN_EXTENSION");

// QZXing's defaults, set explicitly: the image as it is (not inverted), and thorough scanning plus rotation as the
// kind of retry, which stays unused while tryHarder is off: one plain pass per decode.
constexpr uint SOURCE_FILTER = QZXing::SourceFilter_ImageNormal;
constexpr uint TRY_HARDER_TYPE = QZXing::TryHarderBehaviour_ThoroughScanning | QZXing::TryHarderBehaviour_Rotate;

const DecoderFormat* findFormat(const QString& readerFormat)
{
    for (const DecoderFormat& row : DECODER_FORMAT_TABLE)
    {
        if (readerFormat == QLatin1String(row.readerFormat))
            return &row;
    }
    return nullptr;
}

} // namespace

bool Decoder::Result::operator==(const Result& other) const
{
    return name == other.name && type == other.type && text == other.text && barcode == other.barcode;
}

void PrintTo(const Decoder::Result& result, std::ostream* out)
{
    *out << "{" << result.name.toStdString() << ", " << result.type.toStdString() << ", " << result.text.toStdString()
         << ", " << result.barcode.size() << " saved keys}";
}

Decoder::Decoder(std::shared_ptr<BarcodesLib::GeneratorsFactory> factory) : m_factory(std::move(factory))
{
    m_reader.setSourceFilterType(SOURCE_FILTER);
    m_reader.setTryHarderBehaviour(TRY_HARDER_TYPE);
    using MetadataSignal = void (QZXing::*)(const QString&, const QString&, const QString&, const QVariantMap&) const;
    using RectSignal = void (QZXing::*)(const QString&, const QString&, const QString&, const QRectF&) const;
    using MetadataSlot = void (Decoder::*)(const QString&, const QString&, const QString&, const QVariantMap&);
    using RectSlot = void (Decoder::*)(const QString&, const QString&, const QString&, const QRectF&);
    connect(&m_reader, static_cast<MetadataSignal>(&QZXing::tagFoundAdvanced), this,
            static_cast<MetadataSlot>(&Decoder::tagFoundAdvanced), Qt::DirectConnection);
    connect(&m_reader, static_cast<RectSignal>(&QZXing::tagFoundAdvanced), this,
            static_cast<RectSlot>(&Decoder::tagFoundAdvanced), Qt::DirectConnection);
}

QVector<Decoder::Result> Decoder::decode(const QImage& image)
{
    m_results.clear();
    m_tags.clear();
    m_reader.decodeImage(image, -1, -1, false);
    for (const Tag& tag : qAsConst(m_tags))
        processTag(tag);
    return m_results;
}

void Decoder::tagFoundAdvanced(const QString& tag, const QString& format, const QString& /*charSet*/,
                               const QVariantMap& metadata)
{
    m_tags.append(Tag{format, tag, QRectF(), metadata});
}

void Decoder::tagFoundAdvanced(const QString& /*tag*/, const QString& /*format*/, const QString& /*charSet*/,
                               const QRectF& rect)
{
    // The reader reports a symbol's metadata first and then its position, so the position belongs to the last tag.
    if (!m_tags.isEmpty())
        m_tags.last().rect = rect;
}

void Decoder::processTag(const Tag& tag)
{
    if (const DecoderFormat* row = findFormat(tag.format))
    {
        addResult(QLatin1String(row->generatorId), tag.text, QLatin1String(row->name), QLatin1String(row->type),
                  tag.metadata);
        return;
    }
    if (tag.format == EAN_13_FORMAT)
        addIsbnOrEanResult(tag);
}

void Decoder::addIsbnOrEanResult(const Tag& tag)
{
    for (const QString& prefix : ISBN_PREFIXES)
    {
        if (tag.text.startsWith(prefix, Qt::CaseSensitive))
        {
            addResult(QStringLiteral("isbn-13"), tag.text, QStringLiteral("ISBN-13"), QStringLiteral("ISBN-13"),
                      tag.metadata);
            return;
        }
    }
    addResult(QStringLiteral("ean-13"), tag.text, QStringLiteral("EAN-13"), QStringLiteral("EAN-13"), tag.metadata);
}

void Decoder::addResult(const QString& generatorId, const QString& text, const QString& name, const QString& type,
                        const QVariantMap& metadata)
{
    // A temporary document: its undo steps are never seen, only its saved form leaves the decoder.
    const auto model = std::make_shared<Model::Main>(generatorId);
    initFromGenerator(*model, m_factory);

    const DataRecord record(text, metadata.value(ADDON_METADATA_KEY).toString());
    if (!model->applyData(record))
        return;
    m_results.append(Result{name, type, DataRecord::toString(record, QString()), model->save()});
}
