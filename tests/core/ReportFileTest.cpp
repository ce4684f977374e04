// SPDX-License-Identifier: MIT
// The okz file: bytes written and read against fixture files, the save and load flows with
// their questions, and saves that fail without harming the file they were to replace.
#include <gtest/gtest.h>

#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "common/MessageSink.h"
#include "common/PlatformError.h"
#include "common/RecordingMessages.h"
#include "report/ReportFile.h"
#include "report/ReportModel.h"

namespace fs = std::filesystem;

namespace zomir {
namespace {

const char* const kOverwrite = "Такой файл уже существует. Переписать файл?";
const char* const kDamaged = "Формат файла поврежден. Продолжить загрузку данных?";

std::string Fixture(const std::string& name)
{
    return std::string(ZOMIR_TEST_DATA) + "/report/" + name;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

ReportRow Row(std::vector<std::string> cells)
{
    ReportRow row;
    for (std::size_t i = 0; i < cells.size(); ++i)
        row.Cells[i] = cells[i];
    return row;
}

// The three points of three.okz, as the table holds them (UTF-8).
const std::vector<ReportRow> kThree = {
    Row({"К-1", "12.11", "41.02", "0.00", "0.00", "40", "52.11", "41.02", "66.32", "3483", "---", "---"}),
    Row({"Щит №2", "12.11", "41.02", "1,234.57", "3.40", "0", "1,246.68", "44.42", "1,247.47", "185", "176",
         "Тср < 0,4 с"}),
    Row({"ТП-5а", "1.60", "4.30", "0.50", "0.10", "15", "17.10", "4.40", "17.66", "13081", "660", "Тср < 5 с"}),
};

ReportTable TableOf(const std::vector<ReportRow>& rows, int rowCount = kReportMinRows)
{
    ReportTable t;
    t.SetRowCount(rowCount);
    for (std::size_t r = 0; r < rows.size(); ++r)
        t.SetRow(static_cast<int>(r), rows[r]);
    return t;
}

ReportTable Loaded(const std::string& bytes)
{
    ReportModel model;
    ApplyReportFile(model, ParseReportFile(bytes));
    return model.Table();
}

// A folder of its own for each test, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "zomir-report-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path_); }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path_))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::string path_;
};

// A file dialog that answers from a script: a name, or cancel (nullopt).
class ScriptedDialog : public FileDialog {
public:
    explicit ScriptedDialog(std::deque<std::optional<std::string>> script) : script_(std::move(script)) {}
    bool Execute(std::string& fileName) override
    {
        ++shown;
        if (script_.empty() || !script_.front()) {
            if (!script_.empty())
                script_.pop_front();
            return false;
        }
        fileName = *script_.front();
        script_.pop_front();
        return true;
    }
    int shown = 0;

private:
    std::deque<std::optional<std::string>> script_;
};

// ---------------------------------------------------------------- writer

TEST(ReportFileWriter, ThreePointsMatchFixtureByteForByte)
{
    EXPECT_EQ(ReportFileBytes(TableOf(kThree)), ReadBytes(Fixture("three.okz")));
    // The same rows in a longer grid give the same file.
    EXPECT_EQ(ReportFileBytes(TableOf(kThree, 30)), ReadBytes(Fixture("three.okz")));
}

TEST(ReportFileWriter, EveryNamedRowWrittenWithEmptyLinesForGaps)
{
    // Rows 0-2, an empty row, row 4: the gap is an empty line and row 4 is kept.
    ReportTable t = TableOf(kThree);
    ReportRow last = kThree[0];
    last.Cells[0] = "К-9";
    t.SetRow(4, last);
    EXPECT_EQ(ReportFileBytes(t), ReadBytes(Fixture("gap.okz")));
}

TEST(ReportFileWriter, EmptyCellsInsideNamedRowKeepTheLineWhole)
{
    ReportTable t;
    t.SetRow(0, Row({"Д-1", "1", "2", "3", "4"}));
    t.SetCell(3, 2, "a value in a row without a name");
    t.SetRow(3, Row({"Д-2"}));
    const std::string expected = "|\xC4-1|1|2|3|4||||||||\r\n\r\n\r\n|\xC4-2||||||||||||\r\n";
    EXPECT_EQ(ReportFileBytes(t), expected);
    const ReportTable back = Loaded(expected);
    EXPECT_EQ(back.Row(0), t.Row(0));
    EXPECT_EQ(back.Row(2), ReportRow{});
    EXPECT_EQ(back.Row(3), t.Row(3));
}

TEST(ReportFileWriter, NoNamedRowGivesEmptyFile)
{
    ReportTable t;
    t.SetCell(4, 0, "orphan value");
    EXPECT_EQ(ReportFileBytes(t), "");
    EXPECT_EQ(ReportFileBytes(ReportTable{}), "");
}

// ---------------------------------------------------------------- reader

TEST(ReportFileReader, FixturesLoadAsTheirLinesSay)
{
    EXPECT_EQ(Loaded(ReadBytes(Fixture("three.okz"))), TableOf(kThree));

    const ReportFileContent twenty = ParseReportFile(ReadBytes(Fixture("twenty.okz")));
    EXPECT_FALSE(twenty.Damaged);
    const ReportTable t20 = Loaded(ReadBytes(Fixture("twenty.okz")));
    EXPECT_EQ(t20.RowCount(), 20);
    EXPECT_EQ(t20.Cell(0, 19), "Т-20");
    EXPECT_EQ(t20.Cell(11, 19), "211");

    const ReportTable t5 = Loaded(ReadBytes(Fixture("five.okz")));
    EXPECT_EQ(t5.RowCount(), kReportMinRows);
    EXPECT_EQ(t5.Cell(5, 4), "55");
    EXPECT_EQ(t5.FilledRowCount(), 5);
    for (int r = 5; r < kReportMinRows; ++r)
        EXPECT_EQ(t5.Row(r), ReportRow{}) << r;

    const ReportTable gap = Loaded(ReadBytes(Fixture("gap.okz")));
    EXPECT_EQ(gap.FilledRowCount(), 3);
    EXPECT_EQ(gap.Row(3), ReportRow{});
    EXPECT_EQ(gap.Cell(0, 4), "К-9");
}

TEST(ReportFileReader, DamagedLineFlaggedAndCompleteLinesExact)
{
    const ReportFileContent content = ParseReportFile(ReadBytes(Fixture("damaged.okz")));
    EXPECT_TRUE(content.Damaged);
    ASSERT_EQ(content.Rows.size(), 3u);
    EXPECT_EQ(content.Rows[0], kThree[0]);
    EXPECT_EQ(content.Rows[1], Row({"Д-1", "1.00", "2.00", "3.00", "4.00"}));
    EXPECT_EQ(content.Rows[2], kThree[2]);
}

struct ParseCase {
    const char* tag;
    std::string bytes;
    bool damaged;
    std::vector<ReportRow> rows;
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, LinesAndCells)
{
    const ParseCase& c = GetParam();
    const ReportFileContent content = ParseReportFile(c.bytes);
    EXPECT_EQ(content.Damaged, c.damaged);
    EXPECT_EQ(content.Rows, c.rows);
}

const std::string kLine = "|a|b|c|d|e|f|g|h|i|j|k|l|";
const ReportRow kAtoL = Row({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"});

INSTANTIATE_TEST_SUITE_P(
    Bytes, ParseTest,
    ::testing::Values(
        ParseCase{"empty_file", "", false, {}},
        ParseCase{"one_line_end", "\r\n", false, {ReportRow{}}},
        ParseCase{"last_line_without_end", kLine, false, {kAtoL}},
        ParseCase{"lone_lf_and_lone_cr", kLine + "\n" + kLine + "\r" + kLine + "\r\n", false, {kAtoL, kAtoL, kAtoL}},
        ParseCase{"lf_cr_is_two_ends", kLine + "\n\r" + kLine, false, {kAtoL, ReportRow{}, kAtoL}},
        ParseCase{"text_without_bars", "just text\r\n", false, {ReportRow{}}},
        ParseCase{"one_bar_after_text", "a|b\r\n", true, {ReportRow{}}},
        ParseCase{"missing_right_bound", "|a|b", true, {Row({"a"})}},
        ParseCase{"adjacent_bars", "|||||||||||||", false, {ReportRow{}}},
        ParseCase{"cp1251_bytes", "|\xCA-1\xA0\x98|\x88|||||||||||\r\n", false, {Row({"К-1\u00A0\u0098", "€"})}},
        ParseCase{"nul_bytes", std::string("|a\0b|", 5) + "\r\n", true, {Row({std::string("a\0b", 3)})}},
        ParseCase{"entries_28_not_damaged", kLine + std::string(14, '|'), false, {kAtoL}},
        ParseCase{"bar_in_name_shifts_columns", "|a|x|b|c|d|e|f|g|h|i|j|k|l|", true,
                  {Row({"a", "x", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"})}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.tag); });

TEST(ReportFileReader, NoFixedLimitsOnLinesOrSeparators)
{
    std::string bytes;
    for (int i = 0; i < 1500; ++i)
        bytes += "|" + std::to_string(i) + "|1|2|3|4|5|6|7|8|9|10|11|\r\n";
    bytes += std::string(5000, '|') + "\r\n";
    const ReportTable t = Loaded(bytes);
    EXPECT_EQ(t.RowCount(), 1501);
    EXPECT_EQ(t.Cell(0, 1499), "1499");
    EXPECT_EQ(t.Row(1500), ReportRow{});
}

TEST(ReportFileReader, LoadKeepsSelectionAndCurrentRowFollowsShorterTable)
{
    ReportModel model;
    model.SetRowCount(20);
    model.SelectCell(0, 18);
    model.MouseUp(-1, -1);
    ApplyReportFile(model, ParseReportFile(ReadBytes(Fixture("twenty.okz"))));
    EXPECT_EQ(model.SelectedRow, -1);
    EXPECT_EQ(model.SelectedCol, -1);
    EXPECT_EQ(model.CurrentRow(), 18);
    ApplyReportFile(model, ParseReportFile(ReadBytes(Fixture("five.okz"))));
    EXPECT_EQ(model.CurrentRow(), 13);
    EXPECT_EQ(model.SelectedRow, 13);
    EXPECT_EQ(model.SelectedCol, -1);
}

// ---------------------------------------------------------------- files and flows

TEST(ReportFileFlow, SaveThenLoadGivesSameTable)
{
    TempFolder dir;
    const std::string name = dir / "отчет.okz";
    ReportTable t = TableOf(kThree);
    t.SetRow(5, Row({"Т-6", "1\u00A0234,57", "", "x"}));
    SaveReportFile(t, name);
    ReportModel model;
    ScriptedDialog open({name});
    RecordingMessages messages;
    LoadReportFileInto(model, open, messages);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(model.Table(), t);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"отчет.okz"});
}

TEST(ReportFileFlow, OverwriteQuestionCancelAsksAgainOkReplaces)
{
    TempFolder dir;
    const std::string name = dir / "a.okz";
    WriteBytes(name, "old");
    RecordingMessages messages;
    messages.answers = {false};
    ScriptedDialog save({name, std::nullopt});
    WriteReportFile(TableOf(kThree), save, messages);
    EXPECT_EQ(save.shown, 2);
    EXPECT_EQ(ReadBytes(name), "old");
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].kind, RecordingMessages::Kind::Question);
    EXPECT_EQ(messages.entries[0].text, kOverwrite);

    messages.Clear();
    messages.answers = {false, true};
    ScriptedDialog again({name, name});
    WriteReportFile(TableOf(kThree), again, messages);
    EXPECT_EQ(again.shown, 2);
    EXPECT_EQ(messages.entries.size(), 2u);
    EXPECT_EQ(ReadBytes(name), ReadBytes(Fixture("three.okz")));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a.okz"});
}

TEST(ReportFileFlow, NewFileAsksNothingAndCancelWritesNothing)
{
    TempFolder dir;
    RecordingMessages messages;
    ScriptedDialog cancel({std::nullopt});
    WriteReportFile(TableOf(kThree), cancel, messages);
    EXPECT_TRUE(dir.Entries().empty());
    ScriptedDialog save({dir / "new.okz"});
    WriteReportFile(ReportTable{}, save, messages);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(ReadBytes(dir / "new.okz"), "");
}

TEST(ReportFileFlow, DamagedQuestionCancelReturnsToDialogOkLoads)
{
    const ReportTable before = TableOf(kThree);
    ReportModel model;
    model.EditTable() = before;
    RecordingMessages messages;
    messages.answers = {false};
    ScriptedDialog open({Fixture("damaged.okz"), std::nullopt});
    LoadReportFileInto(model, open, messages);
    EXPECT_EQ(open.shown, 2);
    EXPECT_EQ(model.Table(), before);
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].text, kDamaged);

    // Refused, then another file chosen: that one loads from its first line.
    messages.Clear();
    messages.answers = {false};
    ScriptedDialog other({Fixture("damaged.okz"), Fixture("five.okz")});
    LoadReportFileInto(model, other, messages);
    EXPECT_EQ(model.Table().Cell(0, 0), "Т-1");
    EXPECT_EQ(model.Table().FilledRowCount(), 5);

    messages.Clear();
    messages.answers = {true};
    ScriptedDialog ok({Fixture("damaged.okz")});
    LoadReportFileInto(model, ok, messages);
    EXPECT_EQ(model.Table().Row(0), kThree[0]);
    EXPECT_EQ(model.Table().Row(2), kThree[2]);
    EXPECT_EQ(model.Table().Cell(4, 1), "4.00");
    EXPECT_EQ(model.Table().Cell(5, 1), "");
}

TEST(ReportFileFlow, EmptyFileEmptiesTableWithoutQuestion)
{
    TempFolder dir;
    WriteBytes(dir / "empty.okz", "");
    ReportModel model;
    model.EditTable() = TableOf(kThree, 20);
    RecordingMessages messages;
    ScriptedDialog open({dir / "empty.okz"});
    LoadReportFileInto(model, open, messages);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(model.Table(), ReportTable{});
}

struct ErrorCase {
    const char* tag;
    bool save;
    std::string path;  // relative to the test folder unless absolute
    std::string text;
};

class FileErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FileErrorTest, PlatformTextAndNothingChanged)
{
    const ErrorCase& c = GetParam();
    if (c.path == "/dev/full" && ::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    TempFolder dir;
    WriteBytes(dir / "file", "not a folder");
    fs::create_directory(dir / "folder.okz");
    const std::string path = c.path[0] == '/' ? c.path : dir / c.path;
    const auto before = dir.Entries();
    ReportModel model;
    model.EditTable() = TableOf(kThree);
    try {
        if (c.save)
            SaveReportFile(model.Table(), path);
        else
            ApplyReportFile(model, LoadReportFile(path));
        FAIL() << "no error";
    } catch (const InOutError& e) {
        EXPECT_EQ(std::string(e.what()), c.text);
    }
    EXPECT_EQ(dir.Entries(), before);
    EXPECT_EQ(model.Table(), TableOf(kThree));
    EXPECT_EQ(ReadBytes(dir / "file"), "not a folder");
}

INSTANTIATE_TEST_SUITE_P(
    Errors, FileErrorTest,
    ::testing::Values(ErrorCase{"load_missing", false, "missing.okz", "File not found"},
                      ErrorCase{"load_folder", false, "folder.okz", "I/O error 21"},
                      ErrorCase{"save_folder_is_a_file", true, "file/a.okz", "I/O error 20"},
                      ErrorCase{"save_missing_folder", true, "nowhere/a.okz", "File not found"},
                      ErrorCase{"save_onto_folder", true, "folder.okz", "I/O error 21"},
                      ErrorCase{"save_disk_full", true, "/dev/full", "Disk full"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.tag); });

// A save that fails half-way (the process may not write files beyond 64 bytes) leaves the
// old file as it was and no temporary file behind. Run in a child process so that the limit
// stays there.
// Runs a save in a child process (so that limits and a changed user stay there) and returns
// "saved" or the error's text; "no user" when the child cannot become the given user.
std::string SaveInChild(const std::string& name, const TemporaryFileOpener& openTemporary, std::optional<uid_t> user,
                        std::optional<rlim_t> sizeLimit = std::nullopt)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string result = "saved";
        // The user must also reach the folder (a private TMPDIR would stop it).
        if (user && (::setgid(*user) != 0 || ::setuid(*user) != 0 ||
                     ::access(fs::path(name).parent_path().c_str(), X_OK) != 0))
            result = "no user";
        if (sizeLimit) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{*sizeLimit, *sizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (result == "saved") {
            try {
                SaveReportFile(TableOf(kThree), name, openTemporary);
            } catch (const InOutError& e) {
                result = e.what();
            }
        }
        (void)!::write(pipeFds[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string result;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

TEST(ReportFileSave, FailedWriteKeepsOldFileAndLeavesNoTemporary)
{
    TempFolder dir;
    const std::string name = dir / "report.okz";
    const std::string old = ReadBytes(Fixture("five.okz"));
    WriteBytes(name, old);
    EXPECT_EQ(SaveInChild(name, {}, std::nullopt, 64), "I/O error 27");  // EFBIG
    EXPECT_EQ(ReadBytes(name), old);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"report.okz"});
}

TEST(ReportFileSave, ReplacedFileKeepsItsPermissions)
{
    TempFolder dir;
    const std::string name = dir / "report.okz";
    WriteBytes(name, "old");
    fs::permissions(name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    SaveReportFile(TableOf(kThree), name);
    EXPECT_EQ(fs::status(name).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(ReadBytes(name), ReadBytes(Fixture("three.okz")));
}

struct LongNameCase {
    const char* tag;
    std::string name;
    bool existing;
    std::string error;  // empty: the save succeeds
};

void PrintTo(const LongNameCase& c, std::ostream* os) { *os << c.tag; }

class LongNameTest : public ::testing::TestWithParam<LongNameCase> {};

// Any name that the file system takes (255 bytes on ext4 and tmpfs) saves, whatever the
// length of the temporary file's own name would be beside it.
TEST_P(LongNameTest, SavesUnderAnyNameTheFileSystemTakes)
{
    const LongNameCase& c = GetParam();
    TempFolder dir;
    const std::string name = dir / c.name;
    if (c.existing)
        WriteBytes(name, "old");
    try {
        SaveReportFile(TableOf(kThree), name);
        EXPECT_EQ(c.error, "") << "saved";
        EXPECT_EQ(ReadBytes(name), ReadBytes(Fixture("three.okz")));
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{c.name});
    } catch (const InOutError& e) {
        EXPECT_EQ(e.what(), c.error);
        EXPECT_TRUE(dir.Entries().empty());
    }
}

std::string Repeat(const std::string& part, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Names, LongNameTest,
    ::testing::Values(
        LongNameCase{"latin_255_bytes", std::string(251, 'r') + ".okz", false, ""},
        LongNameCase{"latin_254_bytes_over_existing", std::string(250, 'r') + ".okz", true, ""},
        LongNameCase{"cyrillic_255_bytes", Repeat("о", 125) + "a.okz", false, ""},
        LongNameCase{"cyrillic_255_bytes_over_existing", Repeat("т", 125) + "a.okz", true, ""},
        // Beyond what the file system takes the save says why.
        LongNameCase{"latin_256_bytes", std::string(252, 'r') + ".okz", false, "I/O error 36"}),
    [](const ::testing::TestParamInfo<LongNameCase>& info) { return std::string(info.param.tag); });

struct RefusedCase {
    const char* tag;
    int error;     // what creating the temporary file fails with
    bool existing; // whether the target exists (mode 0640) before the save
    std::string text;  // empty: saved in place
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.tag; }

class RefusedTemporaryTest : public ::testing::TestWithParam<RefusedCase> {};

// A folder that takes no new file: an existing writable report is written in place and keeps
// its permissions; anything else is still the error box.
TEST_P(RefusedTemporaryTest, ExistingFileWrittenInPlaceOtherwiseTheError)
{
    const RefusedCase& c = GetParam();
    TempFolder dir;
    const std::string name = dir / "report.okz";
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    struct stat before {};
    if (c.existing) {
        WriteBytes(name, "old");
        fs::permissions(name, mode);
        ::stat(name.c_str(), &before);
    }
    std::vector<std::string> tried;
    const TemporaryFileOpener refuse = [&](const std::string& path) {
        tried.push_back(path);
        errno = c.error;
        return -1;
    };
    std::string result = "saved";
    try {
        SaveReportFile(TableOf(kThree), name, refuse);
    } catch (const InOutError& e) {
        result = e.what();
    }
    ASSERT_EQ(tried.size(), 1u);
    EXPECT_EQ(tried[0].rfind(dir / ".zomir-", 0), 0u) << tried[0];
    EXPECT_EQ(tried[0].size(), (dir / ".zomir-").size() + 6) << tried[0];
    if (c.text.empty()) {
        EXPECT_EQ(result, "saved");
        EXPECT_EQ(ReadBytes(name), ReadBytes(Fixture("three.okz")));
        struct stat after {};
        ASSERT_EQ(::stat(name.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "written in place, not replaced";
        EXPECT_EQ(fs::status(name).permissions(), mode);
    } else {
        EXPECT_EQ(result, c.text);
        EXPECT_EQ(dir.Entries(), c.existing ? std::vector<std::string>{"report.okz"} : std::vector<std::string>{});
        if (c.existing) {
            EXPECT_EQ(ReadBytes(name), "old");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folder, RefusedTemporaryTest,
    ::testing::Values(RefusedCase{"access_denied_existing", EACCES, true, ""},
                      RefusedCase{"not_permitted_existing", EPERM, true, ""},
                      RefusedCase{"access_denied_new_file", EACCES, false, "File access denied"},
                      RefusedCase{"read_only_file_system", EROFS, true, "File access denied"},
                      RefusedCase{"disk_full", ENOSPC, true, "Disk full"},
                      RefusedCase{"name_too_long", ENAMETOOLONG, true, "I/O error 36"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.tag); });

// What writing in place gives up: a write that fails half-way (here the process may not write
// files beyond 64 bytes) leaves the old report cut short, and the error box says so.
TEST(ReportFileSave, InPlaceWriteThatFailsIsStillTheError)
{
    TempFolder dir;
    const std::string name = dir / "report.okz";
    const std::string old = ReadBytes(Fixture("five.okz"));
    WriteBytes(name, old);
    const TemporaryFileOpener refuse = [](const std::string&) {
        errno = EACCES;
        return -1;
    };
    EXPECT_EQ(SaveInChild(name, refuse, std::nullopt, 64), "I/O error 27");  // EFBIG
    EXPECT_EQ(ReadBytes(name), ReadBytes(Fixture("three.okz")).substr(0, 64));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"report.okz"});
}

struct ReadOnlyFolderCase {
    const char* tag;
    bool fileWritable;
    std::string result;
};

void PrintTo(const ReadOnlyFolderCase& c, std::ostream* os) { *os << c.tag; }

class ReadOnlyFolderTest : public ::testing::TestWithParam<ReadOnlyFolderCase> {};

// A real folder without write permission. Permission bits do not stop root, so as root the
// save runs in a child that has become the unprivileged user 65534, owning the file but not
// the folder; otherwise the folder's mode is 0555.
TEST_P(ReadOnlyFolderTest, PermissionBitsDecide)
{
    const ReadOnlyFolderCase& c = GetParam();
    TempFolder dir;
    const std::string name = dir / "report.okz";
    const std::string folder = fs::path(name).parent_path().string();
    WriteBytes(name, "old");
    const auto fileMode = c.fileWritable ? fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                                         : fs::perms::owner_read | fs::perms::group_read;
    fs::permissions(name, fileMode);
    const bool root = ::geteuid() == 0;
    std::optional<uid_t> user;
    if (root) {
        user = 65534;
        ASSERT_EQ(::chown(name.c_str(), *user, *user), 0);
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    } else {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
    const std::string result = SaveInChild(name, {}, user);
    fs::permissions(folder, fs::perms::owner_all);
    if (result == "no user")
        GTEST_SKIP() << "as root, permission bits are tested as user 65534, who cannot be used here";
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(ReadBytes(name), c.result == "saved" ? ReadBytes(Fixture("three.okz")) : "old");
    EXPECT_EQ(fs::status(name).permissions(), fileMode);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"report.okz"});
}

INSTANTIATE_TEST_SUITE_P(Folder, ReadOnlyFolderTest,
                         ::testing::Values(ReadOnlyFolderCase{"writable_file", true, "saved"},
                                           ReadOnlyFolderCase{"read_only_file", false, "File access denied"}),
                         [](const ::testing::TestParamInfo<ReadOnlyFolderCase>& info) {
                             return std::string(info.param.tag);
                         });

} // namespace
} // namespace zomir
