// One set of values to be put into a barcode document (a data grid row, the command line, a decoded image), and
// the {name} placeholders through which a document's texts take them.
#pragma once

#include <QString>
#include <QVariantMap>
#include <ostream>

namespace Model
{
class Main;
}

/// A record applied to a document by Model::Main::applyData. Each of data, addon, price and isbn that is not empty
/// is also a variable of that name (replacing a variable of the same key), so "{data}" works in every template.
class DataRecord
{
public:
    explicit DataRecord(const QString& data = QString(), const QString& addon = QString(),
                        const QString& price = QString(), const QString& isbn = QString(),
                        const QVariantMap& variables = QVariantMap());

    /// The command-line form "data;addon": both parts trimmed, further parts ignored.
    static DataRecord fromString(const QString& text);
    /// The command-line form for `model`: split as fromString when the document takes an add-on (an EAN/UPC add-on
    /// text or an ISBN price); otherwise the whole text, trimmed, is the data, ";" included.
    static DataRecord fromString(const QString& text, const Model::Main& model);
    /// The document's data as a record: the multi-line text, the ISBN with its prefix and price, the GS1 rows as a
    /// bracketed element string "(AI)data...", or the main text with its add-on; an empty record otherwise.
    static DataRecord fromModel(const Model::Main& model);
    /// One line for file names and display: data, then ";addon" or else ";price" when present; `fallback` when the
    /// data is empty.
    static QString toString(const DataRecord& record, const QString& fallback);

    /// The main data: text, digits or a GS1 element string.
    QString data;
    /// Add-on digits (EAN/UPC add-on, ISBN price add-on).
    QString addon;
    /// ISBN price as text.
    QString price;
    /// An ISBN value; documents see it only as the variable "isbn".
    QString isbn;
    /// Named values for the placeholders; for a grid row one entry per column.
    QVariantMap variables;

    bool operator==(const DataRecord& o) const
    {
        return data == o.data && addon == o.addon && price == o.price && isbn == o.isbn && variables == o.variables;
    }
};

void PrintTo(const DataRecord& record, std::ostream* os);

/// The longest text, in UTF-16 code units (16 Ki), that filling in variables may make: well above what the largest
/// symbol holds and any label needs, and small enough that values holding placeholders of further values (which
/// multiply a text with every level) stay small in memory and in the files made from them.
constexpr int MAX_FILLED_TEXT_LENGTH = 16384;

/// Fills the placeholders of `text`: every "{key}" of a variable of `record` (keys in ascending order, matched
/// ignoring case) is replaced by the variable's text; unknown placeholders stay. With `dataWhenUnchanged` false a
/// non-empty `data` is returned as it is instead; with it true, `data` is returned when no placeholder was
/// replaced. Throws Exception "Text variables make the text longer than 16384 characters (a value may hold further
/// placeholders)" before building a text longer than MAX_FILLED_TEXT_LENGTH, as values that hold
/// placeholders of later keys would make it grow without bound.
QString substituteVariables(const QString& text, const QString& data, const DataRecord& record, bool dataWhenUnchanged);
