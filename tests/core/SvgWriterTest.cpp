// SPDX-License-Identifier: MIT
// The SVG writer: a picture with every kind of primitive is a well-formed document that an XML
// parser (xmllint) reads back, every text one element whose characters come back unchanged,
// and texts that XML cannot hold as they are escaped or replaced.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "plot/SvgWriter.h"
#include "support/RussianNumbers.h"

using namespace zomir;

namespace {

// One row of the escaping table: the raw bytes to escape and the exact bytes expected back. The
// name also becomes the suffix of the generated test, so it must be unique and hold no spaces or
// punctuation.
struct EscapeCase {
    const char* name;
    std::string text;
    std::string escaped;
};

// GoogleTest prints a parameter through this operator, so a failing case shows its name instead of
// a dump of the object's bytes.
std::ostream& operator<<(std::ostream& out, const EscapeCase& c) { return out << c.name; }

class Escape : public testing::TestWithParam<EscapeCase> {};

TEST_P(Escape, MarkupEscapedBadCharactersReplaced)
{
    EXPECT_EQ(EscapeXml(GetParam().text), GetParam().escaped);
}

// U+FFFD, the Unicode replacement character, as its three UTF-8 bytes.
const std::string kReplacement = "\xEF\xBF\xBD";

// The malformed UTF-8 cases expect one replacement for each bad byte, not one for each sequence:
// C0 AF gives two and the surrogate ED A0 80 gives three. In ControlReplaced the literal is split
// after \x01 because the following b would otherwise be read as another hex digit, and the length
// 4 counts a, 01, b and 1F.
INSTANTIATE_TEST_SUITE_P(
    Texts, Escape,
    testing::Values(EscapeCase{"Plain", "Iср=176 А", "Iср=176 А"},
                    EscapeCase{"Markup", "a<b & \"c\" > 'd'", "a&lt;b &amp; &quot;c&quot; &gt; &apos;d&apos;"},
                    EscapeCase{"EntityLooking", "&amp;", "&amp;amp;"},
                    EscapeCase{"TabAndNewlineKept", "a\tb\nc", "a\tb\nc"},
                    EscapeCase{"ControlReplaced", std::string("a\x01" "b\x1F", 4), "a" + kReplacement + "b" + kReplacement},
                    EscapeCase{"TruncatedSequence", "Ток \xD0", "Ток " + kReplacement},
                    EscapeCase{"LoneContinuation", "\x80x", kReplacement + "x"},
                    EscapeCase{"Overlong", "\xC0\xAF", kReplacement + kReplacement},
                    EscapeCase{"Surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
                    EscapeCase{"FourBytes", "\xF0\x9F\x94\x8C", "\xF0\x9F\x94\x8C"},
                    EscapeCase{"Windows1251Byte", "\xC0\xE1", kReplacement + kReplacement}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

// The counts, positions and attribute strings in the tests below are tied to this picture: two
// rectangles, two lines, one polyline, one polygon, one circle and four texts. Adding or
// reordering items means updating them, since the XPath queries pick texts by document order.
Picture EveryPrimitive()
{
    Picture picture;
    picture.Width = 320;
    picture.Height = 200.5;
    picture.Title = "Предельная длина <линии> & \"графика\"";
    picture.FontFamily = "Arial";
    picture.FontSize = 12;
    picture.Items.push_back(RectPrimitive{{0, 0, 320, 200.5}, true, {255, 255, 255}, false, {}});
    picture.Items.push_back(RectPrimitive{{40, 10, 270, 150}, false, {}, true, {{0, 0, 0}, 1}});
    picture.Items.push_back(LinePrimitive{{40, 80}, {310, 80}, {{0xC0, 0, 0}, 1.5, Dash::Dashed}});
    picture.Items.push_back(LinePrimitive{{100, 80}, {100, 160}, {{0x80, 0, 0x80}, 1.5, Dash::Dotted}});
    // The middle point exercises rounding: 80.004 must come out as 80, and 100.125, which binary
    // floating point holds exactly, is a true tie expected as 100.13. Rounding ties to even would
    // give 100.12.
    picture.Items.push_back(PolylinePrimitive{{{40, 10}, {100.125, 80.004}, {310, 150}}, {{0, 0, 0x80}, 2}});
    picture.Items.push_back(PolygonPrimitive{{{100, 160}, {95, 151}, {105, 151}}, {0x80, 0, 0x80}});
    picture.Items.push_back(CirclePrimitive{{150, 90}, 5, {0, 0x70, 0}, true, {{255, 255, 255}, 1}});
    picture.Items.push_back(TextPrimitive{{250, 76}, "Iср=176 А", {0xC0, 0, 0}});
    picture.Items.push_back(TextPrimitive{{175, 190}, "Длина участка L, м", {0, 0, 0}, TextAnchor::Middle});
    picture.Items.push_back(TextPrimitive{{15, 85}, "Ток <КЗ> & \"Iокз\", А", {0, 0, 0}, TextAnchor::Middle, false, -90});
    picture.Items.push_back(TextPrimitive{{35, 14}, "5000", {0, 0, 0}, TextAnchor::End, true});
    return picture;
}

// The file's path; removed when the test ends.
class TempFile {
public:
    explicit TempFile(const std::string& contents)
    {
        // A writable array, because mkstemp replaces the X characters in place with the name it
        // has created.
        char name[] = "/tmp/zomir-svg-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        path_ = name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file, so a program started afterwards reads all of it.
        std::ofstream(path_, std::ios::binary) << contents;
    }
    ~TempFile() { std::filesystem::remove(path_); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// A command's standard output, and its exit status.
std::string RunCommand(const std::string& command, int& status)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return output;
    }
    char buffer[4096];
    // Reads until fread returns 0, so the command can write more than the pipe holds without
    // blocking before pclose waits for it.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    // This is a wait status, not a bare exit code. Zero still means a normal exit with code 0.
    status = pclose(pipe);
    return output;
}

bool HaveXmllint()
{
    // A missing program makes the shell return a nonzero status, so one comparison covers both an
    // absent and a failing xmllint.
    return std::system("xmllint --version >/dev/null 2>&1") == 0;
}

TEST(SvgWriter, WellFormedAndTextsComeBackWhole)
{
    if (!HaveXmllint())
        GTEST_SKIP() << "xmllint is not installed (package libxml2-utils)";
    const std::string svg = WriteSvg(EveryPrimitive());
    const TempFile file(svg);
    int status = 0;
    // With --noout the document is not echoed, so the captured output holds only the parser's
    // messages, which 2>&1 brings into the pipe.
    const std::string errors = RunCommand("xmllint --noout '" + file.Path() + "' 2>&1", status);
    EXPECT_EQ(status, 0) << errors << "\n" << svg;

    // Each text is one element, read back as it was written.
    auto textOf = [&](const std::string& xpath) {
        // The query stands in double quotes so that the single quotes around element names survive
        // the shell. Matching on local-name() finds elements whatever namespace they are in. A
        // failed query yields no result text, so the comparison fails.
        std::string result = RunCommand("xmllint --xpath \"" + xpath + "\" '" + file.Path() + "' 2>/dev/null", status);
        if (!result.empty() && result.back() == '\n')
            result.pop_back();
        return result;
    };
    EXPECT_EQ(textOf("count(//*[local-name()='text'])"), "4");
    // The string() function returns the parsed characters, with entities already decoded, so the
    // expected values are the unescaped originals.
    EXPECT_EQ(textOf("string((//*[local-name()='text'])[1])"), "Iср=176 А");
    EXPECT_EQ(textOf("string((//*[local-name()='text'])[3])"), "Ток <КЗ> & \"Iокз\", А");
    EXPECT_EQ(textOf("string(//*[local-name()='title'])"), "Предельная длина <линии> & \"графика\"");
    EXPECT_EQ(textOf("count(//*[local-name()='line'])"), "2");
    EXPECT_EQ(textOf("count(//*[local-name()='polyline'])"), "1");
    EXPECT_EQ(textOf("count(//*[local-name()='circle'])"), "1");
    EXPECT_EQ(textOf("count(//*[local-name()='polygon'])"), "1");
    EXPECT_EQ(textOf("count(//*[local-name()='rect'])"), "2");
}

TEST(SvgWriter, SizesAnchorsDashesAndTurnsAsAttributes)
{
    const std::string svg = WriteSvg(EveryPrimitive());
    // Searching backwards from position 0 can match only there, which makes this a prefix check.
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);
    EXPECT_NE(svg.find("width=\"320\" height=\"200.5\" viewBox=\"0 0 320 200.5\""), std::string::npos);
    EXPECT_NE(svg.find("font-family=\"Arial, sans-serif\" font-size=\"12\""), std::string::npos);
    // Two decimals at most, "." whatever the locale.
    EXPECT_NE(svg.find("points=\"40,10 100.13,80 310,150\""), std::string::npos);
    EXPECT_NE(svg.find("stroke=\"#c00000\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\""), std::string::npos);
    EXPECT_NE(svg.find("stroke-dasharray=\"2 3\""), std::string::npos);
    EXPECT_NE(svg.find("<text x=\"175\" y=\"190\" fill=\"#000000\" text-anchor=\"middle\">"), std::string::npos);
    EXPECT_NE(svg.find("text-anchor=\"end\" font-weight=\"bold\">5000</text>"), std::string::npos);
    EXPECT_NE(svg.find("transform=\"rotate(-90 15 85)\""), std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"40\" y=\"10\" width=\"270\" height=\"150\" fill=\"none\" stroke=\"#000000\""),
              std::string::npos);
    EXPECT_NE(svg.find("<circle cx=\"150\" cy=\"90\" r=\"5\" fill=\"#007000\" stroke=\"#ffffff\""), std::string::npos);
}

// Coordinates, sizes and widths are the same document whatever the C numeric locale.
TEST(SvgWriter, SameDocumentUnderRussianNumbers)
{
    // The reference must be written before the Russian locale guard exists; otherwise both
    // documents would be made under the same locale and the comparison would prove nothing.
    const std::string svg = WriteSvg(EveryPrimitive());
    const test::RussianNumbers russian;
    if (!russian.Active())
        GTEST_SKIP() << "the system has no Russian locale";
    EXPECT_EQ(WriteSvg(EveryPrimitive()), svg);
}

TEST(SvgWriter, TextOfItsOwnSizeCarriesItsFontSize)
{
    Picture picture;
    picture.Width = 200;
    picture.Height = 50;
    picture.FontSize = 10;
    TextPrimitive heading{{10, 20}, "Точка 1", {0, 0, 0}, TextAnchor::Start, true};
    // Differs from the picture's size of 10, so this text must carry its own font-size attribute
    // while the next one carries none.
    heading.Size = 12.5;
    picture.Items.push_back(heading);
    picture.Items.push_back(TextPrimitive{{10, 40}, "Iокз=179 А", {0, 0, 0}});
    const std::string svg = WriteSvg(picture);
    EXPECT_NE(svg.find("<text x=\"10\" y=\"20\" fill=\"#000000\" font-weight=\"bold\" font-size=\"12.5\">Точка 1</text>"),
              std::string::npos)
        << svg;
    // A text of the picture's size takes the document's.
    EXPECT_NE(svg.find("<text x=\"10\" y=\"40\" fill=\"#000000\">Iокз=179 А</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find("font-size=\"10\">\n"), std::string::npos) << svg;
}

TEST(SvgWriter, EmptyPictureIsStillADocument)
{
    Picture picture;
    picture.Width = 10;
    picture.Height = 10;
    const std::string svg = WriteSvg(picture);
    EXPECT_NE(svg.find("<svg "), std::string::npos);
    // No title was set, so the element must be left out rather than written empty.
    EXPECT_EQ(svg.find("<title>"), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

} // namespace
