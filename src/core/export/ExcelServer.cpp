// SPDX-License-Identifier: MIT
#include "export/ExcelServer.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <tuple>

#include "export/NumberEntry.h"
#include "export/WorkbookFolder.h"
#include "export/XlsxLibrary.h"
#include "system/System.h"

namespace zomir {

namespace {

// Serves a spreadsheet application from memory through late-bound Dispatch objects and writes its
// workbooks as xlsx files when the application is made visible. A client goes from the application
// to a workbook, its one worksheet and a range, and the wrappers of one workbook share one
// WorkbookModel. Texts are read as numbers at assignment, while row and column formats are merged
// into the cells at writing. Setting Visible to true writes and opens the workbooks not yet shown,
// so cells must be filled before that: a shown workbook is not written again.
constexpr int kMaxRow = 1048576;
// The name a workbook is written under before it takes its own.
constexpr const char* kPartName = "workbook.part";
constexpr int kMaxCol = 16384;
// One call never touches more cells than this; a larger range fails as the real
// application does when it runs out of memory.
constexpr long long kMaxCellsPerCall = 1LL << 22;

[[noreturn]] void ThrowObjectDefined() { throw AutomationError("Application-defined or object-defined error"); }
[[noreturn]] void ThrowOutOfStorage() { throw AutomationError("Not enough storage is available to complete this operation"); }

// Formatting of a cell, a whole row or a whole column; an unset field falls back to the
// row's, then to the column's.
struct Style {
    // Unset and false differ: false is the cell's own choice and hides a bold row or column, while
    // unset lets theirs through.
    std::optional<bool> bold;
    std::optional<std::uint8_t> align;   // LXW_ALIGN_*
    std::optional<std::uint8_t> border;  // LXW_BORDER_*, all four edges
};

// What a cell holds of a value assigned to it.
struct CellContent {
    Variant value;                      // a text without its apostrophe
    // When set, it wins over the text in value: the writer stores this number with its format code
    // and leaves the text out.
    std::optional<NumberEntry> number;  // a text read as a number
    bool typedAsText = false;           // a text entered with an apostrophe
};

// Any value but a text is kept as it came; a text is read as the spreadsheet reads what the
// user types.
CellContent Enter(const Variant& assigned, const NumberFormat& separators)
{
    CellContent content;
    content.value = assigned;
    if (assigned.GetType() != Variant::Type::Text)
        return content;
    const std::string& text = assigned.ToText();
    // The apostrophe is dropped and number reading is skipped, so "'007" is kept as the text
    // "007". A lone apostrophe gives an empty text that still counts as typed on purpose.
    if (text.starts_with('\'')) {
        content.value = Variant(text.substr(1));
        content.typedAsText = true;
    } else {
        // Without a result the cell stays a text; value keeps the typed text in both cases.
        content.number = ReadNumberEntry(text, separators);
    }
    return content;
}

// Content and style change independently: assigning a value keeps the style, and formatting an
// empty cell creates an entry whose content is Empty.
struct CellData {
    CellContent content;
    Style style;
};

using SeparatorsSource = std::function<NumberFormat()>;

struct ColumnData {
    std::optional<double> width;
    Style style;
};

struct SheetModel {
    std::string name = "Лист1";
    // The pair key sorts by row, then column. ApplyStyle relies on this to find the cells of a
    // span of rows without scanning the whole sheet.
    std::map<std::pair<int, int>, CellData> cells;  // (row, column), 1-based
    // Holds an entry just for rows formatted as a whole; a missing row means nothing to inherit.
    std::map<int, Style> rows;
    std::map<int, ColumnData> cols;
};

struct WorkbookModel {
    int number = 0;
    // Set once the file has been written and opened, and never cleared, so later edits of the
    // model do not reach a file.
    bool shown = false;
    SheetModel sheet;
    SeparatorsSource separators;
};

// Shared by the application object and the workbooks objects it hands out. It holds no reference
// back to the application object, so the two form no ownership cycle and the application can end
// when its last holder lets go.
struct AppState {
    // Remembered and returned to the client; nothing in this model raises events.
    bool events = true;
    bool visible = false;
    int nextNumber = 1;
    std::vector<std::shared_ptr<WorkbookModel>> workbooks;
    // Empty until the first workbook is shown, then reused for later ones while it still exists.
    std::string folder;
    std::shared_ptr<DocumentOpener> opener;
    SeparatorsSource separators;
};

// ---- writing a workbook -------------------------------------------------------------

class FormatCache {
public:
    // The formats belong to the book, so the cache must not be used after the book is closed or
    // freed.
    FormatCache(const XlsxLibrary& lxw, lxw_workbook* book) : lxw_(lxw), book_(book) {}

    // The format of a style and a number format code (none when empty).
    lxw_format* Get(const Style& style, const std::string& numberFormat = {})
    {
        // Tests for unset fields, not for default values: bold set to false still yields a format,
        // so the cell is written with an explicit plain one.
        if (!style.bold && !style.align && !style.border && numberFormat.empty())
            return nullptr;
        // Unset fields are folded to their defaults, so bold unset and bold false share one format
        // once another field or a number format calls for one. The number format code is part of
        // the key because cells of equal style may hold differently typed numbers.
        const auto key = std::make_tuple(style.bold.value_or(false), style.align.value_or(LXW_ALIGN_NONE),
                                         style.border.value_or(LXW_BORDER_NONE), numberFormat);
        auto it = formats_.find(key);
        if (it != formats_.end())
            return it->second;
        lxw_format* format = lxw_.workbook_add_format(book_);
        if (style.bold.value_or(false))
            lxw_.format_set_bold(format);
        if (style.align.value_or(LXW_ALIGN_NONE) != LXW_ALIGN_NONE)
            lxw_.format_set_align(format, *style.align);
        if (style.border.value_or(LXW_BORDER_NONE) != LXW_BORDER_NONE)
            lxw_.format_set_border(format, *style.border);
        if (!numberFormat.empty())
            lxw_.format_set_num_format(format, numberFormat.c_str());
        formats_.emplace(key, format);
        return format;
    }

private:
    const XlsxLibrary& lxw_;
    lxw_workbook* book_;
    std::map<std::tuple<bool, std::uint8_t, std::uint8_t, std::string>, lxw_format*> formats_;
};

// Merges field by field, the cell first, then the row, then the column; a null pointer stands for
// a row or column without an entry. For example, a centred cell in a bold row and a column with
// bold false and a thin border comes out centred, bold and with a thin border.
Style Resolve(const Style& cell, const Style* row, const Style* col)
{
    Style s = cell;
    for (const Style* outer : {row, col}) {
        if (outer == nullptr)
            continue;
        if (!s.bold) s.bold = outer->bold;
        if (!s.align) s.align = outer->align;
        if (!s.border) s.border = outer->border;
    }
    return s;
}

// Turns a library error code into the exception the client sees. Thrown inside WriteWorkbookBody,
// it makes WriteWorkbook free the book.
void Check(const XlsxLibrary& lxw, lxw_error error)
{
    if (error != LXW_NO_ERROR)
        throw AutomationError(std::string("Cannot write the workbook: ") + lxw.lxw_strerror(error));
}

// "A1" style name of a cell, 1-based.
std::string CellName(int row, int col)
{
    std::string letters;
    // Base 26 without a zero digit, hence the minus one in both steps. Column 27 gives 'A' from 26
    // % 26 = 0, then c = 26 / 26 = 1 gives another 'A', so the name is "AA"; column 26 stays "Z".
    for (int c = col; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

// The cells entered as texts on purpose, one by one ("A3 K3 L4").
std::string TypedAsTextCells(const SheetModel& sheet)
{
    std::string cells;
    for (const auto& [pos, cell] : sheet.cells) {
        if (!cell.content.typedAsText)
            continue;
        if (!cells.empty())
            cells += ' ';
        cells += CellName(pos.first, pos.second);
    }
    return cells;
}

// Adds the one sheet and fills it with columns, rows and cells. It neither closes nor frees the
// book, on success or on an exception; both are left to WriteWorkbook.
void WriteWorkbookBody(const XlsxLibrary& lxw, lxw_workbook* book, const SheetModel& sheet)
{
    lxw_worksheet* ws = lxw.workbook_add_worksheet(book, sheet.name.c_str());
    if (ws == nullptr)
        throw AutomationError("Cannot write the workbook: invalid sheet name");
    FormatCache formats(lxw, book);
    // Model coordinates start at 1 and the library's at 0, hence the minus one here and below. A
    // column that was formatted but given no width passes the default width.
    for (const auto& [col, data] : sheet.cols)
        Check(lxw, lxw.worksheet_set_column(ws, static_cast<lxw_col_t>(col - 1), static_cast<lxw_col_t>(col - 1),
                                   data.width.value_or(LXW_DEF_COL_WIDTH), formats.Get(data.style)));
    for (const auto& [row, style] : sheet.rows)
        Check(lxw, lxw.worksheet_set_row(ws, static_cast<lxw_row_t>(row - 1), LXW_DEF_ROW_HEIGHT, formats.Get(style)));
    for (const auto& [pos, cell] : sheet.cells) {
        const auto rowIt = sheet.rows.find(pos.first);
        const auto colIt = sheet.cols.find(pos.second);
        // Merged here rather than at assignment, so a cell created after its row or column was
        // formatted still takes that format.
        const Style style = Resolve(cell.style, rowIt == sheet.rows.end() ? nullptr : &rowIt->second,
                                    colIt == sheet.cols.end() ? nullptr : &colIt->second.style);
        const auto r = static_cast<lxw_row_t>(pos.first - 1);
        const auto c = static_cast<lxw_col_t>(pos.second - 1);
        // Must come before the switch: value still holds the typed text, and the Text case would
        // store the number as a string.
        if (const auto& number = cell.content.number) {
            Check(lxw, lxw.worksheet_write_number(ws, r, c, number->value, formats.Get(style, number->formatCode)));
            continue;
        }
        lxw_format* format = formats.Get(style);
        const Variant& value = cell.content.value;
        switch (value.GetType()) {
        case Variant::Type::Text:
            // An empty text leaves at most a formatted blank; without a format the cell is not
            // written at all.
            if (value.ToText().empty()) {
                if (format != nullptr)
                    Check(lxw, lxw.worksheet_write_blank(ws, r, c, format));
            } else {
                Check(lxw, lxw.worksheet_write_string(ws, r, c, value.ToText().c_str(), format));
            }
            break;
        case Variant::Type::Int:
            Check(lxw, lxw.worksheet_write_number(ws, r, c, value.ToInt(), format));
            break;
        case Variant::Type::Bool:
            Check(lxw, lxw.worksheet_write_boolean(ws, r, c, value.ToBool() ? 1 : 0, format));
            break;
        // Empty cells land here, since PutValue refuses objects and arrays. A border drawn around
        // unfilled cells reaches the file through this blank.
        default:
            if (format != nullptr)
                Check(lxw, lxw.worksheet_write_blank(ws, r, c, format));
            break;
        }
    }
    // A text entered with the text prefix is a text on purpose: the spreadsheet does not mark
    // it as a number stored as text.
    if (const std::string typed = TypedAsTextCells(sheet); !typed.empty())
        Check(lxw, lxw.worksheet_ignore_errors(ws, LXW_IGNORE_NUMBER_STORED_AS_TEXT, typed.c_str()));
}

// Writes the workbook to `path` in `folder`. The library opens its file with the C library's
// narrow names, which on Windows are not UTF-8: it writes under a plain name in the folder's
// narrow name, and the file then takes its own name. It writes its numbers (values, column
// widths) with printf, so they are written with "." whatever the caller's numeric locale.
void WriteWorkbook(const SheetModel& sheet, const std::string& folder, const std::string& path)
{
    // Must live until the function ends, because the library prints the numbers as late as
    // workbook_close.
    const sys::ClassicNumbers classicNumbers;
    const XlsxLibrary& lxw = LoadXlsxLibrary();
    const std::string narrowFolder = sys::NarrowFolderName(folder);
    if (narrowFolder.empty())
        throw AutomationError("Cannot write the workbook: " + path);
    lxw_workbook* book = lxw.workbook_new((narrowFolder + "/" + kPartName).c_str());
    if (book == nullptr)
        throw AutomationError("Cannot write the workbook: " + path);
    try {
        WriteWorkbookBody(lxw, book, sheet);
    } catch (...) {
        // The body failed before workbook_close, so the book is still ours to free. The close
        // below stays outside this try because it releases the book itself, even when it reports
        // an error; freeing it again here would be a double free.
        lxw.lxw_workbook_free(book);
        throw;
    }
    Check(lxw, lxw.workbook_close(book));
    // Runs after the close, when the file is complete. The UTF-8 folder name is used here, not the
    // narrow one, so path can carry a name such as "Книга1.xlsx".
    if (const sys::ErrorCode error = sys::RenameFile(folder + "/" + kPartName, path); error != 0)
        throw AutomationError("Cannot write the workbook: " + path + " (" + sys::ErrorText(error) + ")");
}

// ---- the object model ---------------------------------------------------------------

struct RangeRef {
    // Keeps the model alive, so a range, font or borders object goes on working after the client
    // has dropped the workbook.
    std::shared_ptr<WorkbookModel> book;
    // Both corners are inclusive and start at 1, with r1 <= r2 and c1 <= c2. The worksheet's
    // methods ensure this through Coordinate and the min and max in GetRange.
    int r1, c1, r2, c2;

    SheetModel& Sheet() const { return book->sheet; }
    bool WholeRows() const { return c1 == 1 && c2 == kMaxCol; }
    bool WholeCols() const { return r1 == 1 && r2 == kMaxRow; }
    // Widened before the multiplication, because a whole sheet has 1048576 * 16384 = 2^34 cells,
    // too many for 32 bits.
    long long Area() const { return static_cast<long long>(r2 - r1 + 1) * (c2 - c1 + 1); }
};

// Sets one formatting field on every cell of the range: on whole rows or columns the
// row's or column's own format changes too, so that cells written later inherit it.
template <class Setter>
void ApplyStyle(const RangeRef& range, Setter set)
{
    SheetModel& sheet = range.Sheet();
    // Both tests hold just for the whole sheet, for instance a range from the first row to the
    // last. It is refused before the first change, so the model stays as it was.
    if (range.WholeRows() && range.WholeCols())
        ThrowOutOfStorage();
    if (range.WholeRows()) {
        for (int r = range.r1; r <= range.r2; ++r)
            set(sheet.rows[r]);
        // Existing cells are set too, since a value of their own would otherwise win over the
        // row's new one in Resolve. Columns start at 1, so {r1, 0} sorts just before the first
        // possible cell of row r1.
        for (auto it = sheet.cells.lower_bound({range.r1, 0});
             it != sheet.cells.end() && it->first.first <= range.r2; ++it)
            set(it->second.style);
        return;
    }
    if (range.WholeCols()) {
        for (int c = range.c1; c <= range.c2; ++c)
            set(sheet.cols[c].style);
        // The cells are sorted by row first, so those of one column lie scattered and the whole
        // map has to be walked.
        for (auto& [pos, cell] : sheet.cells)
            if (pos.second >= range.c1 && pos.second <= range.c2)
                set(cell.style);
        return;
    }
    if (range.Area() > kMaxCellsPerCall)
        ThrowOutOfStorage();
    // Creates entries for cells that were empty, which is how a format on unfilled cells is
    // remembered. The size limit above keeps this map from growing without bound in one call;
    // whole rows and columns return earlier and do not count against it.
    for (int r = range.r1; r <= range.r2; ++r)
        for (int c = range.c1; c <= range.c2; ++c)
            set(sheet.cells[{r, c}].style);
}

DispatchPtr MakeRange(RangeRef ref);

class FontObject final : public Dispatch {
public:
    explicit FontObject(RangeRef range) : range_(std::move(range)) {}

    Variant Invoke(std::string_view member, InvokeKind kind, std::span<const Variant> args) override
    {
        // Bold has a setter and no getter, so reading it raises the error for a member called the
        // wrong way.
        static const MemberEntry<FontObject> kMembers[] = {
            {"Bold", nullptr, &FontObject::PutBold},
        };
        return InvokeMember(*this, kMembers, member, kind, args);
    }

private:
    void PutBold(std::span<const Variant> index, const Variant& value)
    {
        ExpectArgCount(index, 0);
        // Converted before ApplyStyle, so a value of the wrong type raises its error with no cell
        // changed.
        const bool bold = value.ToBool();
        ApplyStyle(range_, [bold](Style& s) { s.bold = bold; });
    }

    RangeRef range_;
};

// Formats all four edges of every cell in the range, inner lines included, not just the outline of
// the range.
class BordersObject final : public Dispatch {
public:
    explicit BordersObject(RangeRef range) : range_(std::move(range)) {}

    Variant Invoke(std::string_view member, InvokeKind kind, std::span<const Variant> args) override
    {
        static const MemberEntry<BordersObject> kMembers[] = {
            {"LineStyle", nullptr, &BordersObject::PutLineStyle},
        };
        return InvokeMember(*this, kMembers, member, kind, args);
    }

private:
    void PutLineStyle(std::span<const Variant> index, const Variant& value)
    {
        ExpectArgCount(index, 0);
        std::uint8_t border;
        switch (value.ToInt()) {
        case 1: border = LXW_BORDER_THIN; break;              // continuous
        case -4115: border = LXW_BORDER_DASHED; break;
        case -4118: border = LXW_BORDER_DOTTED; break;
        case -4119: border = LXW_BORDER_DOUBLE; break;
        case 4: border = LXW_BORDER_DASH_DOT; break;
        case 5: border = LXW_BORDER_DASH_DOT_DOT; break;
        case 13: border = LXW_BORDER_SLANT_DASH_DOT; break;
        // Stored as a set value, not as unset, so it also hides a border inherited from the row or
        // column.
        case -4142: border = LXW_BORDER_NONE; break;          // no line
        // An unknown code ends the call before ApplyStyle, so the range keeps its borders.
        default: throw AutomationError("Unable to set the LineStyle property of the Borders class");
        }
        ApplyStyle(range_, [border](Style& s) { s.border = border; });
    }

    RangeRef range_;
};

class RangeObject final : public Dispatch {
public:
    explicit RangeObject(RangeRef ref) : ref_(std::move(ref)) {}

    const RangeRef& Ref() const { return ref_; }

    Variant Invoke(std::string_view member, InvokeKind kind, std::span<const Variant> args) override
    {
        static const MemberEntry<RangeObject> kMembers[] = {
            {"Value", nullptr, &RangeObject::PutValue},
            {"ColumnWidth", nullptr, &RangeObject::PutColumnWidth},
            {"Font", &RangeObject::GetFont, nullptr},
            {"HorizontalAlignment", nullptr, &RangeObject::PutHorizontalAlignment},
            {"Borders", &RangeObject::GetBorders, nullptr},
        };
        return InvokeMember(*this, kMembers, member, kind, args);
    }

private:
    // Keeps objects and arrays out of the model; Enter and the writer count on this and do not
    // test for them.
    static void CheckCellValue(const Variant& v)
    {
        if (v.GetType() == Variant::Type::Object || v.GetType() == Variant::Type::Array)
            ThrowTypeMismatch();
    }

    // An array fills the cells at the same offsets; cells of the range beyond the array
    // get "#N/A", array elements beyond the range are dropped. A single value fills every cell.
    void PutValue(std::span<const Variant> index, const Variant& value)
    {
        ExpectArgCount(index, 0);
        // The limit is 1 << 22 = 4194304 cells, exactly four whole columns of 1048576 rows. Unlike
        // formatting, a value on a whole column creates an entry for every one of its rows.
        if (ref_.Area() > kMaxCellsPerCall)
            ThrowOutOfStorage();
        SheetModel& sheet = ref_.Sheet();
        // Read at each assignment, as the spreadsheet reads the settings in force.
        const NumberFormat separators = ref_.book->separators ? ref_.book->separators() : WorkbookSeparators();
        if (value.GetType() == Variant::Type::Array) {
            const VariantArray& array = value.ToArray();
            // The whole array is checked before the first cell changes, so one bad element leaves
            // the sheet as it was. This covers elements beyond the range too, although they are
            // dropped later.
            for (int i = 1; i <= array.Rows(); ++i)
                for (int j = 1; j <= array.Cols(); ++j)
                    CheckCellValue(array.At(i, j));
            const CellContent notAvailable = Enter(Variant("#N/A"), separators);
            for (int r = ref_.r1; r <= ref_.r2; ++r) {
                const int i = r - ref_.r1 + 1;
                for (int c = ref_.c1; c <= ref_.c2; ++c) {
                    const int j = c - ref_.c1 + 1;
                    // With a 2 by 2 array on a range of 3 rows and 2 columns, the third row has i
                    // = 3 > 2 and gets "#N/A".
                    const bool inside = i <= array.Rows() && j <= array.Cols();
                    // Replaces the content alone; bold, alignment and border set earlier stay.
                    sheet.cells[{r, c}].content = inside ? Enter(array.At(i, j), separators) : notAvailable;
                }
            }
            return;
        }
        CheckCellValue(value);
        // Read once and copied to each cell, so the whole range gets the same reading of the text.
        const CellContent content = Enter(value, separators);
        for (int r = ref_.r1; r <= ref_.r2; ++r)
            for (int c = ref_.c1; c <= ref_.c2; ++c)
                sheet.cells[{r, c}].content = content;
    }

    void PutColumnWidth(std::span<const Variant> index, const Variant& value)
    {
        ExpectArgCount(index, 0);
        const std::int32_t width = value.ToInt();
        // Zero and 255 are both accepted; fractions cannot arrive because the value has gone
        // through ToInt.
        if (width < 0 || width > 255)
            throw AutomationError("Unable to set the ColumnWidth property of the Range class");
        // The width belongs to the column whatever rows the range covers: set on the cell in row
        // 3, column 2, it changes all of column 2.
        for (int c = ref_.c1; c <= ref_.c2; ++c)
            ref_.Sheet().cols[c].width = width;
    }

    Variant GetFont(std::span<const Variant> args)
    {
        ExpectArgCount(args, 0);
        return Variant(std::make_shared<FontObject>(ref_));
    }

    void PutHorizontalAlignment(std::span<const Variant> index, const Variant& value)
    {
        ExpectArgCount(index, 0);
        std::uint8_t align;
        switch (value.ToInt()) {
        // Overrides an alignment inherited from the row or column, because the field is then set
        // and Resolve looks no further.
        case 1: align = LXW_ALIGN_NONE; break;                    // general
        case 2: case -4131: align = LXW_ALIGN_LEFT; break;
        case 3: case -4108: align = LXW_ALIGN_CENTER; break;
        case 4: case -4152: align = LXW_ALIGN_RIGHT; break;
        case 5: align = LXW_ALIGN_FILL; break;
        case 6: case -4130: align = LXW_ALIGN_JUSTIFY; break;
        case 7: align = LXW_ALIGN_CENTER_ACROSS; break;
        default: throw AutomationError("Unable to set the HorizontalAlignment property of the Range class");
        }
        ApplyStyle(ref_, [align](Style& s) { s.align = align; });
    }

    Variant GetBorders(std::span<const Variant> args)
    {
        ExpectArgCount(args, 0);
        return Variant(std::make_shared<BordersObject>(ref_));
    }

    RangeRef ref_;
};

DispatchPtr MakeRange(RangeRef ref) { return std::make_shared<RangeObject>(std::move(ref)); }

// Sheet names: 1 to 31 characters, none of : \ / ? * [ ], not beginning or ending with '.
bool ValidSheetName(const std::string& name)
{
    std::size_t chars = 0;
    // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
    // skipped. "Лист1" is 9 bytes long but counts as 5 characters.
    for (unsigned char ch : name)
        if ((ch & 0xC0) != 0x80)
            ++chars;
    // The length test must come first, because front and back are undefined on an empty string.
    if (chars < 1 || chars > 31 || name.front() == '\'' || name.back() == '\'')
        return false;
    return name.find_first_of(":\\/?*[]") == std::string::npos;
}

class WorksheetObject final : public Dispatch {
public:
    // Holds the model rather than a copy of the sheet, so two worksheet objects of one workbook
    // see each other's changes.
    explicit WorksheetObject(std::shared_ptr<WorkbookModel> book) : book_(std::move(book)) {}

    Variant Invoke(std::string_view member, InvokeKind kind, std::span<const Variant> args) override
    {
        static const MemberEntry<WorksheetObject> kMembers[] = {
            {"Name", &WorksheetObject::GetName, &WorksheetObject::PutName},
            {"Cells", &WorksheetObject::GetCells, nullptr},
            {"Range", &WorksheetObject::GetRange, nullptr},
            {"Columns", &WorksheetObject::GetColumns, nullptr},
            {"Rows", &WorksheetObject::GetRows, nullptr},
        };
        return InvokeMember(*this, kMembers, member, kind, args);
    }

private:
    Variant GetName(std::span<const Variant> args)
    {
        ExpectArgCount(args, 0);
        return Variant(book_->sheet.name);
    }

    void PutName(std::span<const Variant> index, const Variant& value)
    {
        ExpectArgCount(index, 0);
        const std::string& name = value.ToText();
        if (!ValidSheetName(name))
            throw AutomationError("Unable to set the Name property of the Worksheet class");
        book_->sheet.name = name;
    }

    // Every row and column number from a client passes here, so the ranges built from them stay
    // within the sheet and the minus one in the writer cannot go below zero.
    static int Coordinate(const Variant& v, int max)
    {
        const std::int32_t n = v.ToInt();
        if (n < 1 || n > max)
            ThrowObjectDefined();
        return n;
    }

    Variant GetCells(std::span<const Variant> args)
    {
        ExpectArgCount(args, 2);
        const int r = Coordinate(args[0], kMaxRow);
        const int c = Coordinate(args[1], kMaxCol);
        return Variant(MakeRange({book_, r, c, r, c}));
    }

    Variant GetRange(std::span<const Variant> args)
    {
        ExpectArgCount(args, 2);
        // ToObject raises an error for a value that is no object; an object of another kind, or a
        // null one, gives a null pointer here and fails in the test below.
        const auto* a = dynamic_cast<const RangeObject*>(args[0].ToObject().get());
        const auto* b = dynamic_cast<const RangeObject*>(args[1].ToObject().get());
        if (a == nullptr || b == nullptr || a->Ref().book != book_ || b->Ref().book != book_)
            throw AutomationError("Method 'Range' of object '_Worksheet' failed");
        const RangeRef& x = a->Ref();
        const RangeRef& y = b->Ref();
        // The result is the smallest rectangle around both ranges, in whichever order the corners
        // come. Cells (5, 3) and (2, 7) give rows 2 to 5 and columns 3 to 7. Two row ranges give a
        // span of whole rows, which ApplyStyle still recognises.
        return Variant(MakeRange({book_, std::min(x.r1, y.r1), std::min(x.c1, y.c1), std::max(x.r2, y.r2),
                                  std::max(x.c2, y.c2)}));
    }

    Variant GetColumns(std::span<const Variant> args)
    {
        ExpectArgCount(args, 1);
        const int c = Coordinate(args[0], kMaxCol);
        // Spans exactly 1 to kMaxRow, which is how WholeCols tells a column from a block of cells;
        // GetRows does the same across the columns.
        return Variant(MakeRange({book_, 1, c, kMaxRow, c}));
    }

    Variant GetRows(std::span<const Variant> args)
    {
        ExpectArgCount(args, 1);
        const int r = Coordinate(args[0], kMaxRow);
        return Variant(MakeRange({book_, r, 1, r, kMaxCol}));
    }

    std::shared_ptr<WorkbookModel> book_;
};

class WorkbookObject final : public Dispatch {
public:
    explicit WorkbookObject(std::shared_ptr<WorkbookModel> book) : book_(std::move(book)) {}

    Variant Invoke(std::string_view member, InvokeKind kind, std::span<const Variant> args) override
    {
        static const MemberEntry<WorkbookObject> kMembers[] = {
            {"WorkSheets", &WorkbookObject::GetWorkSheets, nullptr},
        };
        return InvokeMember(*this, kMembers, member, kind, args);
    }

private:
    // A new workbook has one worksheet.
    Variant GetWorkSheets(std::span<const Variant> args)
    {
        ExpectArgCount(args, 1);
        if (args[0].ToInt() != 1)
            throw AutomationError("Invalid index");
        return Variant(std::make_shared<WorksheetObject>(book_));
    }

    std::shared_ptr<WorkbookModel> book_;
};

class WorkbooksObject final : public Dispatch {
public:
    explicit WorkbooksObject(std::shared_ptr<AppState> app) : app_(std::move(app)) {}

    Variant Invoke(std::string_view member, InvokeKind kind, std::span<const Variant> args) override
    {
        // Add sits in the getter slot because InvokeMember sends both Get and Call there; reading
        // it as a property therefore adds a workbook too.
        static const MemberEntry<WorkbooksObject> kMembers[] = {
            {"Add", &WorkbooksObject::Add, nullptr},
        };
        return InvokeMember(*this, kMembers, member, kind, args);
    }

private:
    Variant Add(std::span<const Variant> args)
    {
        ExpectArgCount(args, 0);
        auto book = std::make_shared<WorkbookModel>();
        // Numbers rise and are not reused within an application, so its workbooks get different
        // file names in their shared folder.
        book->number = app_->nextNumber++;
        book->separators = app_->separators;
        // The application keeps the workbook from here on, so it can be shown even after the
        // client has dropped its own reference.
        app_->workbooks.push_back(book);
        return Variant(std::make_shared<WorkbookObject>(book));
    }

    std::shared_ptr<AppState> app_;
};

class ApplicationObject final : public Dispatch {
public:
    ApplicationObject(std::shared_ptr<DocumentOpener> opener, SeparatorsSource separators)
        : app_(std::make_shared<AppState>())
    {
        app_->opener = std::move(opener);
        app_->separators = std::move(separators);
    }

    Variant Invoke(std::string_view member, InvokeKind kind, std::span<const Variant> args) override
    {
        static const MemberEntry<ApplicationObject> kMembers[] = {
            {"Application", &ApplicationObject::Self, nullptr},
            {"EnableEvents", &ApplicationObject::GetEnableEvents, &ApplicationObject::PutEnableEvents},
            {"WorkBooks", &ApplicationObject::GetWorkBooks, nullptr},
            {"Parent", &ApplicationObject::Self, nullptr},
            {"Visible", &ApplicationObject::GetVisible, &ApplicationObject::PutVisible},
        };
        return InvokeMember(*this, kMembers, member, kind, args);
    }

private:
    Variant Self(std::span<const Variant> args)
    {
        ExpectArgCount(args, 0);
        // Needs the object to be owned by a shared_ptr already, which holds because the server's
        // create function builds it with make_shared.
        return Variant(shared_from_this());
    }

    Variant GetEnableEvents(std::span<const Variant> args)
    {
        ExpectArgCount(args, 0);
        return Variant(app_->events);
    }

    void PutEnableEvents(std::span<const Variant> index, const Variant& value)
    {
        ExpectArgCount(index, 0);
        app_->events = value.ToBool();
    }

    Variant GetWorkBooks(std::span<const Variant> args)
    {
        ExpectArgCount(args, 0);
        return Variant(std::make_shared<WorkbooksObject>(app_));
    }

    Variant GetVisible(std::span<const Variant> args)
    {
        ExpectArgCount(args, 0);
        return Variant(app_->visible);
    }

    // Showing the application shows every workbook not shown yet: each is written to its
    // own file in the application's private folder and handed to the desktop's program.
    void PutVisible(std::span<const Variant> index, const Variant& value)
    {
        ExpectArgCount(index, 0);
        // Stored before the export, so Visible reads true even if writing or opening then fails.
        // Setting false merely records the value.
        app_->visible = value.ToBool();
        if (!app_->visible)
            return;
        // With nothing new to show, no folder is made and no old one is removed, so repeating
        // Visible = true costs little.
        const bool anyNew =
            std::any_of(app_->workbooks.begin(), app_->workbooks.end(), [](const auto& book) { return !book->shown; });
        if (!anyNew)
            return;
        // Each export clears away the workbooks handed over more than a day ago, never the
        // ones of this application.
        if (app_->folder.empty() || !sys::PathExists(app_->folder))
            app_->folder = MakeWorkbookFolder();
        else
            RemoveOldWorkbookFolders(WorkbookCacheFolder(), std::chrono::system_clock::now() - kWorkbookKeepTime,
                                     app_->folder);
        for (const auto& book : app_->workbooks) {
            if (book->shown)
                continue;
            const std::string path = app_->folder + "/Книга" + std::to_string(book->number) + ".xlsx";
            WriteWorkbook(book->sheet, app_->folder, path);
            app_->opener->Open(path);
            // Marked last: if writing or opening throws, this workbook and those after it stay
            // unshown, and the next Visible = true tries them again. Those already opened are not
            // opened twice.
            book->shown = true;
        }
    }

    std::shared_ptr<AppState> app_;
};

// One value for the whole process, used for workbooks whose application was created without a
// separators source of its own. Being a function's static, it exists from the first call, even one
// made during static initialisation.
NumberFormat& DesktopSeparators()
{
    static NumberFormat separators;
    return separators;
}

} // namespace

void SetWorkbookSeparators(const NumberFormat& separators) { DesktopSeparators() = separators; }

// Returns a copy, so an assignment in progress keeps the separators it started with.
NumberFormat WorkbookSeparators() { return DesktopSeparators(); }

void DesktopOpener::Open(const std::string& path)
{
    // The launcher reports success with an empty text. The exception passes through PutVisible,
    // which then leaves the workbook marked as not shown.
    if (const std::string reason = launcher_.Open(path); !reason.empty())
        throw AutomationError("Cannot open the workbook: " + reason);
}

bool DesktopHandlesXlsx() { return sys::DesktopOpensType(".xlsx", kXlsxMimeType); }

ServerClass MakeExcelServerClass(ExcelServerOptions options)
{
    // One opener serves every application this class creates; it is shared because the create
    // function may be copied and called many times.
    std::shared_ptr<DocumentOpener> opener =
        options.opener ? std::move(options.opener) : std::make_shared<DesktopOpener>();
    std::function<bool()> installed = options.installed ? std::move(options.installed) : DesktopHandlesXlsx;
    // The running application, for attaching; it ends when its last holder lets it go.
    auto running = std::make_shared<std::weak_ptr<Dispatch>>();
    ServerClass server;
    server.installed = std::move(installed);
    // Both functions share one weak pointer, so looking for the running application does not keep
    // it alive. After its last holder has gone, lock gives the null pointer that means none is
    // running.
    server.activeObject = [running]() -> DispatchPtr { return running->lock(); };
    // Each call starts an application with its own workbooks, numbering from 1. The newest one
    // becomes the running instance; an older one lives on for its holders but can no longer be
    // attached to.
    server.create = [running, opener, separators = std::move(options.separators)]() -> DispatchPtr {
        auto app = std::make_shared<ApplicationObject>(opener, separators);
        *running = app;
        return app;
    };
    return server;
}

void RegisterDesktopServers(AutomationRegistry& registry)
{
    // A spreadsheet application that the system serves itself (Excel, where COM knows it)
    // comes first; this program's workbook server stands in where there is none.
    std::optional<ServerClass> system = SystemServerClass(kExcelProgId);
    // The choice is made once, at registration, and replaces an earlier registration of the same
    // identifier.
    registry.Register(kExcelProgId, system ? std::move(*system) : MakeExcelServerClass());
}

} // namespace zomir
