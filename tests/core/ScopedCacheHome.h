// SPDX-License-Identifier: MIT
// Environment variables set for one test, and a cache folder of its own for the exported
// workbooks (XDG_CACHE_HOME pointed at a new temporary folder, removed afterwards).
#pragma once
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace zomir {

class ScopedEnv {
public:
    // Sets the variable, or unsets it for nullopt; the old value comes back at the end.
    ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name))
    {
        if (const char* old = std::getenv(name_.c_str()))
            old_ = old;
        if (value)
            ::setenv(name_.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ~ScopedEnv()
    {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

class ScopedCacheHome {
public:
    ScopedCacheHome() : root_(MakeRoot()), env_("XDG_CACHE_HOME", root_.string() + "/cache") {}
    ~ScopedCacheHome() { std::filesystem::remove_all(root_); }

    // A folder for the test's own use beside the cache.
    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Cache() const { return root_ / "cache"; }
    std::filesystem::path Workbooks() const { return root_ / "cache" / "zomir" / "workbooks"; }

private:
    static std::filesystem::path MakeRoot()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zomir-cache-XXXXXX").string();
        return ::mkdtemp(pattern.data());
    }

    std::filesystem::path root_;
    ScopedEnv env_;
};

} // namespace zomir
