// SPDX-License-Identifier: MIT
#include "common/FileBytes.h"

#include "common/PlatformError.h"

namespace zomir {

void SaveFileBytes(const std::string& fileName, std::string_view bytes, const TemporaryFileOpener& openTemporary)
{
    // The system layer reports failure as a nonzero code; raising it here means a normal return is
    // the caller's only sign of success.
    if (const sys::ErrorCode error = sys::SaveWholeFile(fileName, bytes, openTemporary); error != 0)
        ThrowInOutError(error);
}

std::string ReadReportFileBytes(const std::string& fileName)
{
    std::string bytes;
    // Throwing abandons `bytes`, so whatever a failed read left there never reaches the caller.
    if (const sys::ErrorCode error = sys::ReadWholeFile(fileName, bytes, kLargestReportFile); error != 0)
        ThrowInOutError(error);
    return bytes;
}

} // namespace zomir
