// SPDX-License-Identifier: MIT
#include "report/OpenedPoint.h"

#include <utility>
#include <vector>

#include "network/SharedLine.h"
#include "report/ReportPoint.h"

namespace zomir {

// Finds the row of a point by the identity of its details object and puts a changed version of the
// point back into that row. ReplaceOpenedPoint looks the row up, makes its new content, and
// collects the other rows that share the changed part of the line. The question about those rows
// comes before the table is edited, so a cancelled replacement leaves the report as it was. The
// opened row is then set first and its followers are recalculated after it.
int FindPointRow(const ReportTable& table, const PointDetails* point)
{
    if (!point)
        return -1;
    for (int r = 0; r < table.RowCount(); ++r)
        if (table.Row(r).Details.get() == point)
            return r;
    return -1;
}

std::string WhyRowDoesNotOpen(const ReportTable& table, int row)
{
    // The range is checked before Cell and Row are asked for this index; -1, for instance, stops
    // at the first test.
    if (row < 0 || row >= table.RowCount() || table.Cell(0, row).empty())
        return "Выберите в таблице строку с точкой, чтобы открыть ее в расчете";
    if (!table.Row(row).Details)
        return "Точку без исходных данных открыть нельзя: файл okz хранит только таблицу отчета";
    return {};
}

bool ShowsPoint(const PointDetails& point, const CircuitInput& fields, const std::optional<CircuitInput>& calculated,
                bool deviceConfirmed, const DeviceInput& device)
{
    // Both comparisons are needed: after another circuit is calculated and the old values are
    // typed back, `fields` matches the point but `calculated` does not.
    if (fields != point.Circuit || !calculated || *calculated != point.Circuit)
        return false;
    if (deviceConfirmed != point.HasDevice)
        return false;
    // Without a confirmed device the dialog's fields took no part in the calculation.
    return !deviceConfirmed || device == point.Device;
}

bool ReplaceOpenedPoint(ReportModel& model, const OpenedPoint& opened, const CalcRecord& record,
                        PointDetailsPtr details, const NumberFormat& format, MessageSink& messages)
{
    const int row = FindPointRow(model.Table(), opened.Point.get());
    if (row < 0) {
        messages.Message("Точки " + opened.Name +
                         " в отчете больше нет: заменять нечего. Расчет можно добавить в отчет новой точкой "
                         "(\"Добавить в отчет...\").");
        return false;
    }
    // The row's present name is kept, which may differ from the one in `opened`.
    const std::string name = model.Table().Cell(0, row);
    // Made before anything changes: a floating-point fault here leaves the table as it was.
    ReportRow replaced = MakeReportRow(name, record, format, details);

    // The other points behind the part of the line that changed, as the opened point had it.
    std::vector<int> followers;
    // This starting value is never used: `depth` is read only when there are followers, and those
    // are sought only after a change has set it.
    int depth = kTransformerPosition;
    if (details) {
        const CircuitInput& before = opened.Point->Circuit;
        // Followers are matched against the old circuit, because their rows still hold the line as
        // it was before the change.
        if (const std::optional<int> changed = ChangeDepth(before, details->Circuit)) {
            depth = *changed;
            followers = PointsBehindLine(model.Table(), row, before, depth);
        }
    }
    if (!followers.empty()) {
        std::vector<std::string> names;
        for (const int r : followers)
            names.push_back(model.Table().Cell(0, r));
        switch (messages.YesNoCancelQuestion(ChangeWording(depth, names))) {
        case MessageSink::Answer::Yes:
            break;
        case MessageSink::Answer::No:
            // With the list empty, the steps below replace the opened row alone.
            followers.clear();
            break;
        case MessageSink::Answer::Cancel:
            return false;
        }
    }

    ReportTable& table = model.EditTable();
    table.SetRow(row, std::move(replaced));
    std::vector<FailedPoint> failed;
    // `details` cannot be null here, since followers are collected only when it is set.
    if (!followers.empty())
        failed = ApplyUpstreamChange(table, followers, details->Circuit, depth, format);
    // The report has changed since it was last written.
    model.TableChanged();
    // Failures among the followers do not alter the result: the opened row has been replaced, so
    // the return value stays true.
    if (!failed.empty())
        messages.Message(FailedPointsWording(failed));
    return true;
}

} // namespace zomir
