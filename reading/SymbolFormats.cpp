#include "reading/SymbolFormats.h"

#include <array>

namespace
{

// QZXing's format names and the symbology each is read as. Interleaved 2 of 5 is read as ITF-14, DataBar Expanded as
// its non-stacked variant, Data Matrix and Code 128 as their non-GS1 variants. Every other format yields nothing.
constexpr std::array<SymbolFormat, 14> SYMBOL_FORMATS = {{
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
    {EAN_13_READER_FORMAT, "ean-13", "EAN-13", "EAN-13"},
}};

} // namespace

const SymbolFormat* symbolFormat(const QString& readerFormat)
{
    for (const SymbolFormat& row : SYMBOL_FORMATS)
    {
        if (readerFormat == QLatin1String(row.readerFormat))
            return &row;
    }
    return nullptr;
}
