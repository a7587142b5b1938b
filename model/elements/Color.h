// One colour of a document (front or back), kept in the colour model in which it was given.
#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

class QUndoStack;

namespace Model::Elements
{

/// A colour stored as RGB or as CMYK, exactly as it was given; readers that need the other model get it converted
/// on demand through the process-wide ColorConverter (an ICC transform). Also carries an optional spot colour name
/// and whether the colour may be transparent.
class Color : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ rgbColor NOTIFY colorChanged)
    Q_PROPERTY(bool isRgb READ isRgb NOTIFY colorChanged)
    Q_PROPERTY(QString spot READ spot WRITE set_spot NOTIFY spot_changed)
    Q_PROPERTY(bool supportsTransparency READ supportsTransparency WRITE set_supportsTransparency NOTIFY
                   supportsTransparency_changed)

public:
    /// `undo` is the document's undo stack; it must outlive every change made through this element.
    explicit Color(QUndoStack* undo);

    /// True when the stored colour model is RGB.
    bool isRgb() const;
    const QString& spot() const { return m_spot; }
    bool supportsTransparency() const { return m_supportsTransparency; }

    /// The colour exactly as stored.
    const QColor& storedColor() const { return m_color; }
    /// The stored colour when it is CMYK, else its ICC conversion (EPS, PDF and printing read this).
    QColor cmykColor() const;
    /// The stored colour when it is RGB, else its ICC conversion (previews, raster images and SVG read this).
    QColor rgbColor() const;

    /// Assigns without undo step and without signal; a colour that is not CMYK is converted first.
    void setAsCmyk(const QColor& color);

    void set_spot(const QString& value, bool direct = false);
    void set_supportsTransparency(bool value, bool direct = false);

    /// The saved form of the fields, keyed as in saved barcode files.
    QVariantMap save() const;
    /// Applies a saved map without undo step: "color" is set silently in the colour model its text gives (a
    /// malformed text keeps the colour), "spot" through its setter's direct path.
    void load(const QVariantMap& map);

    /// The values of a saved map that load() applies, the colour text already parsed (empty when the text is
    /// malformed or absent).
    struct Found
    {
        std::optional<QColor> color;
        std::optional<QString> spot;
    };
    /// Reads a saved map once so that many elements (the rows of a batch) load it without parsing it again.
    static Found find(const QVariantMap& map);
    /// Applies found values as load() applies the map they were found in.
    void load(const Found& found);

signals:
    void spot_changed();
    void supportsTransparency_changed();
    void colorChanged();

public:
    /// Cyan, magenta, yellow, black and alpha, each 0 to 1; an RGB colour is read through QColor's own conversion.
    Q_INVOKABLE QList<double> cmyk() const;
    /// Stores a CMYK colour from five fractions 0 to 1, as one undo step when it differs from the stored colour.
    Q_INVOKABLE void setCmyk(double c, double m, double y, double k, double a);
    /// Red, green, blue and alpha, each 0 to 1; a CMYK colour is read through QColor's own conversion.
    Q_INVOKABLE QList<double> rgb() const;
    /// Stores an RGB colour from four fractions 0 to 1, as one undo step when it differs from the stored colour.
    Q_INVOKABLE void setRgb(double r, double g, double b, double a);

private:
    void setColorUndo(const QColor& color);

    QUndoStack* m_undo;
    QColor m_color = QColor::fromCmykF(0.0, 0.0, 0.0, 1.0, 1.0);
    QString m_spot;
    bool m_supportsTransparency = false;
};

} // namespace Model::Elements
