// SPDX-License-Identifier: MIT
// The okz file on POSIX: errno texts of failed loads and saves, and saves that fail (a size
// limit, another user, a folder that takes no new file) without harming the file they were
// to replace.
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
#include "ReportFileFixtures.h"

namespace fs = std::filesystem;

namespace zomir {
namespace {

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

class InPlaceFailureTest : public ::testing::TestWithParam<const char*> {};

// Writing in place keeps the old report whole when the write fails half-way (here the process
// may not write files beyond 64 bytes): a longer old report has its overwritten bytes put back,
// a shorter one never grows, since the new length is reserved before any byte is written.
// (Either way the save goes over the limit.)
TEST_P(InPlaceFailureTest, OldReportKeptByteForByte)
{
    TempFolder dir;
    const std::string name = dir / "report.okz";
    // Longer than the new report, so written over without a reservation; or shorter.
    const std::string five = ReadBytes(Fixture("five.okz"));
    const std::string old = std::string(GetParam()) == "longer" ? five + five : "|old|\r\n";
    WriteBytes(name, old);
    const TemporaryFileOpener refuse = [](const std::string&) {
        errno = EACCES;
        return -1;
    };
    EXPECT_EQ(SaveInChild(name, refuse, std::nullopt, 64), "I/O error 27");  // EFBIG
    EXPECT_EQ(ReadBytes(name), old);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"report.okz"});
}

INSTANTIATE_TEST_SUITE_P(OldReport, InPlaceFailureTest, ::testing::Values("longer", "shorter"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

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
