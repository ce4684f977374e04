// SPDX-License-Identifier: MIT
// The system seam on POSIX: errno values and their texts and kinds, reads of files whose size
// the system does not tell, names that are no regular file or too large, the same file under
// other names, saves in place on a full disk, real programs run without a shell and ended by
// signals, and the collection of programs left running.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "common/FileBytes.h"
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

// Runs `work` in a child process and returns what it writes to the pipe it is given; a child
// that has not ended after `seconds` is killed and gives "hung", so that a regression that
// blocks fails the test instead of stopping it.
std::string InChild(const std::function<std::string()>& work, unsigned seconds = 10)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        ::alarm(seconds);
        const std::string result = work();
        (void)!::write(fds[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? "hung" : result;
}

struct OddFileCase {
    const char* tag;
    std::string made;  // fifo, sparse (largest + 1 bytes), exact (largest bytes), or a path
    int code;
};

void PrintTo(const OddFileCase& c, std::ostream* os) { *os << c.tag; }

class OddFileReadTest : public ::testing::TestWithParam<OddFileCase> {};

// What may never end or is too large for the reader is refused at once, before any byte is
// read; a file exactly at the bound is still read.
TEST_P(OddFileReadTest, RefusedBeforeReading)
{
    const OddFileCase& c = GetParam();
    ScratchFolder dir;
    constexpr std::uint64_t kLargest = 4096;
    std::string name = dir / "odd";
    if (c.made == "fifo") {
        ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
    } else if (c.made == "sparse" || c.made == "exact") {
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(c.made == "sparse" ? kLargest + 1 : kLargest)), 0);
        ::close(fd);
    } else {
        name = c.made;
    }
    const std::string result = InChild([&] {
        std::string bytes = "stale";
        const sys::ErrorCode code = sys::ReadWholeFile(name, bytes, kLargest);
        return std::to_string(code) + " " + std::to_string(bytes.size());
    });
    EXPECT_EQ(result, std::to_string(c.code) + (c.code == 0 ? " 4096" : " 0"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OddFileReadTest,
    ::testing::Values(OddFileCase{"named_pipe_without_writer", "fifo", sys::kNotRegularFile},
                      OddFileCase{"endless_device", "/dev/zero", sys::kNotRegularFile},
                      OddFileCase{"terminal", "/dev/tty", sys::kNotRegularFile},
                      OddFileCase{"one_byte_over", "sparse", sys::kFileTooLarge},
                      OddFileCase{"at_the_bound", "exact", 0},
                      OddFileCase{"endless_file_without_size", "/proc/self/pagemap", sys::kFileTooLarge}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST(SystemReadWholeFile, RefusalsHaveTheProgramsOwnTexts)
{
    for (const auto& [code, text] : {std::pair{sys::kNotRegularFile, kNotRegularFileText},
                                     std::pair{sys::kFileTooLarge, kFileTooLargeText}}) {
        std::string shown;
        try {
            ThrowInOutError(code);
        } catch (const InOutError& e) {
            shown = e.what();
        }
        EXPECT_EQ(shown, text);
    }
}

struct SameFileCase {
    const char* tag;
    std::string other;  // the second name, relative to the folder
    bool same;
};

void PrintTo(const SameFileCase& c, std::ostream* os) { *os << c.tag; }

class SameFileTest : public ::testing::TestWithParam<SameFileCase> {};

// "a/x.okz" against names that may or may not be it.
TEST_P(SameFileTest, IdentityNotSpelling)
{
    const SameFileCase& c = GetParam();
    ScratchFolder dir;
    fs::create_directory(dir / "a");
    const std::string file = dir / "a/x.okz";
    std::ofstream(file) << "|x|";
    std::ofstream(dir / "a/copy.okz") << "|x|";
    fs::create_symlink(file, dir / "a/link.pdf");
    fs::create_hard_link(file, dir / "a/hard.pdf");
    fs::create_symlink(dir / "a/missing", dir / "a/dangling.pdf");
    EXPECT_EQ(sys::SameFile(file, dir / c.other), c.same);
    EXPECT_EQ(sys::SameFile(dir / c.other, file), c.same);
}

INSTANTIATE_TEST_SUITE_P(Names, SameFileTest,
                         ::testing::Values(SameFileCase{"same_spelling", "a/x.okz", true},
                                           SameFileCase{"another_spelling", "./a/../a/x.okz", true},
                                           SameFileCase{"symbolic_link", "a/link.pdf", true},
                                           SameFileCase{"hard_link", "a/hard.pdf", true},
                                           SameFileCase{"same_bytes_another_file", "a/copy.okz", false},
                                           SameFileCase{"not_yet_there", "a/new.pdf", false},
                                           SameFileCase{"dangling_link", "a/dangling.pdf", false},
                                           SameFileCase{"its_folder", "a", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

struct FullDiskCase {
    const char* tag;
    std::size_t oldSize;
    std::size_t newSize;
    bool saved;
};

void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.tag; }

class FullDiskInPlaceTest : public ::testing::TestWithParam<FullDiskCase> {};

// A save in place (the folder takes no new file) onto a disk with no room left: the old file
// stays byte for byte, or the new one is there whole. The disk is a small file system of the
// test's own, mounted where only the child process that saves can see it (a private mount
// namespace; a user namespace for a user who is not root).
TEST_P(FullDiskInPlaceTest, OldBytesOrTheNewWhole)
{
    const FullDiskCase& c = GetParam();
    ScratchFolder dir;
    const std::string disk = dir / "disk";
    fs::create_directory(disk);
    std::string old(c.oldSize, 'o');
    for (std::size_t i = 0; i < old.size(); ++i)
        old[i] = static_cast<char>('a' + i % 26);
    const std::string fresh(c.newSize, 'n');
    const std::string result = InChild([&]() -> std::string {
        if (::geteuid() != 0 && ::unshare(CLONE_NEWUSER) != 0)
            return "no namespace";
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
            return "no namespace";
        const std::string name = disk + "/report.zomir";
        if (sys::SaveWholeFile(name, old, {}) != 0)
            return "no old file";
        // Fill the disk to its last block.
        const int filler = ::open((disk + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
        const std::string block(512, 'f');
        while (::write(filler, block.data(), block.size()) > 0) {
        }
        ::close(filler);
        const sys::TemporaryFileOpener refuse = [](const std::string&) {
            errno = EACCES;
            return -1;
        };
        const sys::ErrorCode code = sys::SaveWholeFile(name, fresh, refuse);
        std::string bytes;
        (void)sys::ReadWholeFile(name, bytes);
        return std::to_string(code) + "\n" + bytes;
    });
    if (result == "no namespace")
        GTEST_SKIP() << "no private mount namespace can be made here";
    ASSERT_NE(result, "hung");
    const std::size_t end = result.find('\n');
    ASSERT_NE(end, std::string::npos) << result;
    EXPECT_EQ(result.substr(0, end), c.saved ? "0" : std::to_string(ENOSPC));
    EXPECT_EQ(result.substr(end + 1), c.saved ? fresh : old);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FullDiskInPlaceTest,
                         ::testing::Values(FullDiskCase{"small_file_grows_past_the_room", 29, 40000, false},
                                           FullDiskCase{"grows_within_its_last_block", 29, 4000, true},
                                           FullDiskCase{"shrinks", 8000, 29, true}),
                         [](const auto& info) { return std::string(info.param.tag); });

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
