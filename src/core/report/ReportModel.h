// SPDX-License-Identifier: MIT
// The report window's logic without the window: the table, the grid's current row and the
// selection that delete and move act on, and the table operations of the window's buttons.
#pragma once
#include <functional>

#include "common/MessageSink.h"
#include "report/ReportTable.h"

namespace zomir {

// The table together with the grid state that the operations read. The window mirrors it:
// it forwards the grid's events (SelectCell, MouseUp) here and redraws on the notifications.
class ReportModel {
public:
    const ReportTable& Table() const { return table_; }
    // Direct access for the operations; they call TableChanged() when done.
    ReportTable& EditTable() { return table_; }

    // Row that delete and move act on; column under the pointer at the last mouse-up.
    int SelectedRow = 0;
    int SelectedCol = 0;
    int CurrentRow() const { return currentRow_; }

    // A cell is about to become the grid's current cell (click, key, program). Never refused.
    void SelectCell(int col, int row);
    // A mouse button was released over the grid; (-1, -1) when the pointer is not over a cell.
    void MouseUp(int col, int row);
    // The program makes a row current; raises the select-cell event like a click does.
    void SetCurrentRow(int row);
    // Changes the row count; when it shrinks below the current row the last row becomes current.
    void SetRowCount(int count);

    // Called after every change of the cells or of the row count.
    void TableChanged();

    // Whether the report holds what no file holds: its table differs from the one last
    // written or read (at start the empty table of 14 rows), or a change that the table does
    // not show was marked since. An edit undone by hand (a point moved up and back) leaves
    // nothing to lose and counts as no change.
    bool Unsaved() const;
    // A change of the report outside its cells and row count (what the table does not hold):
    // the operations on the table need not call it, the comparison sees their changes.
    void MarkChanged() { changedBeyondTable_ = true; }
    // The report and its file agree: after it was saved, after a file was read into it.
    void MarkWritten();

    // Notifications for the window: the cells changed; the current row changed.
    std::function<void()> OnTableChanged;
    std::function<void(int row)> OnCurrentRowChanged;

private:
    ReportTable table_;
    ReportTable written_;  // the table as last saved or read
    bool changedBeyondTable_ = false;
    int currentRow_ = 0;
};

// "Удалить": deletes row SelectedRow, moving the rows below up by one.
void DeleteReportRow(ReportModel& model, MessageSink& messages);
// "Да" of the delete-all dialog: 14 empty rows.
void DeleteAllReportRows(ReportModel& model);
// The arrow buttons: swap the selected row with its neighbour inside the leading filled block.
void MoveReportRowUp(ReportModel& model);
void MoveReportRowDown(ReportModel& model);

} // namespace zomir
