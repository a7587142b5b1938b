// The table type of a batch run: rows of cell texts in column order.
#pragma once

#include <QStringList>
#include <vector>

namespace Batch
{

/// Rows of cell texts. Tables that the readers deliver have rows all of one length.
using GridRows = std::vector<QStringList>;

} // namespace Batch
