// SPDX-License-Identifier: MIT
// The frame and the title block of a sheet of a text document of a design project: the frame
// 20 mm from the sheet's left edge and 5 mm from the others, the title block in its lower right
// corner, form 5 on the first sheet (185 x 40 mm) and form 6 on the following ones
// (185 x 15 mm), with their thick (0.7 mm) and thin (0.3 mm) lines. Only geometry: which
// rectangle each cell takes, in points on the sheet (origin at its top left, y down).
#pragma once
#include <vector>

#include "plot/Picture.h"

namespace zomir {

inline constexpr double kPointsPerMm = 72 / 25.4;
inline constexpr double kFrameLeftMm = 20;
inline constexpr double kFrameOtherMm = 5;
inline constexpr double kThickLineMm = 0.7;
inline constexpr double kThinLineMm = 0.3;
inline constexpr double kTitleBlockWidthMm = 185;
inline constexpr double kFirstTitleBlockHeightMm = 40;
inline constexpr double kNextTitleBlockHeightMm = 15;

enum class TitleForm {
    First,      // form 5: the first sheet
    Following,  // form 6: every sheet after it
};

// The cells that hold a text. The change table's cells stay empty: a first issue has no
// changes; their headings (Изм., Кол.уч., Лист, № док., Подп., Дата) are cells of their own.
enum class TitleField {
    ChangeHeading,  // six of them, left to right
    Role,           // form 5: the five signature rows, top to bottom
    Surname,
    Signature,
    Date,
    Designation,
    Name,           // form 5: the object and the document's name
    StageHeading,   // form 5: "Стадия", "Лист", "Листов" and their values
    Stage,
    SheetHeading,   // both forms: "Лист"
    Sheet,          // both forms: this sheet's number
    SheetsHeading,
    Sheets,         // form 5: how many sheets the document has
    Organisation,
};

struct TitleCell {
    TitleField Field;
    int Index = 0;  // the column of a change heading, the row of a signature cell
    PictureRect Rect;
};

struct TitleBlockGeometry {
    PictureRect Frame;                // the frame's line, on its middle
    PictureRect Block;                // the title block's outline
    std::vector<TitleCell> Cells;
    std::vector<LinePrimitive> Lines;  // the frame, the outline and every line inside, black
};

// The frame and the title block of a sheet `width` x `height` points.
TitleBlockGeometry LayoutTitleBlock(TitleForm form, double width, double height);

// The cell of `field` (and `index`); null when the form has none.
const TitleCell* FindTitleCell(const TitleBlockGeometry& geometry, TitleField field, int index = 0);
// The cell points into the geometry: a geometry about to go cannot be searched.
const TitleCell* FindTitleCell(TitleBlockGeometry&&, TitleField, int = 0) = delete;

} // namespace zomir
