// SPDX-License-Identifier: MIT
// The system seam's promises that hold on every platform, where the file, export and report
// tests do not reach them: error texts and kinds, whole-file reads of any size, safe saves
// under names with Cyrillic letters and spaces, programs started without a shell and their
// output and ends, and missing shared libraries. The platforms' own codes and cases are in
// SystemPosixTest and SystemWindowsTest.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/PlatformError.h"
#include "support/RussianNumbers.h"
#include "support/TestPlatform.h"
#include "system/System.h"

namespace {

using namespace zomir;
using test::PathOf;
using test::Utf8Of;
namespace fs = std::filesystem;

// The system's own creation of the temporary file.
const sys::TemporaryFileOpener kSystemOpener;
using namespace std::chrono_literals;

class ScratchFolder {
public:
    ScratchFolder() : path_(test::MakeScratchFolder("zomir-system-")) {}
    ~ScratchFolder() { fs::remove_all(path_); }
    // The UTF-8 name of an entry in the folder.
    std::string operator/(const std::string& name) const { return Utf8Of(path_ / PathOf(name)); }
    std::vector<std::string> Entries(const std::string& folder = {}) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.empty() ? path_ : PathOf(*this / folder)))
            names.push_back(Utf8Of(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path path_;
};

std::string ReadBytes(const std::string& name)
{
    std::ifstream in(PathOf(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SystemErrorText, UnknownCodeGivesItsNumber)
{
    EXPECT_EQ(sys::ErrorText(100000), "error 100000");
    EXPECT_EQ(sys::KindOfError(100000), sys::ErrorKind::Other);
    try {
        ThrowInOutError(100000);
        ADD_FAILURE() << "no error";
    } catch (const InOutError& e) {
        EXPECT_STREQ(e.what(), "I/O error 100000");
    }
}

TEST(SystemReadWholeFile, ReadsAnySizeOrSaysWhyNot)
{
    ScratchFolder dir;
    // Several times the read buffer, every byte value.
    std::string big;
    for (int i = 0; i < 300000; ++i)
        big += static_cast<char>(i * 7 % 256);
    std::ofstream(PathOf(dir / "big"), std::ios::binary) << big;
    std::string bytes = "stale";
    EXPECT_EQ(sys::ReadWholeFile(dir / "big", bytes), 0);
    EXPECT_EQ(bytes, big);

    fs::create_directory(PathOf(dir / "folder"));
    EXPECT_NE(sys::ReadWholeFile(dir / "folder", bytes), 0);
    EXPECT_EQ(sys::KindOfError(sys::ReadWholeFile(dir / "missing", bytes)), sys::ErrorKind::NotFound);
    EXPECT_EQ(sys::KindOfError(sys::ReadWholeFile(dir / "missing/file", bytes)), sys::ErrorKind::NotFound);
}

// A report named with Cyrillic letters and spaces, in a folder named so, is made, replaced
// and read back; the folder holds nothing else afterwards.
TEST(SystemSaveWholeFile, CyrillicNamesWithSpaces)
{
    ScratchFolder dir;
    ASSERT_EQ(sys::MakePrivateFolder(dir / "Проекты/Новая папка").code, 0);
    const std::string name = dir / "Проекты/Новая папка/Отчет ТП-1.okz";
    EXPECT_FALSE(sys::PathExists(name));
    ASSERT_EQ(sys::SaveWholeFile(name, "первый", kSystemOpener), 0);
    EXPECT_TRUE(sys::PathExists(name));
    EXPECT_TRUE(sys::PathExists(dir / "Проекты/Новая папка"));
    ASSERT_EQ(sys::SaveWholeFile(name, std::string("второй\0\r\n", 15), kSystemOpener), 0);
    std::string bytes;
    EXPECT_EQ(sys::ReadWholeFile(name, bytes), 0);
    EXPECT_EQ(bytes, std::string("второй\0\r\n", 15));
    EXPECT_EQ(ReadBytes(name), bytes);
    EXPECT_EQ(dir.Entries("Проекты/Новая папка"), std::vector<std::string>{"Отчет ТП-1.okz"});
}

TEST(SystemSaveWholeFile, MissingFolderIsNotFoundAndNothingIsMade)
{
    ScratchFolder dir;
    EXPECT_EQ(sys::KindOfError(sys::SaveWholeFile(dir / "nowhere/a.okz", "x", kSystemOpener)), sys::ErrorKind::NotFound);
    EXPECT_TRUE(dir.Entries().empty());
}

// Folders are made with the missing ones above them, and a unique one in a parent; a name
// taken by a file is refused.
TEST(SystemFolders, MadeWithTheirParentsOrRefused)
{
    ScratchFolder dir;
    EXPECT_EQ(sys::MakePrivateFolder(dir / "a/б в/c").code, 0);
    EXPECT_TRUE(fs::is_directory(PathOf(dir / "a/б в/c")));
    EXPECT_EQ(sys::MakePrivateFolder(dir / "a/б в/c").code, 0) << "an existing folder counts as made";
    std::ofstream(PathOf(dir / "file")) << "not a folder";
    const sys::FolderError taken = sys::MakePrivateFolder(dir / "file");
    EXPECT_NE(taken.code, 0);
    EXPECT_EQ(taken.path, dir / "file");

    sys::ErrorCode error = -1;
    const std::string unique = sys::MakeUniquePrivateFolder(dir / "a", error);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(fs::is_directory(PathOf(unique)));
    EXPECT_EQ(Utf8Of(PathOf(unique).parent_path()), dir / "a");
    const std::string other = sys::MakeUniquePrivateFolder(dir / "a", error);
    EXPECT_NE(other, unique);
    EXPECT_TRUE(sys::MakeUniquePrivateFolder(dir / "missing", error).empty());
    EXPECT_EQ(sys::KindOfError(error), sys::ErrorKind::NotFound);
}

// ---- programs: a helper program of the tests' own, the same on every platform ----------

const std::string kEcho = ZOMIR_TEST_ECHO;

struct OutputCase {
    const char* tag;
    std::vector<std::string> command;  // after the helper's name
    std::optional<std::string> output;
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.tag; }

class ProgramOutputTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(ProgramOutputTest, WholeOutputOnlyOfASuccessfulRun)
{
    const OutputCase& c = GetParam();
    std::vector<std::string> command{kEcho};
    command.insert(command.end(), c.command.begin(), c.command.end());
    EXPECT_EQ(sys::ProgramOutput(command), c.output);
}

// The arguments reach the program as they were, whatever a shell or the Windows command
// line would make of them: spaces, quotes, backslashes before a quote and at the end, empty.
INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramOutputTest,
    ::testing::Values(
        OutputCase{"arguments_kept_whole",
                   {"print", "a b", "$HOME", "'", "%PATH%", "say \"hi\"", "C:\\dir\\", "back\\\\\"slash", "", "&|<>^"},
                   "a b|$HOME|'|%PATH%|say \"hi\"|C:\\dir\\|back\\\\\"slash||&|<>^|"},
        OutputCase{"longer_than_a_pipe", {"zeros", "200000"}, std::string(200000, '\0')},
        OutputCase{"no_input", {"input"}, ""},
        OutputCase{"errors_discarded", {"both"}, "out"},
        OutputCase{"failure", {"exit", "1"}, std::nullopt},
        OutputCase{"unknown_request", {"nothing"}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST(ProgramOutputTest, MissingProgramOrNoneGivesNothing)
{
    EXPECT_EQ(sys::ProgramOutput({"zomir-no-such-program"}), std::nullopt);
    EXPECT_EQ(sys::ProgramOutput({}), std::nullopt);
    EXPECT_FALSE(sys::ProgramOnPath("zomir-no-such-program"));
}

TEST(ProgramRunnerTest, EndsAsTheProgramEndedOrRunsOn)
{
    sys::ProgramRunner runner;
    using Kind = sys::ProgramEnd::Kind;
    const auto exited = runner.Run({kEcho, "end", "3"}, 5s);
    EXPECT_EQ(exited.kind, Kind::Exited);
    EXPECT_EQ(exited.code, 3);
    const auto missing = runner.Run({"zomir-no-such-program"}, 5s);
    EXPECT_EQ(missing.kind, Kind::NotStarted);
    EXPECT_EQ(sys::KindOfError(missing.code), sys::ErrorKind::NotFound);
    const auto running = runner.Run({kEcho, "sleep", "300"}, 0ms);
    EXPECT_EQ(running.kind, Kind::Running);
}

TEST(SharedLibraryTest, FoundOrMissingSaysSo)
{
    std::string error;
    EXPECT_EQ(sys::OpenSharedLibrary("libzomir-none.so.0", error), nullptr);
    EXPECT_NE(error.find("libzomir-none.so.0"), std::string::npos) << error;

    error.clear();
    void* library = sys::OpenSharedLibrary(test::kSystemLibrary, error);
    ASSERT_NE(library, nullptr) << error;
    EXPECT_NE(sys::FindSymbol(library, test::kSystemLibraryFunction), nullptr);
    EXPECT_EQ(sys::FindSymbol(library, "zomir_none"), nullptr);
    sys::CloseSharedLibrary(library);
}

// Under a Russian numeric locale of the process, the guarded thread writes and reads "."
// numbers; afterwards it has "," again. (Which locale a thread started meanwhile gets is the
// C runtime's own business: POSIX gives it the process's, Windows' runtime under wine copies
// the starting thread's. The POSIX half is tested with the POSIX system.)
TEST(ClassicNumbersTest, GuardedThreadWritesPointNumbers)
{
    const test::RussianNumbers russian;
    if (!russian.Active())
        GTEST_SKIP() << "the system has no Russian locale";
    std::string guarded;
    double read = 0;
    {
        const sys::ClassicNumbers classic;
        guarded = test::RussianNumbers::Printed(8.7109375);
        read = std::strtod("170.28", nullptr);
    }
    EXPECT_EQ(guarded, "8.7109375");
    EXPECT_EQ(read, 170.28);
    EXPECT_EQ(test::RussianNumbers::Printed(3.43), "3,43");
}

} // namespace
