// SPDX-License-Identifier: MIT
// The project's save is the okz file's safe save: a disk that takes no new file leaves the
// project that was there as it was, and nothing else in its folder.
#include <gtest/gtest.h>

#include <cerrno>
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

} // namespace
} // namespace zomir
