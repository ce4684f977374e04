// SPDX-License-Identifier: MIT
// The system seam on POSIX: errno values and their texts and kinds, reads of files whose size
// the system does not tell, real programs run without a shell and ended by signals, and the
// collection of programs left running.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "common/PlatformError.h"
#include "support/RussianNumbers.h"
#include "system/System.h"

namespace {

using namespace zomir;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ScratchFolder {
public:
    ScratchFolder()
    {
        path_ = fs::temp_directory_path() / ("zomir-system-" + std::to_string(std::random_device{}()));
        fs::create_directories(path_);
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

struct InOutCase {
    const char* tag;
    int code;
    std::string text;
};

void PrintTo(const InOutCase& c, std::ostream* os) { *os << c.tag; }

class InOutErrorTextTest : public ::testing::TestWithParam<InOutCase> {};

// Every code of a kind gives the kind's text; any other code its number.
TEST_P(InOutErrorTextTest, KindOfTheCodeChoosesTheText)
{
    const InOutCase& c = GetParam();
    std::string text;
    try {
        ThrowInOutError(c.code);
    } catch (const InOutError& e) {
        text = e.what();
    }
    EXPECT_EQ(text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, InOutErrorTextTest,
    ::testing::Values(InOutCase{"not_found", ENOENT, "File not found"},
                      InOutCase{"access", EACCES, "File access denied"},
                      InOutCase{"not_permitted", EPERM, "File access denied"},
                      InOutCase{"read_only", EROFS, "File access denied"},
                      InOutCase{"no_space", ENOSPC, "Disk full"},
                      InOutCase{"quota", EDQUOT, "Disk full"},
                      InOutCase{"is_a_folder", EISDIR, "I/O error 21"},
                      InOutCase{"unknown", 100000, "I/O error 100000"}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST(SystemErrorText, EnglishDescriptionElseTheNumber)
{
    EXPECT_EQ(sys::ErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(sys::ErrorText(ENOTDIR), "Not a directory");
    EXPECT_EQ(sys::ErrorText(100000), "error 100000");
}

TEST(SystemReadWholeFile, UnknownSizeAndTheCodesOfFailures)
{
    ScratchFolder dir;
    std::string bytes;
    // A file whose size the system does not know beforehand.
    EXPECT_EQ(sys::ReadWholeFile("/proc/self/status", bytes), 0);
    EXPECT_EQ(bytes.rfind("Name:", 0), 0u) << bytes.substr(0, 40);

    fs::create_directory(dir / "folder");
    EXPECT_EQ(sys::ReadWholeFile(dir / "folder", bytes), EISDIR);
    EXPECT_EQ(sys::ReadWholeFile(dir / "missing", bytes), ENOENT);
}

struct OutputCase {
    const char* tag;
    std::vector<std::string> command;
    std::optional<std::string> output;
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.tag; }

class ProgramOutputTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(ProgramOutputTest, WholeOutputOnlyOfASuccessfulRun)
{
    const OutputCase& c = GetParam();
    EXPECT_EQ(sys::ProgramOutput(c.command), c.output);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramOutputTest,
    ::testing::Values(
        OutputCase{"arguments_kept_whole", {"printf", "%s|", "a b", "$HOME", "'"}, "a b|$HOME|'|"},
        OutputCase{"longer_than_a_pipe", {"sh", "-c", "head -c 200000 /dev/zero"}, std::string(200000, '\0')},
        OutputCase{"no_input", {"cat"}, ""},
        OutputCase{"errors_discarded", {"sh", "-c", "echo out; echo err >&2"}, "out\n"},
        OutputCase{"failure", {"sh", "-c", "echo partial; exit 1"}, std::nullopt},
        OutputCase{"killed", {"sh", "-c", "kill -TERM $$"}, std::nullopt},
        OutputCase{"missing_program", {"zomir-no-such-program"}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST(ProgramRunnerTest, EndsAsTheProgramEnded)
{
    sys::ProgramRunner runner;
    using Kind = sys::ProgramEnd::Kind;
    const auto exited = runner.Run({"sh", "-c", "exit 3"}, 5s);
    EXPECT_EQ(exited.kind, Kind::Exited);
    EXPECT_EQ(exited.code, 3);
    const auto killed = runner.Run({"sh", "-c", "kill -KILL $$"}, 5s);
    EXPECT_EQ(killed.kind, Kind::Signalled);
    EXPECT_EQ(killed.code, 9);
    EXPECT_EQ(sys::SignalText(9), "Killed");
    const auto missing = runner.Run({"zomir-no-such-program"}, 5s);
    EXPECT_EQ(missing.kind, Kind::NotStarted);
    EXPECT_EQ(missing.code, ENOENT);
}

// A program still running after the wait is left running, and its end is collected later:
// no ended child of this process stays behind once the runner is gone.
TEST(ProgramRunnerTest, ProgramLeftRunningIsCollectedNotKilled)
{
    {
        sys::ProgramRunner runner;
        const auto end = runner.Run({"sh", "-c", "sleep 0.3"}, 0ms);
        EXPECT_EQ(end.kind, sys::ProgramEnd::Kind::Running);
        // Waits for its end without collecting it (WNOWAIT): it ran to its end, not killed.
        siginfo_t info{};
        ASSERT_EQ(::waitid(P_ALL, 0, &info, WEXITED | WNOWAIT), 0);
        EXPECT_EQ(info.si_code, CLD_EXITED);
        EXPECT_EQ(info.si_status, 0);
    }
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(SharedLibraryTest, ReasonIsTheLoadersOwn)
{
    std::string error;
    EXPECT_EQ(sys::OpenSharedLibrary("libzomir-none.so.0", error), nullptr);
    EXPECT_NE(error.find("cannot open shared object file"), std::string::npos) << error;
}

// The guard is the calling thread's alone: a thread started meanwhile keeps the process's
// Russian numbers.
TEST(ClassicNumbersPosixTest, OtherThreadsKeepTheProcessNumbers)
{
    const test::RussianNumbers russian;
    if (!russian.Active())
        GTEST_SKIP() << "the system has no Russian locale";
    std::string other;
    {
        const sys::ClassicNumbers classic;
        std::thread([&other] { other = test::RussianNumbers::Printed(8.7109375); }).join();
    }
    EXPECT_EQ(other, "8,7109375");
}

} // namespace
