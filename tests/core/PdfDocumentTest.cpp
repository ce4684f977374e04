// SPDX-License-Identifier: MIT
// The PDF writer on a small fixture of pictures in Liberation Serif (DejaVu Sans behind it for
// what it lacks), read back by the system's PDF tools: the file's cross-reference table and
// stream lengths hold; pdftotext gives back Cyrillic and the note's symbols character for
// character; pdfinfo sees portrait and landscape pages; pdftoppm's pixels show a filled
// rectangle, a line, a dash, a turned text and anchored texts where they belong, and composite
// glyphs of the subset drawn whole. The file is the same under a Russian numeric locale, and a
// number that is not finite never reaches it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <regex>
#include <string>

#include "common/FileBytes.h"
#include "common/PlatformError.h"
#include "plot/PdfDocument.h"
#include "support/RussianNumbers.h"
#include "support/TestPlatform.h"
#include "system/System.h"

using namespace zomir;

namespace {

const char* const kFontFolder = "/usr/share/fonts/truetype/";

std::shared_ptr<const TrueTypeFont> LoadFont(const std::string& file)
{
    std::string bytes;
    if (sys::ReadWholeFile(kFontFolder + file, bytes) != 0)
        return nullptr;
    std::optional<TrueTypeFont> font = TrueTypeFont::ReadFile(bytes);
    return font ? std::make_shared<const TrueTypeFont>(std::move(*font)) : nullptr;
}

// Liberation Serif, regular and bold, each with DejaVu Sans behind it; none where a file is missing.
std::shared_ptr<const TextFonts> FixtureFonts()
{
    const auto regular = LoadFont("liberation/LiberationSerif-Regular.ttf");
    const auto bold = LoadFont("liberation/LiberationSerif-Bold.ttf");
    const auto fallback = LoadFont("dejavu/DejaVuSans.ttf");
    if (!regular || !bold || !fallback)
        return nullptr;
    auto fonts = std::make_shared<TextFonts>();
    fonts->Regular = FontChain({{regular, {}}, {fallback, {}}});
    fonts->Bold = FontChain({{bold, {}}, {fallback, {}}});
    return fonts;
}

const std::string kSymbols = "Расчёт «ТП‑1» № 5: U = 400/√3 ≈ 231 В, 4 мм², a·b, йод ёж ⚡";

TextPrimitive Text(double x, double y, std::string text, TextAnchor anchor = TextAnchor::Start, double size = 0,
                   double angle = 0, bool bold = false)
{
    TextPrimitive t;
    t.At = {x, y};
    t.Text = std::move(text);
    t.Anchor = anchor;
    t.Size = size;
    t.Angle = angle;
    t.Bold = bold;
    return t;
}

// Page 1, portrait, at 72 dpi a point to a pixel: a red rectangle, a thick line, a dashed line,
// a text turned a quarter, texts anchored at their ends and middles, single large letters.
// Page 2, landscape: the symbols, plain and bold.
std::vector<Picture> Fixture()
{
    Picture portrait;
    portrait.Width = 595.28;
    portrait.Height = 841.89;
    portrait.Title = "Расчетная записка";
    portrait.FontSize = 10;
    RectPrimitive rect;
    rect.Rect = {50, 50, 100, 40};
    rect.Filled = true;
    rect.Fill = {255, 0, 0};
    rect.Outlined = true;
    rect.Pen = {{0, 0, 255}, 2, Dash::Solid};
    portrait.Items.push_back(rect);
    portrait.Items.push_back(LinePrimitive{{50, 150}, {250, 150}, {{0, 0, 0}, 4, Dash::Solid}});
    portrait.Items.push_back(LinePrimitive{{50, 200}, {250, 200}, {{0, 0, 0}, 2, Dash::Dashed}});
    portrait.Items.push_back(Text(300, 300, "ЖЖЖЖЖЖ", TextAnchor::Start, 20, 90));
    portrait.Items.push_back(Text(500, 450, "ЖЖЖ", TextAnchor::End, 20));
    portrait.Items.push_back(Text(300, 520, "ЖЖЖ", TextAnchor::Middle, 20, 0, true));
    portrait.Items.push_back(Text(60, 700, "и", TextAnchor::Start, 60));
    portrait.Items.push_back(Text(160, 700, "й", TextAnchor::Start, 60));
    portrait.Items.push_back(Text(260, 700, "е", TextAnchor::Start, 60));
    portrait.Items.push_back(Text(360, 700, "ё", TextAnchor::Start, 60));
    PolylinePrimitive polyline{{{400, 100}, {450, 150}, {500, 100}}, {{0, 128, 0}, 1.5, Dash::Dotted}};
    portrait.Items.push_back(polyline);
    portrait.Items.push_back(PolygonPrimitive{{{400, 200}, {450, 250}, {500, 200}}, {0, 0, 128}});
    portrait.Items.push_back(CirclePrimitive{{450, 300}, 10, {255, 255, 0}, true, {{0, 0, 0}, 1, Dash::Solid}});

    Picture landscape;
    landscape.Width = 841.89;
    landscape.Height = 595.28;
    landscape.FontSize = 10;
    landscape.Items.push_back(Text(50, 100, kSymbols));
    landscape.Items.push_back(Text(50, 140, "Выводы: «Ж» № 7", TextAnchor::Start, 14, 0, true));
    return {portrait, landscape};
}

// A grey image as pdftoppm writes it (P5), a pixel of the page for each point.
struct Grey {
    int width = 0, height = 0;
    std::string pixels;
    int At(int x, int y) const { return static_cast<unsigned char>(pixels[std::size_t(y) * width + x]); }
    // Pixels darker than mid grey in a box.
    int Ink(int x0, int y0, int x1, int y1) const
    {
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                ink += At(x, y) < 128;
        return ink;
    }
};

class PdfDocumentTest : public testing::Test {
protected:
    void SetUp() override
    {
        fonts_ = FixtureFonts();
        if (!fonts_)
            GTEST_SKIP() << "Liberation Serif or DejaVu Sans is not installed in " << kFontFolder;
        folder_ = test::MakeScratchFolder("zomir-pdf");
        pdf_ = test::Utf8Of(folder_ / "записка.pdf");
        bytes_ = WritePdf(Fixture(), *fonts_, {"Расчетная записка", "Зомир 2.1", "D:20270102103000+03'00'"});
        SaveFileBytes(pdf_, bytes_);
    }
    void TearDown() override
    {
        if (!folder_.empty())
            std::filesystem::remove_all(folder_);
    }

    std::string Tool(std::vector<std::string> command)
    {
        if (!sys::ProgramOnPath(command.front()))
            return {};
        command.push_back(pdf_);
        if (command.front() == "pdftotext")
            command.push_back("-");
        return sys::ProgramOutput(command).value_or("");
    }

    Grey Render(int page)
    {
        const std::string out =
            Tool({"pdftoppm", "-gray", "-r", "72", "-f", std::to_string(page), "-l", std::to_string(page), "-singlefile"});
        Grey grey;
        const std::size_t first = out.find('\n');
        const std::size_t second = out.find('\n', first + 1);
        const std::size_t third = out.find('\n', second + 1);
        if (out.rfind("P5", 0) != 0 || third == std::string::npos)
            return grey;
        std::sscanf(out.substr(first + 1, second - first - 1).c_str(), "%d %d", &grey.width, &grey.height);
        grey.pixels = out.substr(third + 1);
        if (grey.pixels.size() != std::size_t(grey.width) * std::size_t(grey.height))
            grey = {};
        return grey;
    }

    std::shared_ptr<const TextFonts> fonts_;
    std::filesystem::path folder_;
    std::string pdf_;
    std::string bytes_;
};

// Every object the cross-reference table lists starts where it says, every stream is as long
// as its dictionary says, and startxref finds the table.
TEST_F(PdfDocumentTest, CrossReferencesAndStreamsHold)
{
    ASSERT_EQ(bytes_.rfind("%PDF-1.4\n", 0), 0u);
    const std::size_t startxref = bytes_.rfind("startxref\n");
    ASSERT_NE(startxref, std::string::npos);
    const std::size_t table = std::stoul(bytes_.substr(startxref + 10));
    ASSERT_EQ(bytes_.compare(table, 5, "xref\n"), 0);
    std::size_t at = table + 5;
    const std::size_t count = std::stoul(bytes_.substr(bytes_.find(' ', at) + 1));
    at = bytes_.find('\n', at) + 1;
    ASSERT_GT(count, 10u);
    for (std::size_t number = 0; number < count; ++number, at += 20) {
        const std::string entry = bytes_.substr(at, 20);
        ASSERT_EQ(entry.size(), 20u);
        if (number == 0) {
            EXPECT_EQ(entry, "0000000000 65535 f \n");
            continue;
        }
        ASSERT_EQ(entry.substr(10), " 00000 n \n") << number;
        const std::size_t offset = std::stoul(entry.substr(0, 10));
        const std::string head = std::to_string(number) + " 0 obj\n";
        ASSERT_EQ(bytes_.compare(offset, head.size(), head), 0) << "object " << number;
        const std::size_t end = bytes_.find("endobj", offset);
        const std::size_t stream = bytes_.find(">>\nstream\n", offset);
        if (stream < end) {
            const std::size_t length = bytes_.find("/Length ", offset);
            ASSERT_LT(length, stream);
            const std::size_t data = stream + 10;
            const std::size_t size = std::stoul(bytes_.substr(length + 8));
            EXPECT_EQ(bytes_.compare(data + size, 11, "\nendstream\n"), 0) << "object " << number;
        }
    }
    EXPECT_EQ(bytes_.compare(at, 8, "trailer\n"), 0);
}

TEST_F(PdfDocumentTest, TextsReadBackAsWritten)
{
    if (!sys::ProgramOnPath("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    const std::string text = Tool({"pdftotext", "-enc", "UTF-8", "-f", "2", "-l", "2"});
    EXPECT_NE(text.find(kSymbols), std::string::npos) << text;
    EXPECT_NE(text.find("Выводы: «Ж» № 7"), std::string::npos) << text;
    const std::string info = Tool({"pdfinfo"});
    EXPECT_NE(info.find("Расчетная записка"), std::string::npos) << info;
    EXPECT_NE(info.find("Зомир 2.1"), std::string::npos) << info;
    // Read as a date, shown in the machine's zone.
    const std::string dated = Tool({"pdfinfo", "-isodates"});
    EXPECT_TRUE(std::regex_search(dated, std::regex("CreationDate: +2027-01-0[12]T[0-9]{2}:[0-9]{2}:00"))) << dated;
}

TEST_F(PdfDocumentTest, PagesTurnedAsThePictures)
{
    if (!sys::ProgramOnPath("pdfinfo"))
        GTEST_SKIP() << "pdfinfo is not installed";
    const std::string info = Tool({"pdfinfo", "-f", "1", "-l", "2"});
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +2\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Page +1 size: +595.28 x 841.89 pts"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Page +2 size: +841.89 x 595.28 pts"))) << info;
}

TEST_F(PdfDocumentTest, PrimitivesWhereThePictureHasThem)
{
    if (!sys::ProgramOnPath("pdftoppm"))
        GTEST_SKIP() << "pdftoppm is not installed";
    const Grey page = Render(1);
    ASSERT_NEAR(page.width, 595, 1);
    ASSERT_NEAR(page.height, 842, 1);
    // The red fill inside its blue outline, white beside it.
    EXPECT_NEAR(page.At(100, 70), 76, 12);
    EXPECT_LT(page.At(100, 50), 60);
    EXPECT_EQ(page.At(100, 100), 255);
    // The line 4 points thick, nothing 4 points off it.
    EXPECT_LT(page.At(150, 150), 40);
    EXPECT_EQ(page.At(150, 155), 255);
    // The dash: 6 on and 4 off along its row.
    int dark = 0, changes = 0;
    for (int x = 52; x < 248; ++x) {
        dark += page.At(x, 200) < 128;
        changes += (page.At(x, 200) < 128) != (page.At(x + 1, 200) < 128);
    }
    EXPECT_NEAR(dark, 196 * 6 / 10, 20);
    EXPECT_GT(changes, 30);
    // Turned clockwise, the text runs down from its start with the letters' tops to the right.
    EXPECT_GT(page.Ink(300, 300, 320, 400), 200);
    EXPECT_EQ(page.Ink(300, 270, 400, 299), 0);
    // Anchored at its end and at its middle, by its advance in the font.
    int right = 0;
    for (int x = 0; x < page.width; ++x)
        if (page.Ink(x, 430, x + 1, 452) > 0)
            right = x;
    EXPECT_NEAR(right, 500, 2);
    int left = page.width, last = 0;
    for (int x = 0; x < page.width; ++x)
        if (page.Ink(x, 500, x + 1, 522) > 0) {
            left = std::min(left, x);
            last = x;
        }
    EXPECT_NEAR((left + last) / 2.0, 300, 2);
    // "й" and "ё" are composite glyphs: their marks above the letters come with them.
    const int i = page.Ink(60, 640, 120, 705), ishort = page.Ink(160, 640, 220, 705);
    const int e = page.Ink(260, 640, 320, 705), yo = page.Ink(360, 640, 420, 705);
    EXPECT_GT(i, 100);
    EXPECT_GT(ishort, i + 40);
    EXPECT_GT(e, 100);
    EXPECT_GT(yo, e + 20);
}

// Only the glyphs drawn travel with the file: far less than the fonts themselves.
TEST_F(PdfDocumentTest, FontsEmbeddedAsSubsets)
{
    std::string font;
    ASSERT_EQ(sys::ReadWholeFile(std::string(kFontFolder) + "liberation/LiberationSerif-Regular.ttf", font), 0);
    EXPECT_LT(bytes_.size(), font.size() / 4);
    EXPECT_NE(bytes_.find("/FontFile2"), std::string::npos);
    EXPECT_NE(bytes_.find("+LiberationSerif /Encoding /Identity-H"), std::string::npos);
    EXPECT_NE(bytes_.find("+LiberationSerif-Bold /Encoding /Identity-H"), std::string::npos);
    EXPECT_NE(bytes_.find("+DejaVuSans /Encoding /Identity-H"), std::string::npos);
}

TEST_F(PdfDocumentTest, SameFileUnderARussianNumericLocale)
{
    const test::RussianNumbers russian;
    EXPECT_EQ(WritePdf(Fixture(), *fonts_, {"Расчетная записка", "Зомир 2.1", "D:20270102103000+03'00'"}), bytes_);
}

// A text's turn and size reach the file too, through its fonts.
TEST_F(PdfDocumentTest, NonFiniteTextRaisesItsFault)
{
    const struct {
        TextPrimitive text;
        FloatFault fault;
    } cases[] = {{Text(10, 10, "Ж", TextAnchor::Start, 0, std::numeric_limits<double>::quiet_NaN()), FloatFault::Invalid},
                 {Text(10, 10, "Ж", TextAnchor::Middle, std::numeric_limits<double>::infinity()), FloatFault::Overflow}};
    for (const auto& c : cases) {
        Picture page;
        page.Width = 100;
        page.Height = 100;
        page.Items.push_back(c.text);
        try {
            WritePdf({page}, *fonts_, {});
            ADD_FAILURE() << "written";
        } catch (const FloatingPointError& error) {
            EXPECT_EQ(error.Fault(), c.fault);
        }
    }
}

struct FaultCase {
    const char* name;
    Primitive item;
    FloatFault fault;
};

std::ostream& operator<<(std::ostream& out, const FaultCase& c) { return out << c.name; }

class NonFinite : public testing::TestWithParam<FaultCase> {};

TEST_P(NonFinite, RaisesItsFault)
{
    Picture page;
    page.Width = 100;
    page.Height = 100;
    page.Items.push_back(GetParam().item);
    try {
        WritePdf({page}, TextFonts{}, {});
        FAIL() << "written";
    } catch (const FloatingPointError& error) {
        EXPECT_EQ(error.Fault(), GetParam().fault);
    }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Coordinates, NonFinite,
    testing::Values(FaultCase{"LineEnd", LinePrimitive{{0, 0}, {kNaN, 1}, {}}, FloatFault::Invalid},
                    FaultCase{"RectWidth", RectPrimitive{{0, 0, kInfinity, 1}, true, {}, false, {}}, FloatFault::Overflow},
                    FaultCase{"PenWidth", LinePrimitive{{0, 0}, {1, 1}, {{}, kNaN, Dash::Solid}}, FloatFault::Invalid},
                    FaultCase{"CircleRadius", CirclePrimitive{{5, 5}, -kInfinity, {}, false, {}}, FloatFault::Overflow},
                    FaultCase{"PolylinePoint",
                              PolylinePrimitive{{{0, 0}, {1, kInfinity}}, {}}, FloatFault::Overflow}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

} // namespace
