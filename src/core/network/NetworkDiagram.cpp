// SPDX-License-Identifier: MIT
#include "network/NetworkDiagram.h"

#include <algorithm>
#include <cmath>

#include "note/Notation.h"
#include "note/WindowTexts.h"

namespace zomir {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};
constexpr Rgb kGrey{0x55, 0x55, 0x55};
constexpr double kPointMark = 0.7;  // a point's mark, of a board's half width

enum class Mark { None, Transformer, Board, Point };

struct TextLine {
    std::string Text;
    bool Bold = false;
};

// One row of the diagram: a transformer, a board or a point, with its texts as written before
// they are broken to fit.
struct Row {
    int Level = 0;
    int Parent = -1;     // the row this one hangs from; -1 for a transformer and the closing note
    int LastChild = -1;  // the last row that hangs from this one; -1 for none
    Mark Symbol = Mark::None;
    Rgb Colour = kBlack;
    bool Cable = false;     // fed by a segment (a board); a point's tap is no cable
    bool GapBefore = false; // a transformer after another one
    std::vector<TextLine> Texts;
};

// A row as a sheet shows it: the texts broken to fit, and where it stands.
struct Placed {
    int Row = -1;
    bool Repeated = false;  // an ancestor repeated at the top of a continuation sheet
    double Top = 0;
    std::vector<TextLine> Lines;
};

// The length in bytes of the UTF-8 character that starts at `i`.
std::size_t CharLength(const std::string& text, std::size_t i)
{
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return std::min(len, text.size() - i);
}

class Layout {
public:
    Layout(const DiagramSheet& sheet, const TextMetrics& metrics)
        : sheet_(sheet), metrics_(metrics), line_(metrics.Height() + 1), step_(std::round(metrics.Height() * 1.6)),
          edge_(std::max(8.0, metrics.Height()))
    {
    }

    double LineHeight() const { return line_; }
    double Edge() const { return edge_; }
    double Step() const { return step_; }
    double Left() const { return edge_; }
    double Right() const { return sheet_.Width - edge_; }
    double MarkX(int level) const { return Left() + level * step_ + step_ / 2; }
    double TextX(int level) const { return Left() + (level + 1) * step_ + 3; }
    double MarkRadius() const { return std::max(2.0, std::min(step_ / 2 - 3, metrics_.Height() / 2 - 1)); }

    // The text broken into lines no wider than `width`: after a comma or a semicolon where the
    // parts between them fit, so that a value keeps its unit; else at blanks, and a word wider
    // than that between characters.
    std::vector<std::string> Fit(const std::string& text, bool bold, double width) const
    {
        std::vector<std::string> lines;
        std::string current;
        std::size_t at = 0;
        for (;;) {
            std::size_t end = std::string::npos;
            for (std::size_t i = text.find(' ', at); i != std::string::npos; i = text.find(' ', i + 1))
                if (i > 0 && (text[i - 1] == ',' || text[i - 1] == ';')) {
                    end = i;
                    break;
                }
            const std::string phrase = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            const std::string joined = current.empty() ? phrase : current + " " + phrase;
            if (metrics_.Width(joined, bold) <= width) {
                current = joined;
            } else {
                if (!current.empty())
                    lines.push_back(current);
                std::vector<std::string> pieces = FitWords(phrase, bold, width);
                current = std::move(pieces.back());
                pieces.pop_back();
                lines.insert(lines.end(), pieces.begin(), pieces.end());
            }
            if (end == std::string::npos)
                break;
            at = end + 1;
        }
        lines.push_back(current);
        return lines;
    }

    // The text broken at blanks into lines no wider than `width`; a word wider than that is
    // broken between characters.
    std::vector<std::string> FitWords(const std::string& text, bool bold, double width) const
    {
        std::vector<std::string> lines;
        std::string current;
        auto fits = [&](const std::string& s) { return metrics_.Width(s, bold) <= width; };
        std::size_t at = 0;
        while (at <= text.size()) {
            const std::size_t blank = text.find(' ', at);
            const std::string word = text.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
            const std::string joined = current.empty() ? word : current + " " + word;
            if (fits(joined)) {
                current = joined;
            } else {
                if (!current.empty())
                    lines.push_back(current);
                current.clear();
                // The word alone, character by character where it is too wide.
                for (std::size_t i = 0; i < word.size();) {
                    const std::size_t len = CharLength(word, i);
                    const std::string longer = current + word.substr(i, len);
                    if (!current.empty() && !fits(longer)) {
                        lines.push_back(current);
                        current = word.substr(i, len);
                    } else {
                        current = longer;
                    }
                    i += len;
                }
            }
            if (blank == std::string::npos)
                break;
            at = blank + 1;
        }
        if (!current.empty() || lines.empty())
            lines.push_back(current);
        return lines;
    }

    std::vector<TextLine> FitLines(const std::vector<TextLine>& texts, double width) const
    {
        std::vector<TextLine> lines;
        for (const TextLine& text : texts)
            for (std::string& piece : Fit(text.Text, text.Bold, width))
                lines.push_back({std::move(piece), text.Bold});
        return lines;
    }

    double Height(const std::vector<TextLine>& lines) const { return lines.size() * line_ + 4; }

private:
    const DiagramSheet& sheet_;
    const TextMetrics& metrics_;
    double line_;
    double step_;
    double edge_;
};

std::vector<TextLine> TransformerTexts(const CircuitInput& in, const NumberFormat& format, const DiagramStyle& style)
{
    const std::string scheme = style.Scheme ? style.Scheme(in.WindKindText) : in.WindKindText;
    return {{"Трансформатор " + ShownTyped(in.TransPowerText, format) + " кВ·А, " + scheme, true}};
}

std::vector<TextLine> SegmentTexts(const PointDetails& line, int segment, const NumberFormat& format)
{
    const CircuitInput& in = line.Circuit;
    const CalcRecord& record = line.Record;
    std::string head = SegmentName(segment) + ", " + ShownTyped(in.LengthLineText[segment], format) + " м";
    std::string body = in.KindPerformLineText[segment] + ", " + in.StuffLineText[segment] + ", " +
                       ShownTyped(in.FfLineText[segment], format) + "/" + ShownTyped(in.FnLineText[segment], format) +
                       " мм² (фаза/ноль)";
    if (record.QuanParLine[segment] > 1)
        body += ", параллельных проводов: " + std::to_string(record.QuanParLine[segment]);
    return {{head, true}, {body, false}};
}

} // namespace

bool PointFailsToTrip(const PointDetails& details) { return FailsToTrip(details); }

std::vector<std::string> PointLabel(const NetworkPoint& point, const NumberFormat& format)
{
    const PointDetails& details = *point.Details;
    const CalcRecord& record = details.Record;
    std::string name = point.Name;
    if (PointFailsToTrip(details))
        name += std::string(" — ") + kNotTripping;
    std::string values = "Iокз=" + IokzText(record.Iokz, format) + " А; ";
    if (details.HasDevice) {
        values += ShownTyped(record.TypeDDText, format) + " " + ShownTyped(record.ToknomText, format);
        if (record.TokSR > 0)
            values += ", Iср=" + FormatGeneral(record.TokSR, format) + " А";
    } else if (details.DeviceAsShown) {
        // The device's part as the report shows it: no device texts follow from inputs.
        values += "аппарат защиты как в отчете";
        if (record.TokSR > 0)
            values += ", Iср=" + FormatGeneral(record.TokSR, format) + " А";
    } else {
        values += "аппарат защиты не задан";
    }
    return {name, values, ShownTyped(record.StatusDDText, format)};
}

std::vector<Picture> LayoutNetworkDiagram(const NetworkTree& tree, const DiagramSheet& sheet,
                                          const TextMetrics& metrics, const NumberFormat& format,
                                          const DiagramStyle& style)
{
    const Layout layout(sheet, metrics);

    // The rows, top-down: a transformer, then under each board its points and its lines.
    std::vector<Row> rows;
    auto addNode = [&](auto&& self, int node, int parentRow, int level) -> void {
        const NetworkNode& n = tree.Nodes[node];
        const int at = static_cast<int>(rows.size());
        Row row;
        row.Level = level;
        row.Parent = parentRow;
        if (n.Segment < 0) {
            row.Symbol = Mark::Transformer;
            row.Texts = TransformerTexts(n.Line->Circuit, format, style);
            row.GapBefore = at > 0;
        } else {
            row.Symbol = Mark::Board;
            row.Cable = true;
            row.Texts = SegmentTexts(*n.Line, n.Segment, format);
        }
        rows.push_back(std::move(row));
        for (const int p : n.Points) {
            const NetworkPoint& point = tree.Points[p];
            Row leaf;
            leaf.Level = level + 1;
            leaf.Parent = at;
            leaf.Symbol = Mark::Point;
            leaf.Colour = PointFailsToTrip(*point.Details) ? kReachWarning : kBlack;
            const std::vector<std::string> label = PointLabel(point, format);
            for (std::size_t i = 0; i < label.size(); ++i)
                leaf.Texts.push_back({label[i], i == 0});
            rows[at].LastChild = static_cast<int>(rows.size());
            rows.push_back(std::move(leaf));
        }
        for (const int child : n.Children) {
            rows[at].LastChild = static_cast<int>(rows.size());
            self(self, child, at, level + 1);
        }
    };
    for (const int root : tree.Roots)
        addNode(addNode, root, -1, 0);
    if (!tree.PointsWithoutInputs.empty()) {
        std::string names;
        for (const std::string& name : tree.PointsWithoutInputs)
            names += (names.empty() ? "" : ", ") + name;
        Row note;
        note.Level = -1;
        note.GapBefore = !rows.empty();
        note.Colour = kGrey;
        note.Texts = {{"Точки без исходных данных (на схеме не показаны): " + names, false}};
        rows.push_back(std::move(note));
    }
    if (rows.empty()) {
        Row note;
        note.Level = -1;
        note.Texts = {{"В отчете нет точек с исходными данными расчета", false}};
        rows.push_back(std::move(note));
    }

    // The header and the footer of a sheet, broken to fit the sheet's width. A sheet goes by
    // its number in the document it belongs to.
    const double fullWidth = layout.Right() - layout.Left();
    auto sheetName = [&](int sheetIndex) { return std::to_string(style.FirstSheet + sheetIndex); };
    auto header = [&](int sheetIndex, int sheetCount) {
        std::vector<TextLine> texts{{std::string(kNetworkTitle) +
                                         (style.SheetCount && sheetCount > 1
                                              ? ", лист " + std::to_string(sheetIndex + 1) + " из " +
                                                    std::to_string(sheetCount)
                                              : std::string()),
                                     true}};
        if (sheetIndex > 0)
            texts.push_back({"Продолжение листа " + sheetName(sheetIndex - 1), false});
        return layout.FitLines(texts, fullWidth);
    };
    auto footer = [&](int sheetIndex, int sheetCount) {
        if (sheetIndex + 1 >= sheetCount)
            return std::vector<TextLine>{};
        return layout.FitLines({{"Продолжение на листе " + sheetName(sheetIndex + 1), false}}, fullWidth);
    };

    // How many columns of rows a sheet holds side by side with the texts that `unbroken` keeps
    // whole (the head of a row that may be repeated with where it begins included).
    const double gutter = 2 * layout.Step();
    const std::size_t digits = std::max<std::size_t>(4, std::to_string(style.FirstSheet).size() + 1);
    const double continuedWidth = metrics.Width(" (начало на листе " + std::string(digits, '0') + ")", false);
    auto columnsFitting = [&](auto unbroken) {
        double needed = 0;
        for (const Row& row : rows) {
            if (row.Level < 0)
                continue;  // a note breaks to the column's width
            for (std::size_t t = 0; t < row.Texts.size(); ++t) {
                if (!unbroken(row, t))
                    continue;
                const TextLine& text = row.Texts[t];
                const double tail = t == 0 && row.LastChild >= 0 ? continuedWidth : 0;
                needed = std::max(needed, layout.TextX(row.Level) - layout.Left() +
                                              metrics.Width(text.Text, text.Bold) + tail);
            }
        }
        return needed > 0 ? std::max(1, static_cast<int>((fullWidth + gutter) / (needed + gutter))) : 1;
    };

    // Rows go down a column until the next one does not fit; the next column first repeats the
    // rows it hangs from, and the columns fill the sheets from left to right. The band kept
    // for the header and footer grows until theirs fit.
    struct Pages {
        int PerSheet = 1;
        double ColumnWidth = 0;
        std::vector<std::vector<Placed>> Columns;
        std::size_t HeaderLines = 2;
        std::size_t FooterLines = 1;
        int SheetCount() const { return static_cast<int>((Columns.size() + PerSheet - 1) / PerSheet); }
    };
    auto paginate = [&](int perSheet) {
        Pages pages;
        pages.PerSheet = perSheet;
        pages.ColumnWidth = (fullWidth - (perSheet - 1) * gutter) / perSheet;
        auto textWidth = [&](int level) {
            return std::max(1.0, pages.ColumnWidth - (layout.TextX(level) - layout.Left()));
        };
        std::vector<std::vector<TextLine>> fitted;
        fitted.reserve(rows.size());
        for (const Row& row : rows)
            fitted.push_back(layout.FitLines(row.Texts, textWidth(row.Level)));
        std::vector<int> sheetOfRow(rows.size(), 0);
        std::vector<std::vector<Placed>>& columns = pages.Columns;
        for (;;) {
            const double contentTop =
                layout.Edge() + pages.HeaderLines * layout.LineHeight() + layout.LineHeight() / 2;
            const double contentBottom =
                sheet.Height - layout.Edge() - pages.FooterLines * layout.LineHeight() - layout.LineHeight() / 2;
            columns.assign(1, {});
            double y = contentTop;
            for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
                const double gap = rows[r].GapBefore ? layout.LineHeight() : 0;
                const double height = layout.Height(fitted[r]);
                const bool anyOwn = std::any_of(columns.back().begin(), columns.back().end(),
                                                [](const Placed& p) { return !p.Repeated; });
                if (y + gap + height > contentBottom && anyOwn) {
                    columns.emplace_back();
                    const int here = static_cast<int>(columns.size() - 1) / perSheet;
                    y = contentTop;
                    std::vector<int> ancestors;
                    for (int a = rows[r].Parent; a >= 0; a = rows[a].Parent)
                        ancestors.push_back(a);
                    for (auto a = ancestors.rbegin(); a != ancestors.rend(); ++a) {
                        const std::string where =
                            sheetOfRow[*a] == here ? std::string(" (начало на этом листе)")
                                                   : " (начало на листе " + sheetName(sheetOfRow[*a]) + ")";
                        std::vector<TextLine> lines =
                            layout.FitLines({{fitted[*a].front().Text + where, false}}, textWidth(rows[*a].Level));
                        const double h = layout.Height(lines);
                        columns.back().push_back(Placed{*a, true, y, std::move(lines)});
                        y += h;
                    }
                } else {
                    y += gap;
                }
                sheetOfRow[r] = static_cast<int>(columns.size() - 1) / perSheet;
                columns.back().push_back(Placed{r, false, y, fitted[r]});
                y += height;
            }
            const int count = pages.SheetCount();
            std::size_t needHeader = 0;
            std::size_t needFooter = 0;
            for (int s = 0; s < count; ++s) {
                needHeader = std::max(needHeader, header(s, count).size());
                needFooter = std::max(needFooter, footer(s, count).size());
            }
            if (needHeader <= pages.HeaderLines && needFooter <= pages.FooterLines)
                return pages;
            pages.HeaderLines = std::max(pages.HeaderLines, needHeader);
            pages.FooterLines = std::max(pages.FooterLines, needFooter);
        }
    };

    // Columns with every text whole; where the network takes more than a sheet so, more of them
    // with the segments' descriptions and the points' currents and devices broken (the heads,
    // the points' names and verdicts kept whole), when that takes fewer sheets.
    Pages pages = paginate(columnsFitting([](const Row&, std::size_t) { return true; }));
    if (pages.SheetCount() > 1) {
        const int more = columnsFitting([](const Row& row, std::size_t t) {
            return t == 0 || (row.Symbol != Mark::Board && !(row.Symbol == Mark::Point && t == 1));
        });
        if (more > pages.PerSheet) {
            Pages denser = paginate(more);
            if (denser.SheetCount() < pages.SheetCount())
                pages = std::move(denser);
        }
    }
    const int perSheet = pages.PerSheet;
    const std::vector<std::vector<Placed>>& columns = pages.Columns;
    auto columnLeft = [&](int column) { return layout.Left() + (column % perSheet) * (pages.ColumnWidth + gutter); };
    const double contentBottom =
        sheet.Height - layout.Edge() - pages.FooterLines * layout.LineHeight() - layout.LineHeight() / 2;

    // Drawing.
    const int count = pages.SheetCount();
    const double radius = layout.MarkRadius();
    std::vector<Picture> pictures;
    for (int s = 0; s < count; ++s) {
        Picture picture;
        picture.Width = sheet.Width;
        picture.Height = sheet.Height;
        picture.Title = kNetworkTitle;
        picture.FontFamily = sheet.FontFamily;
        picture.FontSize = sheet.FontSize;
        picture.Items.push_back(RectPrimitive{{0, 0, sheet.Width, sheet.Height}, true, kWhite, false, {}});

        auto writeLines = [&](const std::vector<TextLine>& lines, double x, double top, const Rgb& colour) {
            double baseline = top + metrics.Ascent;
            for (const TextLine& line : lines) {
                picture.Items.push_back(TextPrimitive{{x, baseline}, line.Text, colour, TextAnchor::Start, line.Bold});
                baseline += layout.LineHeight();
            }
        };
        writeLines(header(s, count), layout.Left(), layout.Edge(), kBlack);
        const std::vector<TextLine> foot = footer(s, count);
        writeLines(foot, layout.Left(), sheet.Height - layout.Edge() - foot.size() * layout.LineHeight(), kBlack);

        const int lastColumn = std::min(static_cast<int>(columns.size()), (s + 1) * perSheet);
        for (int c = s * perSheet; c < lastColumn; ++c) {
            const double dx = columnLeft(c) - layout.Left();
            // Where each row's mark stands in this column.
            const std::vector<Placed>& placed = columns[c];
            auto markY = [&](const Placed& p) { return p.Top + metrics.Height() / 2; };
            std::vector<double> markOfRow(rows.size(), -1);
            int lastOwn = -1;
            for (const Placed& p : placed) {
                markOfRow[p.Row] = markY(p);
                if (!p.Repeated)
                    lastOwn = std::max(lastOwn, p.Row);
            }

            // The buses: down from a row's mark to its last child here, or to the column's end
            // when its children go on in the next column.
            for (const Placed& p : placed) {
                const Row& row = rows[p.Row];
                if (row.LastChild < 0 || row.Level < 0)
                    continue;
                double end = -1;
                for (const Placed& q : placed)
                    if (rows[q.Row].Parent == p.Row)
                        end = std::max(end, markY(q));
                if (row.LastChild > lastOwn)
                    end = contentBottom;
                if (end < 0)
                    continue;
                const double x = dx + layout.MarkX(row.Level);
                picture.Items.push_back(LinePrimitive{{x, markY(p) + radius}, {x, end}, {kBlack, 1.5}});
            }
            // The rows: the tap or cable from the bus, the mark and the texts.
            for (const Placed& p : placed) {
                const Row& row = rows[p.Row];
                const double y = markY(p);
                const double x = dx + (row.Level >= 0 ? layout.MarkX(row.Level) : 0);
                if (row.Parent >= 0 && markOfRow[row.Parent] >= 0) {
                    const double from = dx + layout.MarkX(rows[row.Parent].Level);
                    const Stroke pen = row.Cable ? Stroke{kBlack, 1.5} : Stroke{row.Colour, 1, Dash::Dotted};
                    const double half = row.Symbol == Mark::Point ? kPointMark * radius : radius;
                    picture.Items.push_back(LinePrimitive{{from, y}, {x - half, y}, pen});
                }
                switch (row.Symbol) {
                case Mark::Transformer: {
                    // Two windings, one over the other.
                    const double r = radius * 0.75;
                    picture.Items.push_back(CirclePrimitive{{x, y - r * 0.6}, r, kWhite, true, {kBlack, 1.2}});
                    picture.Items.push_back(CirclePrimitive{{x, y + r * 0.6}, r, kWhite, true, {kBlack, 1.2}});
                    break;
                }
                case Mark::Board:
                    picture.Items.push_back(
                        RectPrimitive{{x - radius, y - radius / 2, 2 * radius, radius}, true, kBlack, false, {}});
                    break;
                case Mark::Point:
                    picture.Items.push_back(CirclePrimitive{{x, y}, kPointMark * radius, row.Colour, true, {row.Colour, 1}});
                    break;
                case Mark::None:
                    break;
                }
                const double textX = dx + (row.Level >= 0 ? layout.TextX(row.Level) : layout.Left());
                writeLines(p.Lines, textX, p.Top, p.Repeated ? kGrey : row.Colour);
            }
        }
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

} // namespace zomir
