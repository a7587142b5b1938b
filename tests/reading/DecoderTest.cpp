#include "reading/Decoder.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "model/DataRecord.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "tests/support/Readers.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>

using Testing::zintImage;

namespace
{

QImage blankImage()
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Two symbols side by side on one white page.
QImage twoSymbols(const QImage& left, const QImage& right)
{
    QImage image(left.width() + right.width() + 40, std::max(left.height(), right.height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(0, 0, left);
    painter.drawImage(left.width() + 40, 0, right);
    return image;
}

} // namespace

TEST(Decoder, MapsEachSymbolToASymbologyWithItsText)
{
    // Symbology numbers of zint 2.11 (zint.h: BARCODE_*). Expected texts: the data given to zint with the check
    // digit zint adds, as zbarimg reads the same images back; QZXing leaves out Codabar's start and stop characters
    // and writes DataBar Expanded's AI in round brackets.
    struct Case
    {
        const char* name;
        int zintSymbology;
        QString data;
        QString resultName;
        QString type;
        QString text;
        QString symbology;    // the generator id of the new document
        QString documentText; // the document's own one-line data, when it differs from the result's text
    };
    const Case cases[] = {
        {"QR Code", 58, "Hello", "QR Code", "QR CODE", "Hello", "qr-code", {}},
        {"EAN-13", 13, "590123412345", "EAN-13", "EAN-13", "5901234123457", "ean-13", {}},
        // The ISBN document reads the add-on as its price: 5 is US dollars, then 1299 cents (QZXing's metadata
        // says SUGGESTED_PRICE=$12.99).
        {"EAN-13 with 978 is an ISBN, add-on after ;", 13, "978014300723+51299", "ISBN-13", "ISBN-13",
         "9780143007234;51299", "isbn-13", "9780143007234;12.99"},
        {"EAN-13 with 979 is an ISBN", 13, "979100000000", "ISBN-13", "ISBN-13", "9791000000008", "isbn-13", {}},
        {"Code 128", 20, "Code128 text", "Code-128", "CODE-128", "Code128 text", "code-128", {}},
        {"Data Matrix", 71, "Data Matrix 42", "Data Matrix", "DATA MATRIX", "Data Matrix 42", "datamatrix", {}},
        {"Code 39", 8, "CODE39 TEXT", "Code-39", "CODE-39", "CODE39 TEXT", "code-39", {}},
        {"Code 93", 25, "CODE 93", "Code-93", "CODE-93", "CODE 93", "code-93", {}},
        {"Codabar", 18, "A123456B", "Codabar", "CODABAR", "123456", "codabar", {}},
        {"EAN-8", 13, "9638507", "EAN-8", "EAN-8", "96385074", "ean-8", {}},
        {"UPC-A", 34, "72527270270", "UPC-A", "UPC-A", "725272702703", "upc-a", {}},
        {"UPC-E", 37, "0123456", "UPC-E", "UPC-E", "01234565", "upc-e", {}},
        {"Interleaved 2 of 5 as ITF-14", 89, "1234567890123", "ITF-14", "ITF-14", "12345678901231", "itf-14", {}},
        {"PDF417", 55, "PDF417 data", "PDF-417", "PDF-417", "PDF417 data", "pdf-417", {}},
        {"Aztec", 92, "Aztec data", "Aztec", "AZTEC", "Aztec data", "aztec-code", {}},
        {"DataBar Expanded",
         31,
         "[01]98898765432106",
         "Databar Expanded",
         "DATABAR EXPANDED",
         "(01)98898765432106",
         "databar-expanded",
         {}},
    };
    const auto factory = std::make_shared<BarcodesLib::GeneratorsFactory>();
    Decoder decoder(factory);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QImage image = zintImage(c.zintSymbology, c.data);
        ASSERT_FALSE(image.isNull());
        const QVector<Decoder::Result> results = decoder.decode(image);
        ASSERT_EQ(results.size(), 1);
        EXPECT_EQ(results.first().name, c.resultName);
        EXPECT_EQ(results.first().type, c.type);
        EXPECT_EQ(results.first().text, c.text);

        // The saved form is a document of that symbology that carries the decoded data.
        const QVariantMap& saved = results.first().barcode;
        EXPECT_EQ(saved.value("symbology").toString(), c.symbology);
        const std::shared_ptr<Model::Main> model = loadSavedBarcode(saved, factory);
        EXPECT_EQ(DataRecord::toString(DataRecord::fromModel(*model), QString()),
                  c.documentText.isEmpty() ? c.text : c.documentText);
    }
}

TEST(Decoder, FindsNothingWithoutAReadableSymbolOfAKnownFormat)
{
    struct Case
    {
        const char* name;
        QImage image;
    };
    const Case cases[] = {
        {"blank page", blankImage()},
        {"null image", QImage()},
        // DataBar Omnidirectional has no row in the format table.
        {"DataBar Omnidirectional", zintImage(29, "0123456789012")},
    };
    Decoder decoder(std::make_shared<BarcodesLib::GeneratorsFactory>());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(decoder.decode(c.image).isEmpty());
    }
}

TEST(Decoder, OnePlainPassPerCall)
{
    struct Case
    {
        const char* name;
        QImage image;
        int results;
    };
    const Case cases[] = {
        // The reader stops at the first symbol it decodes.
        {"two symbols give one result", twoSymbols(zintImage(58, "left"), zintImage(58, "right")), 1},
        // 2320 pixels wide: scaled down to 999 pixels before reading.
        {"large image", zintImage(58, "Hello big", 40), 1},
        // Light bars on a dark background need the inverted pass, which a plain pass does not make.
        {"inverted image",
         [] {
             QImage image = zintImage(58, "Hello").convertToFormat(QImage::Format_RGB32);
             image.invertPixels();
             return image;
         }(),
         0},
    };
    Decoder decoder(std::make_shared<BarcodesLib::GeneratorsFactory>());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.image.isNull());
        EXPECT_EQ(decoder.decode(c.image).size(), c.results);
    }
    // Each call starts afresh: a blank page after a symbol gives nothing.
    EXPECT_TRUE(decoder.decode(blankImage()).isEmpty());
}
