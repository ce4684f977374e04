// SPDX-License-Identifier: MIT
// The report grid's Qt model over the core's report table.
#pragma once
#include <QAbstractTableModel>

#include "report/ReportModel.h"

namespace zomir {

// The grid's view of the report table: text cells, no headers, nothing editable.
class ReportGridModel : public QAbstractTableModel {
public:
    explicit ReportGridModel(const ReportModel& model, QObject* parent)
        : QAbstractTableModel(parent), model_(model), shownRows_(model.Table().RowCount())
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : shownRows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kReportCols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= model_.Table().RowCount())
            return {};
        return QString::fromStdString(model_.Table().Cell(index.column(), index.row()));
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    // The table has changed: rows added or taken off at the bottom, every cell shown anew. No
    // reset, so that the grid keeps the widths the user gave its columns.
    void refresh()
    {
        const int rows = model_.Table().RowCount();
        if (rows > shownRows_) {
            beginInsertRows({}, shownRows_, rows - 1);
            shownRows_ = rows;
            endInsertRows();
        } else if (rows < shownRows_) {
            beginRemoveRows({}, rows, shownRows_ - 1);
            shownRows_ = rows;
            endRemoveRows();
        }
        if (rows > 0)
            emit dataChanged(index(0, 0), index(rows - 1, kReportCols - 1), {Qt::DisplayRole});
    }

private:
    const ReportModel& model_;
    int shownRows_;  // the rows the views know of
};

} // namespace zomir
