/*
 * Turns the symbols found in a picture into barcode documents in their saved form. Symbols from a
 * search, whether decode ran it or the caller did, go through map, which picks a generator id,
 * name and type for each one. addResult then builds a temporary model from these and appends a
 * result only if the model takes the data. The order of the symbols is kept, but dropped ones
 * leave no gap, so indexes of symbols and results may differ.
 */
#include "reading/Decoder.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "model/DataRecord.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "reading/SymbolFormats.h"
#include "reading/SymbolSearch.h"

#include <array>

namespace
{

// Bookland: the GS1 prefixes 978 and 979 make an EAN-13 an ISBN-13 (ISO 2108).
const std::array<QString, 2> ISBN_PREFIXES = {QStringLiteral("978"), QStringLiteral("979")};

bool isIsbn(const FoundSymbol& symbol)
{
    if (symbol.format != QLatin1String(EAN_13_READER_FORMAT))
        return false;
    for (const QString& prefix : ISBN_PREFIXES)
    {
        if (symbol.text.startsWith(prefix, Qt::CaseSensitive))
            return true;
    }
    return false;
}

} // namespace

bool Decoder::Result::operator==(const Result& other) const
{
    return name == other.name && type == other.type && text == other.text && barcode == other.barcode;
}

// Prints only the number of saved keys, so two results that differ just in a saved value compare
// unequal yet print alike.
void PrintTo(const Decoder::Result& result, std::ostream* out)
{
    *out << "{" << result.name.toStdString() << ", " << result.type.toStdString() << ", " << result.text.toStdString()
         << ", " << result.barcode.size() << " saved keys}";
}

Decoder::Decoder(std::shared_ptr<BarcodesLib::GeneratorsFactory> factory) : m_factory(std::move(factory))
{
}

QVector<Decoder::Result> Decoder::decode(const QImage& image)
{
    return map(findSymbols(image));
}

QVector<Decoder::Result> Decoder::map(const QVector<FoundSymbol>& symbols) const
{
    QVector<Result> results;
    for (const FoundSymbol& symbol : symbols)
    {
        // Tested before the table, which is looked up by format alone and cannot tell an ISBN from
        // another EAN-13: "9783161484100" becomes an ISBN-13, while "4012345678901" goes on to the
        // lookup.
        if (isIsbn(symbol))
        {
            addResult(results, QStringLiteral("isbn-13"), symbol.text, QStringLiteral("ISBN-13"),
                      QStringLiteral("ISBN-13"), symbol.metadata);
        }
        else if (const SymbolFormat* row = symbolFormat(symbol.format))
        {
            addResult(results, QLatin1String(row->generatorId), symbol.text, QLatin1String(row->name),
                      QLatin1String(row->type), symbol.metadata);
        }
    }
    return results;
}

void Decoder::addResult(QVector<Result>& results, const QString& generatorId, const QString& text,
                        const QString& name, const QString& type, const QVariantMap& metadata) const
{
    // A temporary document: its undo steps are never seen, only its saved form leaves the decoder.
    const auto model = std::make_shared<Model::Main>(generatorId);
    initFromGenerator(*model, m_factory);

    // Without an add-on in the metadata the lookup yields an empty string.
    const DataRecord record(text, metadata.value(QLatin1String(ADDON_METADATA_KEY)).toString());
    if (!model->applyData(record))
        return;
    results.append(Result{name, type, DataRecord::toString(record, QString()), model->save()});
}
