// Maps the barcodes that the search found in a picture to our symbologies, and searches the program's own pictures.
#pragma once

#include "reading/PictureSearch.h"

#include <QImage>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <memory>
#include <ostream>

namespace BarcodesLib
{
class GeneratorsFactory;
}

/// One decoder serves several calls on the thread that made it; it is not shared between threads.
class Decoder
{
public:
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
    /// readable symbol, or a symbol of a format we have no symbology for. Only for pictures the program made itself:
    /// an outside picture is searched by the picture reader (reading/PictureSearch.h).
    QVector<Result> decode(const QImage& image);

    /// The barcodes of the symbols found, in their order: a symbol of a format we have no symbology for, or whose
    /// data its symbology does not take, gives none.
    QVector<Result> map(const QVector<FoundSymbol>& symbols) const;

private:
    void addResult(QVector<Result>& results, const QString& generatorId, const QString& text, const QString& name,
                   const QString& type, const QVariantMap& metadata) const;

    std::shared_ptr<BarcodesLib::GeneratorsFactory> m_factory;
};

void PrintTo(const Decoder::Result& result, std::ostream* out);
