// SPDX-License-Identifier: MIT
#include "network/SharedLine.h"

#include <algorithm>
#include <memory>

#include "calc/ShortCircuit.h"
#include "common/PlatformError.h"
#include "device/ProtectiveDevice.h"
#include "report/PointDetails.h"
#include "report/ReportPoint.h"

namespace zomir {

namespace {

// Compares the fields as typed, so "10" and "10.0" are different segments. The six fields are
// those that CopySegment copies and that BuildNetwork puts in its key; a new line field has to
// join all three.
bool SameSegment(const CircuitInput& a, const CircuitInput& b, int i)
{
    return a.FfLineText[i] == b.FfLineText[i] && a.FnLineText[i] == b.FnLineText[i] &&
           a.StuffLineText[i] == b.StuffLineText[i] && a.KindPerformLineText[i] == b.KindPerformLineText[i] &&
           a.LengthLineText[i] == b.LengthLineText[i] && a.QuanParLineText[i] == b.QuanParLineText[i];
}

void CopySegment(const CircuitInput& from, CircuitInput& to, int i)
{
    to.FfLineText[i] = from.FfLineText[i];
    to.FnLineText[i] = from.FnLineText[i];
    to.StuffLineText[i] = from.StuffLineText[i];
    to.KindPerformLineText[i] = from.KindPerformLineText[i];
    to.LengthLineText[i] = from.LengthLineText[i];
    to.QuanParLineText[i] = from.QuanParLineText[i];
}

// Keeps the first message a check shows; a recalculation talks to nobody else.
class FirstMessage : public MessageSink {
public:
    void Message(const std::string& text) override { Keep(text); }
    bool WarningQuestion(const std::string& text) override
    {
        Keep(text);
        // A question is answered with no, as nobody is there to ask; its text is kept like any
        // other message.
        return false;
    }
    void ErrorBox(const std::string& text) override { Keep(text); }

    std::string text;

private:
    void Keep(const std::string& value)
    {
        if (text.empty())
            text = value;
    }
};

// "у 1 точки", "у 21 точки", but "у 2 точек", "у 11 точек", "у 25 точек".
std::string PointsGenitive(std::size_t count)
{
    // 111 ends in 1, but 111 % 100 is 11, so it takes the plural form.
    const bool singular = count % 10 == 1 && count % 100 != 11;
    return std::to_string(count) + (singular ? " точки" : " точек");
}

} // namespace

// Compares the transformer and the first `depth` segments; a depth of 0 compares the transformer
// alone, and one above kSegmentCount stops at the last segment.
bool SameLine(const CircuitInput& a, const CircuitInput& b, int depth)
{
    if (a.TransPowerText != b.TransPowerText || a.WindKindText != b.WindKindText)
        return false;
    for (int i = 0; i < depth && i < kSegmentCount; ++i)
        if (!SameSegment(a, b, i))
            return false;
    return true;
}

// Searches from the far end, so the result covers all the changes: when segments 2 and 4, counted
// from 1, both differ, it returns 4. The transformer is looked at only when the segments are
// equal, and nullopt means that none of the compared texts changed.
std::optional<int> ChangeDepth(const CircuitInput& before, const CircuitInput& after)
{
    for (int i = kSegmentCount - 1; i >= 0; --i)
        if (!SameSegment(before, after, i))
            return i + 1;
    if (!SameLine(before, after, kTransformerPosition))
        return kTransformerPosition;
    return std::nullopt;
}

// The rows are matched against the inputs as they were before the change, since the other points
// still hold the old texts. The edited row itself is left out, as are rows without a name or
// inputs.
std::vector<int> PointsBehindLine(const ReportTable& table, int pointRow, const CircuitInput& before, int depth)
{
    std::vector<int> rows;
    for (int r = 0; r < table.RowCount(); ++r) {
        if (r == pointRow)
            continue;
        const ReportRow& row = table.Row(r);
        if (row.Cells[0].empty() || !row.Details)
            continue;
        if (SameLine(row.Details->Circuit, before, depth))
            rows.push_back(r);
    }
    return rows;
}

std::string ChangeWording(int depth, const std::vector<std::string>& names)
{
    std::string text;
    if (depth <= kTransformerPosition)
        text = "Трансформатор такой же";
    else if (depth == 1)
        text = "Трансформатор и участок 1 такие же";
    else
        text = "Трансформатор и участки 1–" + std::to_string(depth) + " такие же";
    text += " еще у " + PointsGenitive(names.size()) + ": ";
    // The count in the text above is that of all the names, while at most kListedPointNames of
    // them are written out; the ellipsis below marks a list cut short.
    const std::size_t listed = std::min<std::size_t>(names.size(), kListedPointNames);
    for (std::size_t i = 0; i < listed; ++i) {
        if (i > 0)
            text += ", ";
        text += names[i];
    }
    text += listed < names.size() ? ", … " : ". ";
    return text + (names.size() == 1 ? "Изменить и ее?" : "Изменить и их?");
}

// Gives each row the changed transformer and first `depth` segments, then recalculates it. Each
// row succeeds or fails by itself: a failed one stays as it was in the table and is returned with
// its reason, while the others are still updated.
std::vector<FailedPoint> ApplyUpstreamChange(ReportTable& table, const std::vector<int>& rows,
                                             const CircuitInput& after, int depth, const NumberFormat& format)
{
    std::vector<FailedPoint> failed;
    for (const int r : rows) {
        const ReportRow& old = table.Row(r);
        const std::string& name = old.Cells[0];
        if (!old.Details) {
            failed.push_back({r, name, "Исходные данные точки неизвестны"});
            continue;
        }
        // The work is done on a copy, so a failed recalculation leaves the row's present details
        // untouched.
        auto details = std::make_shared<PointDetails>(*old.Details);
        CircuitInput& circuit = details->Circuit;
        circuit.TransPowerText = after.TransPowerText;
        circuit.WindKindText = after.WindKindText;
        // Segments past `depth` stay the point's own, because only the part of the line up to
        // there is shared.
        for (int i = 0; i < depth && i < kSegmentCount; ++i)
            CopySegment(after, circuit, i);

        // A new sink for each point, so that one point's message is not reported for the next.
        FirstMessage messages;
        try {
            if (!RecalculatePoint(circuit, details->HasDevice, details->Device, format, messages, details->Record)) {
                // A power that does not read is the one check whose message the caller words.
                failed.push_back({r, name, messages.text.empty() ? "Неверная мощность трансформатора" : messages.text});
                continue;
            }
            const CalcRecord& record = details->Record;
            ReportRow row = MakeReportRow(name, record, format, details);
            // `old` and `name` refer into the table's row, so the replacement comes last, after
            // the new row is complete.
            table.SetRow(r, std::move(row));
        } catch (const FloatingPointError& error) {
            // A fault in the calculation or in making the row costs this point only; the loop goes
            // on with the next.
            failed.push_back({r, name, error.what()});
        }
    }
    return failed;
}

// An empty list gives an empty text; otherwise a heading, singular for one point, is followed by a
// line for each point with its message.
std::string FailedPointsWording(const std::vector<FailedPoint>& failed)
{
    if (failed.empty())
        return {};
    std::string text = failed.size() == 1 ? "Эта точка не пересчитана и осталась прежней:"
                                          : "Эти точки не пересчитаны и остались прежними:";
    for (const FailedPoint& point : failed)
        text += "\n" + point.Name + ": " + point.Message;
    return text;
}

} // namespace zomir
