// SPDX-License-Identifier: MIT
#include "note/TitleBlock.h"

namespace zomir {

namespace {

constexpr Rgb kInk{0, 0, 0};

// The change table's columns, left to right, in mm: Изм., Кол.уч., Лист, № док., Подп., Дата.
constexpr double kChangeColumns[] = {10, 10, 10, 10, 15, 10};
constexpr double kChangeWidth = 65;
constexpr double kRow = 5;

class Drawing {
public:
    Drawing(TitleBlockGeometry& out, double left, double top) : out_(out), left_(left), top_(top) {}

    // mm from the block's top left corner to points on the sheet.
    double X(double mm) const { return left_ + mm * kPointsPerMm; }
    double Y(double mm) const { return top_ + mm * kPointsPerMm; }

    void Cell(TitleField field, int index, double x, double y, double width, double height)
    {
        out_.Cells.push_back(TitleCell{field, index,
                                       PictureRect{X(x), Y(y), width * kPointsPerMm, height * kPointsPerMm}});
    }
    void Horizontal(double y, double from, double to, double widthMm) { Line(from, y, to, y, widthMm); }
    void Vertical(double x, double from, double to, double widthMm) { Line(x, from, x, to, widthMm); }

private:
    void Line(double x1, double y1, double x2, double y2, double widthMm)
    {
        out_.Lines.push_back(LinePrimitive{{X(x1), Y(y1)}, {X(x2), Y(y2)}, Stroke{kInk, widthMm * kPointsPerMm}});
    }

    TitleBlockGeometry& out_;
    double left_;
    double top_;
};

// The change table: two change rows above the row of headings, thin lines between the rows,
// thick columns; the headings' row ends `headingsBottom` mm down.
void ChangeTable(Drawing& d, double headingsBottom, double columnsBottom)
{
    double x = 0;
    for (int c = 0; c < 6; ++c) {
        d.Cell(TitleField::ChangeHeading, c, x, headingsBottom - kRow, kChangeColumns[c], kRow);
        x += kChangeColumns[c];
        if (c < 5) {
            // Изм. | Кол.уч. and Лист | № док. run down to the headings only: the signature
            // rows below join them into the role's and the surname's cells.
            const bool joinedBelow = c == 0 || c == 2;
            d.Vertical(x, 0, joinedBelow ? headingsBottom : columnsBottom, kThickLineMm);
        }
    }
    for (double y = kRow; y < headingsBottom - kRow + 1e-9; y += kRow)
        d.Horizontal(y, 0, kChangeWidth, kThinLineMm);
    d.Horizontal(headingsBottom, 0, kChangeWidth, kThickLineMm);
}

void FirstSheet(Drawing& d)
{
    ChangeTable(d, 15, 40);
    for (int row = 0; row < 5; ++row) {
        const double y = 15 + kRow * row;
        d.Cell(TitleField::Role, row, 0, y, 20, kRow);
        d.Cell(TitleField::Surname, row, 20, y, 20, kRow);
        d.Cell(TitleField::Signature, row, 40, y, 15, kRow);
        d.Cell(TitleField::Date, row, 55, y, 10, kRow);
        if (row > 0)
            d.Horizontal(y, 0, kChangeWidth, kThinLineMm);
    }
    d.Vertical(kChangeWidth, 0, 40, kThickLineMm);

    d.Cell(TitleField::Designation, 0, 65, 0, 120, 15);
    d.Horizontal(15, 65, 185, kThickLineMm);
    d.Cell(TitleField::Name, 0, 65, 15, 70, 25);
    d.Vertical(135, 15, 40, kThickLineMm);
    // Стадия | Лист | Листов: 15, 15 and 20 mm, a row of headings above a row of values.
    d.Cell(TitleField::StageHeading, 0, 135, 15, 15, kRow);
    d.Cell(TitleField::Stage, 0, 135, 20, 15, kRow);
    d.Cell(TitleField::SheetHeading, 0, 150, 15, 15, kRow);
    d.Cell(TitleField::Sheet, 0, 150, 20, 15, kRow);
    d.Cell(TitleField::SheetsHeading, 0, 165, 15, 20, kRow);
    d.Cell(TitleField::Sheets, 0, 165, 20, 20, kRow);
    d.Vertical(150, 15, 25, kThickLineMm);
    d.Vertical(165, 15, 25, kThickLineMm);
    d.Horizontal(20, 135, 185, kThinLineMm);
    d.Horizontal(25, 135, 185, kThickLineMm);
    d.Cell(TitleField::Organisation, 0, 135, 25, 50, 15);
}

void FollowingSheet(Drawing& d)
{
    ChangeTable(d, 15, 15);
    d.Vertical(kChangeWidth, 0, 15, kThickLineMm);
    d.Cell(TitleField::Designation, 0, 65, 0, 110, 15);
    d.Vertical(175, 0, 15, kThickLineMm);
    // "Лист" over the sheet's number.
    d.Cell(TitleField::SheetHeading, 0, 175, 0, 10, 7);
    d.Cell(TitleField::Sheet, 0, 175, 7, 10, 8);
    d.Horizontal(7, 175, 185, kThinLineMm);
}

} // namespace

TitleBlockGeometry LayoutTitleBlock(TitleForm form, double width, double height)
{
    TitleBlockGeometry out;
    const double left = kFrameLeftMm * kPointsPerMm;
    const double other = kFrameOtherMm * kPointsPerMm;
    out.Frame = PictureRect{left, other, width - left - other, height - 2 * other};
    const double blockHeight = (form == TitleForm::First ? kFirstTitleBlockHeightMm : kNextTitleBlockHeightMm);
    out.Block = PictureRect{out.Frame.Right() - kTitleBlockWidthMm * kPointsPerMm,
                            out.Frame.Bottom() - blockHeight * kPointsPerMm, kTitleBlockWidthMm * kPointsPerMm,
                            blockHeight * kPointsPerMm};
    const Stroke thick{kInk, kThickLineMm * kPointsPerMm};
    const PictureRect& f = out.Frame;
    out.Lines.push_back(LinePrimitive{{f.X, f.Y}, {f.Right(), f.Y}, thick});
    out.Lines.push_back(LinePrimitive{{f.Right(), f.Y}, {f.Right(), f.Bottom()}, thick});
    out.Lines.push_back(LinePrimitive{{f.Right(), f.Bottom()}, {f.X, f.Bottom()}, thick});
    out.Lines.push_back(LinePrimitive{{f.X, f.Bottom()}, {f.X, f.Y}, thick});
    // The block's top and left edges; its right and bottom ones are the frame's.
    const PictureRect& b = out.Block;
    out.Lines.push_back(LinePrimitive{{b.X, b.Y}, {b.Right(), b.Y}, thick});
    out.Lines.push_back(LinePrimitive{{b.X, b.Y}, {b.X, b.Bottom()}, thick});
    Drawing d(out, b.X, b.Y);
    if (form == TitleForm::First)
        FirstSheet(d);
    else
        FollowingSheet(d);
    return out;
}

const TitleCell* FindTitleCell(const TitleBlockGeometry& geometry, TitleField field, int index)
{
    for (const TitleCell& cell : geometry.Cells)
        if (cell.Field == field && cell.Index == index)
            return &cell;
    return nullptr;
}

} // namespace zomir
