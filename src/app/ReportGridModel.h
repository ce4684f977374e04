// SPDX-License-Identifier: MIT
// The report grid's Qt model over the core's report table.
#pragma once
#include <QAbstractTableModel>

#include "report/ReportModel.h"

namespace zomir {

// The grid's view of the report table: text cells, no headers, nothing editable.
class ReportGridModel : public QAbstractTableModel {
public:
    explicit ReportGridModel(const ReportModel& model, QObject* parent) : QAbstractTableModel(parent), model_(model) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : model_.Table().RowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kReportCols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return QString::fromStdString(model_.Table().Cell(index.column(), index.row()));
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    void Refresh()
    {
        beginResetModel();
        endResetModel();
    }

private:
    const ReportModel& model_;
};

} // namespace zomir
