// SPDX-License-Identifier: MIT
// The frame and the title block: every cell where the form puts it on a portrait and on a
// landscape A4 sheet, within 0.1 mm, and the lines of both widths inside the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "note/CalculationNote.h"
#include "note/TitleBlock.h"

namespace zomir {
namespace {

constexpr double kA4Width = 210;
constexpr double kA4Height = 297;

// A cell in mm from the sheet's top left corner.
struct CellCase {
    TitleField field;
    int index;
    double x, y, width, height;
};

void ExpectCell(const TitleBlockGeometry& g, const CellCase& c)
{
    const TitleCell* cell = FindTitleCell(g, c.field, c.index);
    ASSERT_NE(cell, nullptr) << static_cast<int>(c.field) << "/" << c.index;
    const double tolerance = 0.1 * kPointsPerMm;
    EXPECT_NEAR(cell->Rect.X, c.x * kPointsPerMm, tolerance) << static_cast<int>(c.field) << "/" << c.index;
    EXPECT_NEAR(cell->Rect.Y, c.y * kPointsPerMm, tolerance) << static_cast<int>(c.field) << "/" << c.index;
    EXPECT_NEAR(cell->Rect.Width, c.width * kPointsPerMm, tolerance) << static_cast<int>(c.field) << "/" << c.index;
    EXPECT_NEAR(cell->Rect.Height, c.height * kPointsPerMm, tolerance) << static_cast<int>(c.field) << "/" << c.index;
}

// Form 5 on a portrait sheet: the frame's right edge at 205 mm and its bottom at 292 mm put
// the block's top left corner at (20, 252).
TEST(TitleBlock, FirstSheetCellsWhereFormFivePutsThem)
{
    const TitleBlockGeometry g = LayoutTitleBlock(TitleForm::First, kNoteShortSide, kNoteLongSide);
    const std::vector<CellCase> cells = {
        {TitleField::ChangeHeading, 0, 20, 262, 10, 5},  // Изм.
        {TitleField::ChangeHeading, 1, 30, 262, 10, 5},  // Кол.уч.
        {TitleField::ChangeHeading, 2, 40, 262, 10, 5},  // Лист
        {TitleField::ChangeHeading, 3, 50, 262, 10, 5},  // № док.
        {TitleField::ChangeHeading, 4, 60, 262, 15, 5},  // Подп.
        {TitleField::ChangeHeading, 5, 75, 262, 10, 5},  // Дата
        {TitleField::Role, 0, 20, 267, 20, 5},
        {TitleField::Surname, 0, 40, 267, 20, 5},
        {TitleField::Signature, 0, 60, 267, 15, 5},
        {TitleField::Date, 0, 75, 267, 10, 5},
        {TitleField::Role, 4, 20, 287, 20, 5},
        {TitleField::Surname, 4, 40, 287, 20, 5},
        {TitleField::Signature, 4, 60, 287, 15, 5},
        {TitleField::Date, 4, 75, 287, 10, 5},
        {TitleField::Designation, 0, 85, 252, 120, 15},
        {TitleField::Name, 0, 85, 267, 70, 25},
        {TitleField::StageHeading, 0, 155, 267, 15, 5},
        {TitleField::Stage, 0, 155, 272, 15, 5},
        {TitleField::SheetHeading, 0, 170, 267, 15, 5},
        {TitleField::Sheet, 0, 170, 272, 15, 5},
        {TitleField::SheetsHeading, 0, 185, 267, 20, 5},
        {TitleField::Sheets, 0, 185, 272, 20, 5},
        {TitleField::Organisation, 0, 155, 277, 50, 15},
    };
    for (const CellCase& c : cells)
        ExpectCell(g, c);
    for (int row = 1; row < 4; ++row)
        ExpectCell(g, {TitleField::Role, row, 20, 267.0 + 5 * row, 20, 5});
    EXPECT_EQ(FindTitleCell(g, TitleField::Role, 5), nullptr);
}

// Form 6 on the following sheets, portrait and landscape: the change table, the designation
// 110 mm wide and the sheet's number under "Лист" in the last 10 mm.
TEST(TitleBlock, FollowingSheetCellsWhereFormSixPutsThem)
{
    struct Sheet {
        double width, height;  // mm
    };
    for (const Sheet sheet : {Sheet{kA4Width, kA4Height}, Sheet{kA4Height, kA4Width}}) {
        const TitleBlockGeometry g =
            LayoutTitleBlock(TitleForm::Following, sheet.width * kPointsPerMm, sheet.height * kPointsPerMm);
        const double left = sheet.width - 5 - 185;
        const double top = sheet.height - 5 - 15;
        const std::vector<CellCase> cells = {
            {TitleField::ChangeHeading, 0, left, top + 10, 10, 5},
            {TitleField::ChangeHeading, 4, left + 40, top + 10, 15, 5},
            {TitleField::ChangeHeading, 5, left + 55, top + 10, 10, 5},
            {TitleField::Designation, 0, left + 65, top, 110, 15},
            {TitleField::SheetHeading, 0, left + 175, top, 10, 7},
            {TitleField::Sheet, 0, left + 175, top + 7, 10, 8},
        };
        for (const CellCase& c : cells)
            ExpectCell(g, c);
        EXPECT_EQ(FindTitleCell(g, TitleField::Sheets), nullptr);
        EXPECT_EQ(FindTitleCell(g, TitleField::Role), nullptr);
        // The frame: 20 mm from the left edge, 5 mm from the others.
        const double tolerance = 0.1 * kPointsPerMm;
        EXPECT_NEAR(g.Frame.X, 20 * kPointsPerMm, tolerance);
        EXPECT_NEAR(g.Frame.Y, 5 * kPointsPerMm, tolerance);
        EXPECT_NEAR(g.Frame.Right(), (sheet.width - 5) * kPointsPerMm, tolerance);
        EXPECT_NEAR(g.Frame.Bottom(), (sheet.height - 5) * kPointsPerMm, tolerance);
    }
}

// Every line is 0.7 or 0.3 mm, lies on the frame or inside it, and both widths occur: the
// frame and the outlines thick, the rows of the change and signature tables thin.
TEST(TitleBlock, LinesOfTwoWidthsInsideTheFrame)
{
    for (const TitleForm form : {TitleForm::First, TitleForm::Following}) {
        const TitleBlockGeometry g = LayoutTitleBlock(form, kNoteShortSide, kNoteLongSide);
        int thick = 0;
        int thin = 0;
        const double e = 1e-6;
        for (const LinePrimitive& line : g.Lines) {
            const double mm = line.Pen.Width / kPointsPerMm;
            thick += std::abs(mm - 0.7) < 1e-9;
            thin += std::abs(mm - 0.3) < 1e-9;
            for (const PicturePoint& p : {line.From, line.To}) {
                EXPECT_GE(p.X, g.Frame.X - e);
                EXPECT_LE(p.X, g.Frame.Right() + e);
                EXPECT_GE(p.Y, g.Frame.Y - e);
                EXPECT_LE(p.Y, g.Frame.Bottom() + e);
            }
            // Horizontal or vertical: the form has no slanted line.
            EXPECT_TRUE(std::abs(line.From.X - line.To.X) < e || std::abs(line.From.Y - line.To.Y) < e);
        }
        EXPECT_EQ(thick + thin, static_cast<int>(g.Lines.size()));
        EXPECT_GT(thick, 0);
        EXPECT_GT(thin, 0);
    }
}

} // namespace
} // namespace zomir
