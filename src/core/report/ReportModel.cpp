// SPDX-License-Identifier: MIT
#include "report/ReportModel.h"

#include <utility>

namespace zomir {

// Keeps the report table together with the grid's current row and the selection, and carries out
// the row operations on them. Grid events set the selection; delete and move then read
// SelectedRow, change the table directly and notify the window once the rows are in place. Whether
// anything is unsaved is found by comparing the table with a copy taken at the last save or load.
void ReportModel::SelectCell(int /*col*/, int row)
{
    currentRow_ = row;
    SelectedRow = row;
    if (OnCurrentRowChanged)
        OnCurrentRowChanged(row);
}

void ReportModel::MouseUp(int col, int row)
{
    // A release outside the cells clears the selection but leaves currentRow_ alone.
    if (col < 0 || row < 0 || col >= kReportCols || row >= table_.RowCount()) {
        SelectedCol = -1;
        SelectedRow = -1;
        return;
    }
    SelectedCol = col;
    SelectedRow = row;
}

void ReportModel::SetCurrentRow(int row)
{
    SelectCell(0, row);
}

void ReportModel::SetRowCount(int count)
{
    table_.SetRowCount(count < kReportMinRows ? kReportMinRows : count);
    TableChanged();
    // Runs after the table notification, so that handler may still see a current row past the end.
    if (currentRow_ > table_.RowCount() - 1)
        SetCurrentRow(table_.RowCount() - 1);
}

void ReportModel::TableChanged()
{
    if (OnTableChanged)
        OnTableChanged();
}

bool ReportModel::Unsaved() const
{
    return changedBeyondTable_ || !(table_ == written_);
}

void ReportModel::MarkWritten()
{
    written_ = table_;
    changedBeyondTable_ = false;
}

void DeleteReportRow(ReportModel& model, MessageSink& messages)
{
    ReportTable& table = model.EditTable();
    // A selection left over from a longer table counts as no selection: there is no such row.
    if (model.SelectedCol < 0 || model.SelectedRow < 0 || model.SelectedRow >= table.RowCount()) {
        messages.Message("Укажите строку, которую необходимо удалить.");
        return;
    }
    const int selected = model.SelectedRow;
    table.ClearRow(selected);
    // Each row is copied up before it is cleared, which leaves the last row empty. With 14 rows,
    // deleting row 3 moves rows 4 to 13 into 3 to 12 and empties row 13.
    for (int r = selected + 1; r < table.RowCount(); ++r) {
        table.SetRow(r - 1, table.Row(r));
        table.ClearRow(r);
    }
    if (table.RowCount() > kReportMinRows)
        model.SetRowCount(table.RowCount() - 1);
    else
        model.TableChanged();
}

void DeleteAllReportRows(ReportModel& model)
{
    ReportTable& table = model.EditTable();
    for (int r = 0; r < table.RowCount(); ++r)
        table.ClearRow(r);
    model.SetRowCount(kReportMinRows);
}

namespace {

void SwapWith(ReportModel& model, int neighbour)
{
    ReportTable& table = model.EditTable();
    const int selected = model.SelectedRow;
    // A copy, because the next line overwrites the selected row.
    ReportRow kept = table.Row(selected);
    table.SetRow(selected, table.Row(neighbour));
    table.SetRow(neighbour, std::move(kept));
    model.TableChanged();
    // The highlight follows the moved point.
    model.SetCurrentRow(neighbour);
}

} // namespace

void MoveReportRowUp(ReportModel& model)
{
    const int n = model.Table().FilledRowCount();
    // With three filled rows, rows 1 and 2 can move up; a selection of -1 or below the block does
    // nothing.
    if (model.SelectedRow > 0 && model.SelectedRow <= n - 1)
        SwapWith(model, model.SelectedRow - 1);
}

void MoveReportRowDown(ReportModel& model)
{
    const int n = model.Table().FilledRowCount();
    if (model.SelectedRow >= 0 && model.SelectedRow <= n - 2)
        SwapWith(model, model.SelectedRow + 1);
}

} // namespace zomir
