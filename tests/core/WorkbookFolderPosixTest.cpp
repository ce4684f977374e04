// SPDX-License-Identifier: MIT
// The per-user folder of exported workbooks on POSIX: where it lies (XDG_CACHE_HOME, HOME),
// the modes of its folders, and that each export clears away what was handed over more than
// a day ago and nothing else, links never followed.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "ScopedCacheHome.h"
#include "common/RecordingMessages.h"
#include "export/ExcelServer.h"
#include "export/SpreadsheetExport.h"
#include "export/WorkbookFolder.h"

namespace {

using namespace zomir;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

unsigned Mode(const fs::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

struct LocationCase {
    std::string tag;
    std::optional<std::string> xdg;  // relative to the test folder when it does not begin with "/"
    bool xdgAbsolute;
    std::string expected;  // relative to the test folder
};

void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.tag; }

class CacheLocationTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(CacheLocationTest, FollowsXdgCacheHomeElseHome)
{
    const LocationCase& c = GetParam();
    ScopedCacheHome scratch;
    const fs::path root = scratch.Root();
    std::optional<std::string> xdg = c.xdg;
    if (xdg && c.xdgAbsolute)
        xdg = (root / *xdg).string();
    ScopedEnv home("HOME", (root / "home").string());
    ScopedEnv cache("XDG_CACHE_HOME", xdg);
    const std::string folder = WorkbookCacheFolder();
    EXPECT_EQ(folder, (root / c.expected).string());
    EXPECT_TRUE(fs::is_directory(folder));
    // Every folder made for it is the user's alone.
    for (fs::path p = folder; p != root && p != root / "home"; p = p.parent_path())
        EXPECT_EQ(Mode(p), 0700u) << p;
    EXPECT_EQ(WorkbookCacheFolder(), folder) << "a second call finds the same folder";
}

INSTANTIATE_TEST_SUITE_P(
    Cache, CacheLocationTest,
    ::testing::Values(LocationCase{"XdgCacheHome", "xdg", true, "xdg/zomir/workbooks"},
                      LocationCase{"TrailingSlash", "xdg/", true, "xdg/zomir/workbooks"},
                      LocationCase{"Unset", std::nullopt, false, "home/.cache/zomir/workbooks"},
                      LocationCase{"Empty", "", false, "home/.cache/zomir/workbooks"},
                      LocationCase{"RelativeIgnored", "xdg", false, "home/.cache/zomir/workbooks"}),
    [](const auto& info) { return info.param.tag; });

TEST(WorkbookCacheTest, FolderThatCannotBeMadeSaysWhy)
{
    ScopedCacheHome scratch;
    std::ofstream(scratch.Root() / "file") << "not a folder";
    ScopedEnv cache("XDG_CACHE_HOME", (scratch.Root() / "file").string());
    try {
        WorkbookCacheFolder();
        ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create the workbook folder " + (scratch.Root() / "file").string() + ": Not a directory");
    }
}

// Sets the modification time of a file, folder or link (not of what a link names).
void Age(const fs::path& path, std::chrono::hours age)
{
    const auto when = std::chrono::system_clock::now() - age;
    const auto since = when.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    const timespec t{static_cast<time_t>(seconds.count()),
                     static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count())};
    const timespec times[2] = {t, t};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// One entry of the workbook folder as a test lays it out: its own age and the entries in it
// with theirs (a name ending in "/" is a folder, "->" makes a link to the outside folder).
struct Entry {
    std::string name;
    std::chrono::hours age;
    std::vector<std::pair<std::string, std::chrono::hours>> inside;
    bool kept;
};

const std::vector<Entry> kLayout = {
    {"old", 48h, {{"Книга1.xlsx", 48h}}, false},
    {"old_with_folders", 30h, {{"csv/", 30h}, {"csv/Книга1.csv", 30h}, {"Книга1.xlsx", 30h}}, false},
    {"old_with_link_out", 48h, {{"Книга1.xlsx", 48h}, {"link->", 48h}}, false},
    {"just_under_a_day", 23h, {{"Книга1.xlsx", 23h}}, true},
    {"fresh", 1h, {{"Книга1.xlsx", 1h}}, true},
    {"old_with_fresh_workbook", 48h, {{"Книга1.xlsx", 2h}}, true},
    {"old_still_open", 48h, {{"Книга1.xlsx", 48h}, {".~lock.Книга1.xlsx#", 48h}}, true},
};

class WorkbookPruneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ExcelApp = Variant();
        fs::create_directories(outside / "sub");
        std::ofstream(outside / "precious.xlsx") << "not the program's";
        std::ofstream(outside / "sub" / "precious.xlsx") << "not the program's";
        Age(outside / "precious.xlsx", 72h);
        Age(outside, 72h);
        fs::create_directories(workbooks);
        for (const Entry& e : kLayout) {
            const fs::path folder = workbooks / e.name;
            fs::create_directory(folder);
            for (const auto& [name, age] : e.inside) {
                if (name.back() == '/')
                    fs::create_directory(folder / name);
                else if (name.ends_with("->"))
                    fs::create_directory_symlink(outside, folder / name.substr(0, name.size() - 2));
                else
                    std::ofstream(folder / name) << "workbook";
            }
            // Innermost first: making an entry changes its folder's time.
            for (auto it = e.inside.rbegin(); it != e.inside.rend(); ++it) {
                const std::string& name = it->first;
                Age(folder / (name.ends_with("->") ? name.substr(0, name.size() - 2) : name), it->second);
            }
            Age(folder, e.age);
        }
        // Not subfolders of the program's: a link to an old folder outside, and a plain file.
        fs::create_directory_symlink(outside, workbooks / "link_to_outside");
        Age(workbooks / "link_to_outside", 72h);
        std::ofstream(workbooks / "notes.txt") << "the user's";
        Age(workbooks / "notes.txt", 72h);
    }
    void TearDown() override { ExcelApp = Variant(); }

    void ExpectOutsideIntact() const
    {
        EXPECT_TRUE(fs::is_regular_file(outside / "precious.xlsx"));
        EXPECT_TRUE(fs::is_regular_file(outside / "sub" / "precious.xlsx"));
        EXPECT_TRUE(fs::is_symlink(workbooks / "link_to_outside"));
        EXPECT_TRUE(fs::is_regular_file(workbooks / "notes.txt"));
    }

    ScopedCacheHome cache;
    const fs::path workbooks = cache.Workbooks();
    const fs::path outside = cache.Root() / "outside";
};

class StubOpener : public DocumentOpener {
public:
    void Open(const std::string& path) override { paths.push_back(path); }
    std::vector<std::string> paths;
};

TEST_F(WorkbookPruneTest, ExportRemovesOnlyWorkbooksOlderThanADay)
{
    auto opener = std::make_shared<StubOpener>();
    ScopedServerRegistration registration{SystemAutomationRegistry(), kExcelProgId,
                                          MakeExcelServerClass({opener, [] { return true; }})};
    RecordingMessages messages;
    ExportReportToExcel(ReportTable{}, messages);
    ASSERT_EQ(opener->paths.size(), 1u);
    const fs::path handed = opener->paths[0];
    EXPECT_TRUE(fs::is_regular_file(handed));
    EXPECT_EQ(handed.parent_path().parent_path(), workbooks);
    EXPECT_EQ(Mode(handed.parent_path()), 0700u);
    for (const Entry& e : kLayout)
        EXPECT_EQ(fs::exists(fs::symlink_status(workbooks / e.name)), e.kept) << e.name;
    ExpectOutsideIntact();

    // Aged by two days, that workbook goes at the next export, which keeps its own.
    Age(handed, 48h);
    Age(handed.parent_path(), 48h);
    ExportReportToExcel(ReportTable{}, messages);
    ASSERT_EQ(opener->paths.size(), 2u);
    EXPECT_TRUE(fs::is_regular_file(opener->paths[1]));
    EXPECT_FALSE(fs::exists(handed));
    EXPECT_TRUE(messages.entries.empty());
}

// A folder still in use (the application attached to again after a failed export) stays,
// whatever its age.
TEST_F(WorkbookPruneTest, FolderInUseIsSpared)
{
    RemoveOldWorkbookFolders(workbooks.string(), std::chrono::system_clock::now() - kWorkbookKeepTime,
                             (workbooks / "old").string());
    EXPECT_TRUE(fs::exists(workbooks / "old" / "Книга1.xlsx"));
    EXPECT_FALSE(fs::exists(workbooks / "old_with_folders"));
    ExpectOutsideIntact();
}

} // namespace
