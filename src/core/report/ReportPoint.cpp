// SPDX-License-Identifier: MIT
#include "report/ReportPoint.h"

#include "common/CodePage.h"

namespace zomir {

namespace {

// 1 + the last row with a name, or 0 when no row has one; empty rows above it are not reused.
int TargetRow(const ReportTable& table)
{
    for (int r = table.RowCount() - 1; r >= 0; --r)
        if (!table.Cell(0, r).empty())
            return r + 1;
    return 0;
}

// The first character of a UTF-8 text that the okz file cannot hold: its column separator,
// a line end, or anything outside Windows-1251. Empty when every character is fine.
std::string FirstForbiddenChar(const std::string& name, bool separatorOnly)
{
    for (std::size_t i = 0; i < name.size();) {
        std::size_t len = 1;
        const auto b = static_cast<unsigned char>(name[i]);
        if (b >= 0xF0)
            len = 4;
        else if (b >= 0xE0)
            len = 3;
        else if (b >= 0xC0)
            len = 2;
        if (i + len > name.size())
            len = name.size() - i;
        const std::string ch = name.substr(i, len);
        if (separatorOnly) {
            if (ch == "|")
                return ch;
        } else if (ch == "\r" || ch == "\n" || !IsCp1251Text(ch)) {
            return ch;
        }
        i += len;
    }
    return {};
}

std::string RefusedCharMessage(const std::string& ch)
{
    return "Символ \"" + ch + "\" в названии точки недопустим.";
}

bool IsNumberPart(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == 'E';
}

// A cell of FormatGrouped: a fixed number of decimals, so the digits alone tell the value
// whichever separators group and end the integer part.
std::string GroupedKey(const std::string& cell)
{
    std::string key;
    for (const char c : cell)
        if (IsNumberPart(c))
            key += c;
    return key;
}

// A cell of FormatGeneral: no grouping, so a run of anything else is the decimal separator.
std::string GeneralKey(const std::string& cell)
{
    std::string key;
    bool inSeparator = false;
    for (const char c : cell) {
        if (IsNumberPart(c)) {
            key += c;
            inSeparator = false;
        } else if (!inSeparator) {
            key += '.';
            inSeparator = true;
        }
    }
    return key;
}

} // namespace

bool SameShownValues(const ReportRow& a, const ReportRow& b)
{
    for (int k = 0; k < kReportCols; ++k) {
        const std::string& x = a.Cells[k];
        const std::string& y = b.Cells[k];
        // The columns as MakeReportRow writes them: the name and the time as texts, the loop's
        // values grouped, the two currents in the general form.
        const bool same = k == 0 || k == 11 ? x == y : k <= 8 ? GroupedKey(x) == GroupedKey(y)
                                                              : GeneralKey(x) == GeneralKey(y);
        if (!same)
            return false;
    }
    return true;
}

ReportRow MakeReportRow(const std::string& name, const CalcRecord& record, const NumberFormat& format,
                        PointDetailsPtr details)
{
    ReportRow row;
    row.Details = std::move(details);
    auto& c = row.Cells;
    c[0] = name;
    // The loop takes one third of the transformer's three-phase totals.
    c[1] = FormatGrouped(record.Rt / 3, 2, format);
    c[2] = FormatGrouped(record.Xt / 3, 2, format);
    c[3] = FormatGrouped(record.RLineSum, 2, format);
    c[4] = FormatGrouped(record.XLineSum, 2, format);
    c[5] = FormatGrouped(record.Rother, 0, format);
    c[6] = FormatGrouped(record.Rsum, 2, format);
    c[7] = FormatGrouped(record.Xsum, 2, format);
    c[8] = FormatGrouped(record.Zsum, 2, format);
    c[9] = FormatGeneral(static_cast<double>(RoundToInt(record.Iokz)), format);
    c[10] = record.TokSR > 0 ? FormatGeneral(record.TokSR, format) : std::string("---");
    c[11] = record.TimeSRText;
    return row;
}

bool AddReportPoint(ReportModel& model, const std::string& name, const CalcRecord& record,
                    const NumberFormat& format, MessageSink& messages, PointDetailsPtr details)
{
    const ReportTable& table = model.Table();
    if (!name.empty()) {
        for (int r = 0; r < table.RowCount(); ++r) {
            if (table.Cell(0, r) == name) {
                messages.Message("Такое название уже есть. Введите другое.");
                return false;
            }
        }
    }
    int target = TargetRow(table);
    if (name.empty() || name[0] == ' ') {
        messages.Message("Вы не ввели название точки короткого замыкания или это название начинается с пустого "
                         "символа (пробела)! Попробуйте ввести название еще раз. Первый символ не должен являться "
                         "пустым.");
        return false;
    }
    if (CharCount(name) > kMaxPointNameChars) {
        messages.Message("Количество символов в названии не должно превышать 8.");
        return false;
    }
    // The okz file has no escaping: a "|" would shift the columns, a line end split the row,
    // and a character outside the code page could not be written at all.
    if (const std::string bar = FirstForbiddenChar(name, true); !bar.empty()) {
        messages.Message(RefusedCharMessage(bar));
        return false;
    }
    if (const std::string ch = FirstForbiddenChar(name, false); !ch.empty()) {
        messages.Message(RefusedCharMessage(ch));
        return false;
    }
    // The row may only be made once every check has passed: making it can end in a
    // floating-point fault, and then the table must stay as it was.
    ReportRow row = MakeReportRow(name, record, format, std::move(details));
    if (target > table.RowCount() - 1) {
        model.SetRowCount(table.RowCount() + 1);
        target = TargetRow(model.Table());
    }
    model.EditTable().SetRow(target, std::move(row));
    model.TableChanged();
    return true;
}

} // namespace zomir
