// SPDX-License-Identifier: MIT
// Environment variables set for one test, and a cache folder of its own for the exported
// workbooks (the per-user cache variable, XDG_CACHE_HOME or LOCALAPPDATA, pointed at a new
// temporary folder, removed afterwards).
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "support/TestPlatform.h"

namespace zomir {

class ScopedEnv {
public:
    // Sets the variable, or unsets it for nullopt; the old value comes back at the end.
    ScopedEnv(std::string name, const std::optional<std::string>& value)
        : name_(std::move(name)), old_(test::Environment(name_))
    {
        test::SetEnvironment(name_, value);
    }
    ~ScopedEnv() { test::SetEnvironment(name_, old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

class ScopedCacheHome {
public:
    ScopedCacheHome()
        : root_(test::MakeScratchFolder("zomir-cache-")), env_(test::kCacheFolderVariable, test::Utf8Of(root_ / "cache"))
    {
    }
    ~ScopedCacheHome() { std::filesystem::remove_all(root_); }

    // A folder for the test's own use beside the cache.
    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Cache() const { return root_ / "cache"; }
    std::filesystem::path Workbooks() const { return root_ / "cache" / "zomir" / "workbooks"; }

private:
    std::filesystem::path root_;
    ScopedEnv env_;
};

} // namespace zomir
