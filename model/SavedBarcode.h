// The saved barcode file: a saved map read once for many documents, colour texts, the JSON text of a saved map and
// the size folding of version-1 files.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

namespace Model
{

class Main;

/// A saved barcode map read once into the form Main::load applies: the keys of each element found, values taken
/// out of their maps and colour texts parsed. Loading a document from it gives exactly what loading the map gives,
/// without searching the map again, so a batch reads its template once and loads every row from it. Immutable
/// after construction: any number of documents may load from one instance, on several threads at once.
class SavedBarcode
{
public:
    explicit SavedBarcode(const QVariantMap& saved);

    /// The "symbology" text; empty when absent.
    const QString& symbology() const { return m_symbology; }

private:
    friend class Main;

    // One element's values, loaded into the element of a document that has it.
    using ElementLoader = std::function<void(const Main&)>;

    QString m_symbology;
    int m_version = 1;
    std::optional<double> m_scale;
    std::optional<double> m_dpi;
    std::vector<ElementLoader> m_capabilityElements;
    QVariantList m_gs1;
    QVariantList m_texts;
    std::vector<ElementLoader> m_commonElements;
    QVariantMap m_metadata;
};

} // namespace Model

/// The colour text of a saved barcode: "c;m;y;k;a" for a colour held as CMYK, "r;g;b;a" for any other, each a
/// fraction 0 to 1 with six significant digits (printf's %g, a full stop whatever the locale).
QString colorToString(const QColor& color);

/// The colour of a colour text: five numbers give CMYK, four give RGB. Any other count, a piece that is no number
/// (an empty piece too) or a component outside 0 to 1 gives `fallback`.
QColor colorFromString(const QString& text, const QColor& fallback);

/// The indented UTF-8 JSON text of a map: four spaces per level, members in ascending key order.
QByteArray mapToJson(const QVariantMap& map);

/// The top-level object of a JSON text; bytes that are not JSON, or whose top is no object, give an empty map.
QVariantMap mapFromJson(const QByteArray& json);

/// Files of version 1 stored crop marks, border, margins and text block sizes before scaling: multiplies them by
/// the loaded scale (each clamped as its setter clamps, the text blocks unclamped), and gives the add-on the font
/// family of the human-readable text. Called by Main::load only.
void foldScale(Model::Main& model);
