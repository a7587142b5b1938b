// The barcode formats that QZXing names and the symbology each is read as: one table for the picture reader, which
// stops its search at the first symbol of a format read, and for the decoder, which maps the symbols found.
#pragma once

#include <QString>

/// A format of QZXing's and the symbology it is read as.
struct SymbolFormat
{
    const char* readerFormat; ///< QZXing's name (QZXing::decoderFormatToString), such as "QR_CODE"
    const char* generatorId;
    const char* name; ///< the symbology's display name, such as "QR Code"
    const char* type; ///< its upper-case type label, such as "QR CODE"
};

/// QZXing's name of EAN-13, which has a rule of its own: an ISBN prefix makes it an ISBN-13.
inline constexpr const char* EAN_13_READER_FORMAT = "EAN_13";

/// The key under which QZXing reports the add-on of an EAN/UPC symbol in a result's metadata.
inline constexpr const char* ADDON_METADATA_KEY = "UPC_EAN_EXTENSION";

/// The symbology a format is read as; null for a format that yields nothing. EAN_13 gives EAN-13 here.
const SymbolFormat* symbolFormat(const QString& readerFormat);
