// SPDX-License-Identifier: MIT
// The report: a grid of text cells, 12 columns, at least 14 rows, and the particulars of its
// calculation note where the report has them. Qt-free; the report window shows it through a
// Qt model. Cells hold UTF-8.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "report/DocumentParticulars.h"
#include "report/PointDetails.h"

namespace zomir {

inline constexpr int kReportCols = 12;
inline constexpr int kReportMinRows = 14;

// The twelve cells of one row: the point name and eleven values, and how the point was
// calculated where the report knows it (null for an empty row and a point read from okz).
struct ReportRow {
    std::array<std::string, kReportCols> Cells;
    PointDetailsPtr Details;

    // Equal cells, and details equal in value (or both absent).
    bool operator==(const ReportRow& other) const
    {
        if (Cells != other.Cells)
            return false;
        if (!Details || !other.Details)
            return !Details && !other.Details;
        return *Details == *other.Details;
    }
};

class ReportTable {
public:
    ReportTable() : rows_(kReportMinRows) {}

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // Grows with empty rows or drops rows from the bottom.
    void SetRowCount(int count);
    static constexpr int ColCount() { return kReportCols; }

    const std::string& Cell(int col, int row) const { return rows_.at(row).Cells.at(col); }
    void SetCell(int col, int row, std::string text) { rows_.at(row).Cells.at(col) = std::move(text); }
    const ReportRow& Row(int row) const { return rows_.at(row); }
    void SetRow(int row, ReportRow value) { rows_.at(row) = std::move(value); }
    void ClearRow(int row) { rows_.at(row) = ReportRow{}; }

    // Rows from row 0 up to the first row whose name cell is empty.
    int FilledRowCount() const;

    // The note's particulars: a project's, or those the user gave; none for an okz report.
    // They belong to the document, not to its rows: emptying the rows keeps them.
    const std::optional<DocumentParticulars>& Particulars() const { return particulars_; }
    void SetParticulars(std::optional<DocumentParticulars> particulars) { particulars_ = std::move(particulars); }

    bool operator==(const ReportTable&) const = default;

private:
    std::vector<ReportRow> rows_;
    std::optional<DocumentParticulars> particulars_;
};

} // namespace zomir
