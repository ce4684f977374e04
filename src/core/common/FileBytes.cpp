// SPDX-License-Identifier: MIT
#include "common/FileBytes.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "report/ReportFile.h"

namespace zomir {

void WriteFileBytes(const std::string& fileName, std::string_view bytes)
{
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        ThrowInOutError(errno);
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : ENOSPC;
            ::close(fd);
            ThrowInOutError(error);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::close(fd) != 0)
        ThrowInOutError(errno);
}

} // namespace zomir
