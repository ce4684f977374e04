// SPDX-License-Identifier: MIT
// What the core's tests need from the operating system beyond the system seam, one file per
// platform (TestPlatformPosix.cpp, TestPlatformWindows.cpp): environment variables, UTF-8
// file names as std::filesystem paths, the system's own Windows-1251 converter, and which
// shared libraries the process has loaded.
#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace zomir::test {

// The environment variable that names the per-user cache folder: XDG_CACHE_HOME on POSIX,
// LOCALAPPDATA on Windows.
extern const char* const kCacheFolderVariable;

// An environment variable of this process (UTF-8), nullopt when unset.
std::optional<std::string> Environment(const std::string& name);
// Sets the variable, or unsets it for nullopt.
void SetEnvironment(const std::string& name, const std::optional<std::string>& value);

// A UTF-8 file name as a path, and back: on Windows a std::string path is in the ANSI code
// page, not UTF-8.
inline std::filesystem::path PathOf(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string Utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A new empty folder in the system's temporary folder, its name beginning with `prefix`.
std::filesystem::path MakeScratchFolder(const std::string& prefix);

// Sets the modification time of a file, folder or link (not of what a link names).
bool SetModificationTime(const std::filesystem::path& path, std::chrono::system_clock::time_point when);

// The system's own conversion of one Windows-1251 byte to UTF-8 (iconv on POSIX,
// MultiByteToWideChar on Windows); nullopt when the system has no converter for the code page.
std::optional<std::string> SystemCp1251ToUtf8(char byte);

// Whether a shared library whose file name begins with `prefix` is loaded in this process.
bool LibraryLoaded(const std::string& prefix);

// The beginnings of the file names of the .xlsx library and of the cryptography library that
// it may bring in.
extern const char* const kXlsxLibrary;
extern const char* const kCryptoLibrary;

// The file name of a shared library of the system, and one of its functions.
extern const char* const kSystemLibrary;
extern const char* const kSystemLibraryFunction;

} // namespace zomir::test
