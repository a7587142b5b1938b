// Barcode files of the previous version (small XML files) converted into documents.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

namespace Model
{
class Main;
namespace Elements
{
class Color;
}
} // namespace Model

/// The key/value map of a legacy file: the root tag under "id", then every child of the root that carries a
/// "value" attribute, its name as key and that attribute as text (a later child replaces an earlier one of the
/// same name). An empty map when the bytes are not well-formed XML.
QVariantMap parseLegacyXml(const QByteArray& bytes);

/// One legacy barcode file: the symbology id (its root tag) and its values, all texts.
class LegacyBarcode
{
public:
    /// Throws Exception "The XML file contains no symbology information" when the file names no symbology,
    /// which includes every file that is not well-formed XML.
    explicit LegacyBarcode(const QByteArray& bytes);

    /// The generator id the file names.
    QString id() const { return m_id; }

    /// Writes every recognised legacy value into `model`, which must be of the file's symbology and fresh from
    /// initFromGenerator: values the file does not set keep the generator's defaults. No undo steps. Throws
    /// Exception "Invalid model is passed for setup: symbology doesn't match" and changes nothing for a model of
    /// another symbology.
    void setup(Model::Main& model) const;

private:
    QString m_id;
    QVariantMap m_values;
};

/// The colour of a legacy file: "frontColor" or "backColor" as five integers 0 to 255 "c;m;y;k;a" (other counts
/// give opaque CMYK black for the front and white for the back), set as CMYK without undo step and without
/// signal; the spot colour name from "frontSpotColor" or "backSpotColor".
void setupColors(Model::Elements::Color& color, const QVariantMap& legacy, bool front);
