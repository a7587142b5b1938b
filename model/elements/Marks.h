// The border, margins, canvas and crop marks around a symbol.
#pragma once

#include "model/SavedFields.h"

#include <QObject>
#include <QVariantMap>

class QUndoStack;

namespace Model::Elements
{

/// Border, margins, canvas and crop marks; every length in millimetres. Every WRITE is the undoable setter;
/// set_<property>(value, true) changes the value without an undo step.
class Marks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool border READ border WRITE set_border NOTIFY border_changed)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE set_borderWidth NOTIFY borderWidth_changed)
    Q_PROPERTY(bool borderFollowsCanvas READ borderFollowsCanvas WRITE set_borderFollowsCanvas NOTIFY
                   borderFollowsCanvas_changed)
    Q_PROPERTY(double borderCanvasPadding READ borderCanvasPadding WRITE set_borderCanvasPadding NOTIFY
                   borderCanvasPadding_changed)
    Q_PROPERTY(bool margins READ margins WRITE set_margins NOTIFY margins_changed)
    Q_PROPERTY(double leftMargin READ leftMargin WRITE set_leftMargin NOTIFY leftMargin_changed)
    Q_PROPERTY(double rightMargin READ rightMargin WRITE set_rightMargin NOTIFY rightMargin_changed)
    Q_PROPERTY(double topMargin READ topMargin WRITE set_topMargin NOTIFY topMargin_changed)
    Q_PROPERTY(double bottomMargin READ bottomMargin WRITE set_bottomMargin NOTIFY bottomMargin_changed)
    Q_PROPERTY(bool cropMarks READ cropMarks WRITE set_cropMarks NOTIFY cropMarks_changed)
    Q_PROPERTY(double cropMarkOffset READ cropMarkOffset WRITE set_cropMarkOffset NOTIFY cropMarkOffset_changed)
    Q_PROPERTY(double cropMarkWidth READ cropMarkWidth WRITE set_cropMarkWidth NOTIFY cropMarkWidth_changed)
    Q_PROPERTY(double cropMarkLength READ cropMarkLength WRITE set_cropMarkLength NOTIFY cropMarkLength_changed)
    Q_PROPERTY(bool canvas READ canvas WRITE set_canvas NOTIFY canvas_changed)
    Q_PROPERTY(double canvasWidth READ canvasWidth WRITE set_canvasWidth NOTIFY canvasWidth_changed)
    Q_PROPERTY(double canvasHeight READ canvasHeight WRITE set_canvasHeight NOTIFY canvasHeight_changed)
    Q_PROPERTY(double canvasOffsetH READ canvasOffsetH WRITE set_canvasOffsetH NOTIFY canvasOffsetH_changed)
    Q_PROPERTY(double canvasOffsetV READ canvasOffsetV WRITE set_canvasOffsetV NOTIFY canvasOffsetV_changed)

public:
    /// `undo` is the document's undo stack; it must outlive every change made through this element.
    explicit Marks(QUndoStack* undo);

    bool border() const { return m_border; }
    double borderWidth() const { return m_borderWidth; }
    bool borderFollowsCanvas() const { return m_borderFollowsCanvas; }
    double borderCanvasPadding() const { return m_borderCanvasPadding; }
    bool margins() const { return m_margins; }
    double leftMargin() const { return m_leftMargin; }
    double rightMargin() const { return m_rightMargin; }
    double topMargin() const { return m_topMargin; }
    double bottomMargin() const { return m_bottomMargin; }
    bool cropMarks() const { return m_cropMarks; }
    double cropMarkOffset() const { return m_cropMarkOffset; }
    double cropMarkWidth() const { return m_cropMarkWidth; }
    double cropMarkLength() const { return m_cropMarkLength; }
    bool canvas() const { return m_canvas; }
    double canvasWidth() const { return m_canvasWidth; }
    double canvasHeight() const { return m_canvasHeight; }
    double canvasOffsetH() const { return m_canvasOffsetH; }
    double canvasOffsetV() const { return m_canvasOffsetV; }

    void set_border(bool value, bool direct = false);
    void set_borderWidth(double value, bool direct = false);
    void set_borderFollowsCanvas(bool value, bool direct = false);
    void set_borderCanvasPadding(double value, bool direct = false);
    void set_margins(bool value, bool direct = false);
    void set_leftMargin(double value, bool direct = false);
    void set_rightMargin(double value, bool direct = false);
    void set_topMargin(double value, bool direct = false);
    void set_bottomMargin(double value, bool direct = false);
    void set_cropMarks(bool value, bool direct = false);
    void set_cropMarkOffset(double value, bool direct = false);
    void set_cropMarkWidth(double value, bool direct = false);
    void set_cropMarkLength(double value, bool direct = false);
    void set_canvas(bool value, bool direct = false);
    void set_canvasWidth(double value, bool direct = false);
    void set_canvasHeight(double value, bool direct = false);
    void set_canvasOffsetH(double value, bool direct = false);
    void set_canvasOffsetV(double value, bool direct = false);

    /// The saved form of the fields, keyed as in saved barcode files.
    QVariantMap save() const;
    /// Applies a saved map through the setters' direct path: no undo step, numbers clamped, absent keys and
    /// option texts that are not in the list keep the current value.
    void load(const QVariantMap& map);
    /// The keys of a saved map that load() reads, found once so that many elements (the rows of a batch) load them
    /// without searching the map again.
    static FoundFields<Marks> find(const QVariantMap& map);
    /// Applies found keys as load() applies the map they were found in.
    void load(const FoundFields<Marks>& found);

signals:
    void border_changed();
    void borderWidth_changed();
    void borderFollowsCanvas_changed();
    void borderCanvasPadding_changed();
    void margins_changed();
    void leftMargin_changed();
    void rightMargin_changed();
    void topMargin_changed();
    void bottomMargin_changed();
    void cropMarks_changed();
    void cropMarkOffset_changed();
    void cropMarkWidth_changed();
    void cropMarkLength_changed();
    void canvas_changed();
    void canvasWidth_changed();
    void canvasHeight_changed();
    void canvasOffsetH_changed();
    void canvasOffsetV_changed();

private:
    QUndoStack* m_undo;
    bool m_border = false;
    double m_borderWidth = 0.1;
    bool m_borderFollowsCanvas = false;
    double m_borderCanvasPadding = 0.0;
    bool m_margins = true;
    double m_leftMargin = 2.0;
    double m_rightMargin = 2.0;
    double m_topMargin = 2.0;
    double m_bottomMargin = 2.0;
    bool m_cropMarks = false;
    double m_cropMarkOffset = 1.0;
    double m_cropMarkWidth = 0.1;
    double m_cropMarkLength = 20.0;
    bool m_canvas = false;
    double m_canvasWidth = 100.0;
    double m_canvasHeight = 50.0;
    double m_canvasOffsetH = 0.0;
    double m_canvasOffsetV = 0.0;
};

} // namespace Model::Elements
