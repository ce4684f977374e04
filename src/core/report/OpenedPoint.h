// SPDX-License-Identifier: MIT
// A point of the report opened in the main window, changed there and put back in its row.
//
// The opened point is known by its details, the very object its row holds, not by the row's
// position: rows move up and down, and a row deleted, emptied or loaded over no longer holds
// that object. The details are shared and never change, a row carries them wherever it goes,
// every new point gets a new object (and so does every point of a loaded project), and the
// okz file never sees them: no number to keep unique, nothing to write.
#pragma once
#include <optional>
#include <string>

#include "calc/CalcRecord.h"
#include "common/MessageSink.h"
#include "common/NumberText.h"
#include "report/ReportModel.h"

namespace zomir {

// The row that holds `point`, the very object; -1 when no row does (or `point` is null).
int FindPointRow(const ReportTable& table, const PointDetails* point);

// Why `row` cannot be opened in the main window, as the status bar says it; empty when it can.
std::string WhyRowDoesNotOpen(const ReportTable& table, int row);

// Whether the main window still shows `point`: its fields read the point's circuit, its last
// successful calculation was of that circuit, and the device confirmed in the device dialog
// (or none) is the point's. `calculated` is empty while the last "Расчет" failed or none ran.
bool ShowsPoint(const PointDetails& point, const CircuitInput& fields, const std::optional<CircuitInput>& calculated,
                bool deviceConfirmed, const DeviceInput& device);

// The point opened in the main window and the name its row had then, for the message when the
// row has gone.
struct OpenedPoint {
    PointDetailsPtr Point;
    std::string Name;
};

// "Заменить в отчете": the row that holds `opened` gets the cells of `record` under its own
// name and `details` (the inputs of `record`; null when they cannot give its row again), in
// place. When the change reaches the line that other points share (the transformer and the
// segments up to the deepest one changed, as `opened` had them), the question names them:
// "Да" changes them too and lists afterwards those whose recalculation failed, "Нет" replaces
// the opened point alone, "Отмена" changes nothing. A row that has gone is said and nothing
// changes. Returns whether the row was replaced. A floating-point fault while making the row
// propagates with the table unchanged.
bool ReplaceOpenedPoint(ReportModel& model, const OpenedPoint& opened, const CalcRecord& record,
                        PointDetailsPtr details, const NumberFormat& format, MessageSink& messages);

} // namespace zomir
