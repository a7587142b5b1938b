// Reads the barcodes in an image with QZXing and maps each symbol found to one of our symbologies.
#pragma once

#include <QObject>
#include <QRectF>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <QZXing.h>
#include <memory>
#include <ostream>

namespace BarcodesLib
{
class GeneratorsFactory;
}

/// One decoder serves several decode calls on the thread that made it; it is not shared between threads.
class Decoder : public QObject
{
    Q_OBJECT
public:
    /// One symbol as the reader reported it.
    struct Tag
    {
        QString format;       ///< the reader's format name, such as "QR_CODE"
        QString text;         ///< the decoded text
        QRectF rect;          ///< the symbol's position in the image; empty until the reader reports it
        QVariantMap metadata; ///< the reader's result metadata, keyed by the reader's names
    };

    /// One barcode found in an image.
    struct Result
    {
        QString name;        ///< display name of the symbology, such as "QR Code"
        QString type;        ///< upper-case type label, such as "QR CODE"
        QString text;        ///< the data as one line: data, then ";" and the add-on when there is one
        QVariantMap barcode; ///< the new barcode document in its saved form
        bool operator==(const Result& other) const;
    };

    explicit Decoder(std::shared_ptr<BarcodesLib::GeneratorsFactory> factory);

    /// Every barcode found in one plain pass over the image as it is (no inverted image, no rotation); images
    /// larger than 999 x 999 pixels are scaled down to fit first. Empty for a null image, an image without a
    /// readable symbol, or a symbol of a format we have no symbology for.
    QVector<Result> decode(const QImage& image);

public slots:
    void tagFoundAdvanced(const QString& tag, const QString& format, const QString& charSet,
                          const QVariantMap& metadata);
    void tagFoundAdvanced(const QString& tag, const QString& format, const QString& charSet, const QRectF& rect);

private:
    void processTag(const Tag& tag);
    void addIsbnOrEanResult(const Tag& tag);
    void addResult(const QString& generatorId, const QString& text, const QString& name, const QString& type,
                   const QVariantMap& metadata);

    std::shared_ptr<BarcodesLib::GeneratorsFactory> m_factory;
    QZXing m_reader;
    QVector<Tag> m_tags;
    QVector<Result> m_results;
};

void PrintTo(const Decoder::Result& result, std::ostream* out);
