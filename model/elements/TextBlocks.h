// The free text blocks placed around a barcode, as an editable list model.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <ostream>

class QUndoStack;

namespace Model::Elements
{

/// The document's free text blocks. Every change made through the model (append, remove, setData, setFont) is
/// one undo step of its own; changes never merge.
class TextBlocks : public QAbstractListModel
{
    Q_OBJECT

public:
    /// One block. Lengths in millimetres, leading in points.
    struct Text
    {
        QString text;
        double offsetH = 0.0;
        /// Larger values place the block higher.
        double offsetV = 0.0;
        QString fontFamily;
        QString fontStyle;
        double fontSize = 12.0;
        bool underline = false;
        /// Point of the barcode that offsetH counts from: 0 left edge, 1 centre, 2 right edge.
        int anchor = 0;
        /// 0 left, 1 centre, 2 right.
        int alignment = 0;
        /// 0 one line, 1 lines as typed, 2 lines wrapped to width.
        int lineMode = 0;
        double leading = 19.0;
        double width = 100.0;
        /// Kept from old files; the style name carries the weight and slant.
        bool bold = false;
        bool italic = false;

        bool operator==(const Text& o) const;
    };

    enum Role
    {
        TextRole = Qt::UserRole + 1,
        OffsetHRole,
        OffsetVRole,
        FontFamilyRole,
        FontStyleRole,
        FontSizeRole,
        UnderlineRole,
        AnchorRole,
        AlignmentRole,
        LineModeRole,
        LeadingRole,
        WidthRole,
    };

    /// `undo` is the document's undo stack; it must outlive every change made through this element.
    explicit TextBlocks(QUndoStack* undo);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    /// Writes one field of a block, clamped to its range, as one undo step (also when unchanged); unknown roles
    /// and rows, and NaN for a number, are refused.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    /// Appends a copy of the last block 5 mm higher, or a centred "Sample text" block when the list is empty.
    Q_INVOKABLE void appendText();
    /// Removes block idx; a position outside 0 .. count - 1 is ignored.
    Q_INVOKABLE void removeText(int idx);
    /// Sets family and style of block `index` as one undo step; false for a row that does not exist.
    Q_INVOKABLE bool setFont(int index, QString family, QString style);

    /// Replaces block `row` by `block` as one undo step.
    void updateItem(int row, const Text& block);

    const QVector<Text>& texts() const { return m_texts; }
    /// Replaces every block without undo step (loading a saved or legacy barcode).
    void resetTexts(const QVector<Text>& texts);

    /// The saved form: one map per block; "bold" and "italic" only when set.
    QVariantList save() const;
    /// Appends one block per map of `list` (other entries are skipped), each field clamped to its range and absent
    /// fields at their defaults; no undo step and no row notification, as the document is not shown yet. A block
    /// without "font-style" takes its style from the font database by its bold and italic flags.
    void load(const QVariantList& list);
    /// Appends a block without undo step and without row notification (legacy import).
    void appendLoaded(const Text& block);
    /// Multiplies every block's offsets and font size by `factor`, unclamped and without notification: sizes of
    /// old files were stored before scaling.
    void scaleLoaded(double factor);

private:
    bool isRow(int row) const { return row >= 0 && row < m_texts.size(); }
    void insertBlock(int row, const Text& block);
    void eraseBlock(int row);
    void writeBlock(int row, const Text& block);

    QUndoStack* m_undo;
    QVector<Text> m_texts;
};

void PrintTo(const TextBlocks::Text& block, std::ostream* os);

} // namespace Model::Elements
