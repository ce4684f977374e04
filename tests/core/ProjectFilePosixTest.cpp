// SPDX-License-Identifier: MIT
// The project's save is the okz file's safe save: a disk that takes no new file leaves the
// project that was there as it was, and nothing else in its folder. A file of more values than
// any project is refused within an address space that could not hold them built.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "ProjectFixtures.h"
#include "ReportFileFixtures.h"
#include "common/PlatformError.h"
#include "report/ProjectFile.h"

namespace zomir {
namespace {

TEST(ProjectFileSave, FullDiskLeavesTheOldProject)
{
    TempFolder dir;
    const std::string name = dir / "проект ТП-1.zomir";
    const std::string old = ProjectFileBytes(TableOf({PointRow("К-1", FeederCircuit(), false, {})}));
    WriteBytes(name, old);
    const TemporaryFileOpener full = [](const std::string&) {
        errno = ENOSPC;
        return -1;
    };
    std::string error;
    try {
        SaveProjectFile(TableOf(kThree), name, full);
    } catch (const InOutError& e) {
        error = e.what();
    }
    EXPECT_EQ(error, "Disk full");
    EXPECT_EQ(ReadBytes(name), old);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"проект ТП-1.zomir"});
}

#if defined(__SANITIZE_ADDRESS__)
#define ZOMIR_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOMIR_ADDRESS_SANITIZER 1
#endif
#endif

#ifndef ZOMIR_ADDRESS_SANITIZER
// The pages of address space the process holds now.
long AddressSpacePages()
{
    long pages = -1;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = -1;
        std::fclose(statm);
    }
    return pages;
}
#endif

// 60 million bare numbers in the rows, 120 MB: built, they would take a gigabyte and more, and
// memory running out while they are built ends the program from within the JSON library. In a
// child whose address space may grow by no more than 32 MB beyond the bytes, the file is
// refused with its message.
TEST(ProjectFileRead, TooManyValuesRefusedWithoutBuildingThem)
{
#ifdef ZOMIR_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's shadow memory takes more address space than the limit leaves";
#else
    std::string bytes = R"({"format": "zomir-project", "version": 1, "rows": [0)";
    bytes.reserve(120'000'100);
    for (int i = 1; i < 60'000'000; ++i)
        bytes += ",0";
    bytes += "]}";
    const long pages = AddressSpacePages();
    ASSERT_GT(pages, 0);
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (32u << 20);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const rlimit held{limit, limit};
        if (::setrlimit(RLIMIT_AS, &held) != 0)
            ::_exit(2);
        const ProjectContent content = ParseProjectFile(bytes, {});
        const bool refused =
            content.Status == ProjectStatus::TooManyValues &&
            ProjectStatusMessage(content) ==
                "В файле больше 8 миллионов значений JSON: проектов такого объема не бывает. Отчет не изменен.";
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not refused as too many values, 2: no limit set";
#endif
}

} // namespace
} // namespace zomir
