// SPDX-License-Identifier: MIT
// The system seam on Windows: Windows error codes and their texts and kinds, a save that the
// system refuses (a read-only file, a file another program holds) leaving the old file as it
// was, attributes kept by a replace, the in-place write where the folder refuses a new file,
// the local application data folder, and the desktop's file associations.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScopedCacheHome.h"
#include "common/PlatformError.h"
#include "support/TestPlatform.h"
#include "system/System.h"

namespace {

using namespace zomir;
using test::PathOf;
using test::Utf8Of;
namespace fs = std::filesystem;

// The system's own creation of the temporary file.
const sys::TemporaryFileOpener kSystemOpener;

struct InOutCase {
    const char* tag;
    int code;
    std::string text;
};

void PrintTo(const InOutCase& c, std::ostream* os) { *os << c.tag; }

class WindowsErrorTest : public ::testing::TestWithParam<InOutCase> {};

// Every code of a kind gives the kind's text; any other code its number. The system's text of
// each reads like the POSIX ones: no full stop, no line end.
TEST_P(WindowsErrorTest, KindChoosesTheTextAndTheSystemDescribesIt)
{
    const InOutCase& c = GetParam();
    std::string text;
    try {
        ThrowInOutError(c.code);
    } catch (const InOutError& e) {
        text = e.what();
    }
    EXPECT_EQ(text, c.text);
    const std::string description = sys::ErrorText(c.code);
    ASSERT_FALSE(description.empty());
    EXPECT_NE(description.rfind("error ", 0), 0u) << description;
    EXPECT_EQ(description.find_first_of("\r\n"), std::string::npos) << description;
    EXPECT_NE(description.back(), '.') << description;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, WindowsErrorTest,
    ::testing::Values(InOutCase{"file_not_found", ERROR_FILE_NOT_FOUND, "File not found"},
                      InOutCase{"path_not_found", ERROR_PATH_NOT_FOUND, "File not found"},
                      InOutCase{"invalid_drive", ERROR_INVALID_DRIVE, "File not found"},
                      InOutCase{"bad_netpath", ERROR_BAD_NETPATH, "File not found"},
                      InOutCase{"access_denied", ERROR_ACCESS_DENIED, "File access denied"},
                      InOutCase{"write_protect", ERROR_WRITE_PROTECT, "File access denied"},
                      InOutCase{"sharing_violation", ERROR_SHARING_VIOLATION, "File access denied"},
                      InOutCase{"lock_violation", ERROR_LOCK_VIOLATION, "File access denied"},
                      InOutCase{"disk_full", ERROR_DISK_FULL, "Disk full"},
                      InOutCase{"handle_disk_full", ERROR_HANDLE_DISK_FULL, "Disk full"},
                      InOutCase{"already_exists", ERROR_ALREADY_EXISTS, "I/O error 183"},
                      InOutCase{"invalid_name", ERROR_INVALID_NAME, "I/O error 123"}),
    [](const auto& info) { return std::string(info.param.tag); });

class ScratchFolder {
public:
    ScratchFolder() : path_(test::MakeScratchFolder("zomir-windows-")) {}
    ~ScratchFolder()
    {
        // Read-only files would stay behind.
        for (const auto& entry : fs::recursive_directory_iterator(path_))
            ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(path_);
    }
    std::string operator/(const std::string& name) const { return Utf8Of(path_ / PathOf(name)); }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_))
            names.push_back(Utf8Of(entry.path().filename()));
        return names;
    }

private:
    fs::path path_;
};

std::string ReadBytes(const std::string& name)
{
    std::string bytes;
    EXPECT_EQ(sys::ReadWholeFile(name, bytes), 0);
    return bytes;
}

// The target as it was when the system refuses the save; nothing else is left in the folder.
struct RefusalCase {
    const char* tag;
    DWORD attributes;  // of the target
    DWORD sharing;     // of a handle held on it while saving; ~0: none held
    int expected;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.tag; }

class RefusedSaveTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedSaveTest, OldFileStaysAndNoTemporaryIsLeft)
{
    const RefusalCase& c = GetParam();
    ScratchFolder dir;
    const std::string name = dir / "Отчет ТП-1.okz";
    ASSERT_EQ(sys::SaveWholeFile(name, "old", kSystemOpener), 0);
    ASSERT_TRUE(::SetFileAttributesW(PathOf(name).c_str(), c.attributes));
    HANDLE held = INVALID_HANDLE_VALUE;
    if (c.sharing != ~DWORD{0}) {
        held = ::CreateFileW(PathOf(name).c_str(), GENERIC_READ, c.sharing, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
    }
    const sys::ErrorCode error = sys::SaveWholeFile(name, "new", kSystemOpener);
    if (held != INVALID_HANDLE_VALUE)
        ::CloseHandle(held);
    EXPECT_EQ(error, c.expected);
    EXPECT_EQ(sys::KindOfError(error), sys::ErrorKind::AccessDenied);
    EXPECT_EQ(ReadBytes(name), "old");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Отчет ТП-1.okz"});
}

INSTANTIATE_TEST_SUITE_P(
    Saves, RefusedSaveTest,
    ::testing::Values(RefusalCase{"read_only", FILE_ATTRIBUTE_READONLY, ~DWORD{0}, ERROR_ACCESS_DENIED},
                      RefusalCase{"held_without_sharing", FILE_ATTRIBUTE_NORMAL, 0, ERROR_SHARING_VIOLATION},
                      RefusalCase{"held_for_reading_only", FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ,
                                  ERROR_SHARING_VIOLATION}),
    [](const auto& info) { return std::string(info.param.tag); });

// A replaced file keeps its attributes (ReplaceFileW), and a file held open by a reader that
// shares everything is replaced as well.
TEST(WindowsSaveTest, ReplacedFileKeepsItsAttributes)
{
    ScratchFolder dir;
    const std::string name = dir / "hidden.okz";
    ASSERT_EQ(sys::SaveWholeFile(name, "old", kSystemOpener), 0);
    ASSERT_TRUE(::SetFileAttributesW(PathOf(name).c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_EQ(sys::SaveWholeFile(name, "new", kSystemOpener), 0);
    EXPECT_EQ(ReadBytes(name), "new");
    EXPECT_NE(::GetFileAttributesW(PathOf(name).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"hidden.okz"});
}

// A folder that refuses a new file (the opener fails as the C library says EACCES): an
// existing target is written in place, a new one is refused; other failures are the error.
TEST(WindowsSaveTest, FolderRefusingNewFilesWritesInPlace)
{
    ScratchFolder dir;
    const std::string name = dir / "Отчет.okz";
    ASSERT_EQ(sys::SaveWholeFile(name, "old", kSystemOpener), 0);
    std::vector<std::string> tried;
    auto refuse = [&tried](int error) {
        return [&tried, error](const std::string& path) {
            tried.push_back(path);
            errno = error;
            return -1;
        };
    };
    EXPECT_EQ(sys::SaveWholeFile(name, "in place", refuse(EACCES)), 0);
    EXPECT_EQ(ReadBytes(name), "in place");
    ASSERT_EQ(tried.size(), 1u);
    EXPECT_EQ(Utf8Of(PathOf(tried[0]).parent_path()), Utf8Of(PathOf(name).parent_path()));
    EXPECT_EQ(Utf8Of(PathOf(tried[0]).filename()).rfind(".zomir-", 0), 0u) << tried[0];
    EXPECT_EQ(Utf8Of(PathOf(tried[0]).filename()).size(), 13u) << tried[0];

    EXPECT_EQ(sys::SaveWholeFile(dir / "new.okz", "x", refuse(EACCES)), ERROR_ACCESS_DENIED);
    EXPECT_EQ(sys::SaveWholeFile(name, "full", refuse(ENOSPC)), ERROR_DISK_FULL);
    EXPECT_EQ(ReadBytes(name), "in place");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Отчет.okz"});
}

TEST(WindowsSaveTest, FolderAndDeviceNames)
{
    ScratchFolder dir;
    fs::create_directory(PathOf(dir / "folder.okz"));
    EXPECT_EQ(sys::SaveWholeFile(dir / "folder.okz", "x", kSystemOpener), ERROR_ACCESS_DENIED);
    std::string bytes;
    EXPECT_EQ(sys::ReadWholeFile(dir / "folder.okz", bytes), ERROR_ACCESS_DENIED);
    EXPECT_EQ(sys::ReadWholeFile(dir / "missing.okz", bytes), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(sys::ReadWholeFile(dir / "missing/a.okz", bytes), ERROR_PATH_NOT_FOUND);
    // Written as it is, nothing made beside it.
    EXPECT_EQ(sys::SaveWholeFile("NUL", "x", kSystemOpener), 0);
}

// %LOCALAPPDATA% when it is an absolute path, without a trailing separator; else the system's
// own folder for local application data.
TEST(WindowsFoldersTest, CacheIsTheLocalApplicationData)
{
    {
        ScopedEnv local("LOCALAPPDATA", "C:\\Users\\Тест Пользователь\\AppData\\Local\\");
        EXPECT_EQ(sys::UserCacheFolder(), "C:\\Users\\Тест Пользователь\\AppData\\Local");
    }
    {
        ScopedEnv local("LOCALAPPDATA", "relative\\folder");
        const std::string known = sys::UserCacheFolder();
        EXPECT_FALSE(known.empty());
        EXPECT_NE(known, "relative\\folder");
        EXPECT_TRUE(PathOf(known).is_absolute()) << known;
    }
}

TEST(WindowsProgramsTest, NoSignalsAndTheDesktopsAssociations)
{
    EXPECT_EQ(sys::SignalText(9), "");
    // Found in the test's own folder, ".exe" added.
    EXPECT_TRUE(sys::ProgramOnPath("core_echo"));
    EXPECT_FALSE(sys::DesktopOpensType(".zomir-no-such-type", "application/x-zomir-none"));
    ScratchFolder dir;
    sys::DocumentLauncher launcher(std::chrono::milliseconds(0));
    EXPECT_FALSE(launcher.Open(dir / "Книга1.zomir-no-such-type").empty());
}

} // namespace
