// The gallery list narrowed to the names that contain the text of the filter field.
#pragma once

#include <QSortFilterProxyModel>
#include <QString>

/// Keeps the source's order; an empty filter keeps every row. Letter case is ignored on both sides.
class BarcodesFilteringModel : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)

public:
    explicit BarcodesFilteringModel(QObject* parent = nullptr);

    QString filter() const { return m_filter; }
    /// Stores a different text and emits filterChanged; an equal text is ignored.
    void setFilter(const QString& filter);

signals:
    void filterChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_filter;
};
