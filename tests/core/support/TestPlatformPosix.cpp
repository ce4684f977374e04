// SPDX-License-Identifier: MIT
#include "support/TestPlatform.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <iconv.h>
#include <link.h>

namespace zomir::test {

// Implements the platform helpers with POSIX and glibc calls: getenv and setenv for variables,
// utimensat for file times, iconv for Windows-1251 and dl_iterate_phdr for loaded libraries. The
// functions do not depend on one another and keep no state between calls. A failed time change
// comes back as false, a failed conversion as nullopt.
const char* const kCacheFolderVariable = "XDG_CACHE_HOME";
const char* const kXlsxLibrary = "libxlsxwriter.so";
const char* const kCryptoLibrary = "libcrypto.so";
const char* const kSystemLibrary = "libm.so.6";
const char* const kSystemLibraryFunction = "cos";

std::optional<std::string> Environment(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void SetEnvironment(const std::string& name, const std::optional<std::string>& value)
{
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

bool SetModificationTime(const std::filesystem::path& path, std::chrono::system_clock::time_point when)
{
    const auto since = when.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    const timespec t{static_cast<time_t>(seconds.count()),
                     static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count())};
    // utimensat takes the access time first and the modification time second, so both are set to
    // the same moment.
    const timespec times[2] = {t, t};
    return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

std::optional<std::string> SystemCp1251ToUtf8(char byte)
{
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    char in = byte;
    char out[8] = {};
    char* inPtr = &in;
    char* outPtr = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    // iconv moves outPtr past the bytes it wrote, so the result is the range from out to outPtr:
    // byte 0xC0 becomes the two bytes D0 90.
    const bool converted = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    return converted ? std::optional<std::string>(std::string(out, outPtr)) : std::nullopt;
}

bool LibraryLoaded(const std::string& prefix)
{
    // The callback is a plain C function pointer and cannot capture, so the prefix and the result
    // travel through its data argument.
    struct Search {
        const std::string* prefix;
        bool found = false;
    } search{&prefix};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            // The loader may give a full path; only its last part is compared, so "libcrypto.so"
            // also matches a versioned "libcrypto.so.3".
            const std::string name = std::filesystem::path(info->dlpi_name).filename().string();
            if (name.rfind(*s->prefix, 0) == 0)
                s->found = true;
            // Zero asks for the next object; a nonzero value would end the walk.
            return 0;
        },
        &search);
    return search.found;
}

} // namespace zomir::test
