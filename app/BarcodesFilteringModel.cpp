/*
 * Narrows the rows of its source model to names that contain the filter text; a changed text emits
 * filterChanged, which in turn makes the proxy test the rows again.
 */
#include "app/BarcodesFilteringModel.h"

#include "app/BarcodesModel.h"

BarcodesFilteringModel::BarcodesFilteringModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    connect(this, &BarcodesFilteringModel::filterChanged, this, &BarcodesFilteringModel::invalidateFilter);
}

void BarcodesFilteringModel::setFilter(const QString& filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    emit filterChanged();
}

bool BarcodesFilteringModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_filter.isEmpty())
        return true;
    // "ean" keeps "EAN-13", since both texts are lowered.
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const QString name = sourceModel()->data(index, BarcodesModel::NameRole).toString();
    return name.toLower().contains(m_filter.toLower());
}
