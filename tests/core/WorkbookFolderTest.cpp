// SPDX-License-Identifier: MIT
// The per-user folder of exported workbooks on every system: it lies in the per-user cache
// folder, a name taken by a file says why it cannot be made, an export leaves its workbook
// there, and each export clears away the workbooks handed over more than a day ago and
// nothing else. The modes, XDG and HOME, and links are in WorkbookFolderPosixTest.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ScopedCacheHome.h"
#include "common/RecordingMessages.h"
#include "export/ExcelServer.h"
#include "export/SpreadsheetExport.h"
#include "export/WorkbookFolder.h"
#include "support/TestPlatform.h"

namespace {

using namespace zomir;
using test::PathOf;
using test::Utf8Of;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Two names of one folder, whatever separators they are written with.
bool SameFolder(const std::string& a, const fs::path& b) { return fs::equivalent(PathOf(a), b); }

TEST(WorkbookCacheTest, UnderTheCacheFolderOrWhyNot)
{
    ScopedCacheHome scratch;
    const std::string folder = WorkbookCacheFolder();
    EXPECT_TRUE(SameFolder(folder, scratch.Workbooks())) << folder;
    EXPECT_EQ(WorkbookCacheFolder(), folder) << "a second call finds the same folder";

    std::ofstream(scratch.Root() / "file") << "not a folder";
    ScopedEnv cache(test::kCacheFolderVariable, Utf8Of(scratch.Root() / "file"));
    try {
        WorkbookCacheFolder();
        ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
        const std::string start = "Cannot create the workbook folder " + Utf8Of(scratch.Root() / "file") + ": ";
        const std::string text = e.what();
        EXPECT_EQ(text.rfind(start, 0), 0u) << text;
        EXPECT_GT(text.size(), start.size()) << "the system's reason follows";
    }
}

void Age(const fs::path& path, std::chrono::hours age)
{
    ASSERT_TRUE(test::SetModificationTime(path, std::chrono::system_clock::now() - age)) << path;
}

// One subfolder of the workbook folder: its own age and the files in it with theirs.
struct Entry {
    std::string name;
    std::chrono::hours age;
    std::vector<std::pair<std::string, std::chrono::hours>> inside;
    bool kept;
};

const std::vector<Entry> kLayout = {
    {"old", 48h, {{"Книга1.xlsx", 48h}}, false},
    {"old_with_folders", 30h, {{"csv/", 30h}, {"csv/Книга1.csv", 30h}, {"Книга1.xlsx", 30h}}, false},
    {"just_under_a_day", 23h, {{"Книга1.xlsx", 23h}}, true},
    {"fresh", 1h, {{"Книга1.xlsx", 1h}}, true},
    {"old_with_fresh_workbook", 48h, {{"Книга1.xlsx", 2h}}, true},
    {"old_still_open", 48h, {{"Книга1.xlsx", 48h}, {".~lock.Книга1.xlsx#", 48h}}, true},
};

class StubOpener : public DocumentOpener {
public:
    void Open(const std::string& path) override { paths.push_back(path); }
    std::vector<std::string> paths;
};

TEST(WorkbookPruneTest, ExportRemovesOnlyWorkbooksOlderThanADay)
{
    ExcelApp = Variant();
    ScopedCacheHome cache;
    const fs::path workbooks = cache.Workbooks();
    fs::create_directories(workbooks);
    for (const Entry& e : kLayout) {
        const fs::path folder = workbooks / e.name;
        fs::create_directory(folder);
        for (const auto& [name, age] : e.inside) {
            if (name.back() == '/')
                fs::create_directory(folder / PathOf(name));
            else
                std::ofstream(folder / PathOf(name)) << "workbook";
        }
        // Innermost first: making an entry changes its folder's time.
        for (auto it = e.inside.rbegin(); it != e.inside.rend(); ++it)
            Age(folder / PathOf(it->first), it->second);
        Age(folder, e.age);
    }
    std::ofstream(workbooks / "notes.txt") << "the user's";
    Age(workbooks / "notes.txt", 72h);

    auto opener = std::make_shared<StubOpener>();
    ScopedServerRegistration registration{SystemAutomationRegistry(), kExcelProgId,
                                          MakeExcelServerClass({opener, [] { return true; }})};
    RecordingMessages messages;
    ExportReportToExcel(ReportTable{}, messages);
    ASSERT_EQ(opener->paths.size(), 1u);
    const fs::path handed = PathOf(opener->paths[0]);
    EXPECT_EQ(Utf8Of(handed.filename()), "Книга1.xlsx");
    EXPECT_TRUE(fs::is_regular_file(handed));
    EXPECT_TRUE(fs::equivalent(handed.parent_path().parent_path(), workbooks));
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(handed.parent_path()), {}).size(), 1u)
        << "the workbook alone";
    for (const Entry& e : kLayout)
        EXPECT_EQ(fs::exists(workbooks / e.name), e.kept) << e.name;
    EXPECT_TRUE(fs::is_regular_file(workbooks / "notes.txt"));

    // Aged by two days, that workbook goes at the next export, which keeps its own.
    Age(handed, 48h);
    Age(handed.parent_path(), 48h);
    ExportReportToExcel(ReportTable{}, messages);
    ASSERT_EQ(opener->paths.size(), 2u);
    EXPECT_TRUE(fs::is_regular_file(PathOf(opener->paths[1])));
    EXPECT_FALSE(fs::exists(handed));
    EXPECT_TRUE(messages.entries.empty());
    ExcelApp = Variant();
}

} // namespace
