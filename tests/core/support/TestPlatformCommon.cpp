// SPDX-License-Identifier: MIT
#include "support/TestPlatform.h"

#include <random>

namespace zomir::test {

// Draws random numbers until create_directory returns true, which it does only for a folder it has
// just made; an existing folder of that name leads to another draw.
std::filesystem::path MakeScratchFolder(const std::string& prefix)
{
    static std::mt19937_64 random(std::random_device{}());
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    for (;;) {
        std::filesystem::path folder = temporary / (prefix + std::to_string(random() % 1000000000));
        if (std::filesystem::create_directory(folder))
            return folder;
    }
}

} // namespace zomir::test
