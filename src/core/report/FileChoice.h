// SPDX-License-Identifier: MIT
// The name of a file about to be written, chosen as the okz save chooses it: the save dialog,
// and the overwrite question when a file of that name exists.
#pragma once
#include <string>

#include "common/MessageSink.h"
#include "report/ReportFile.h"

namespace zomir {

// Asks the dialog for a name (given `fileName` as its first choice) and, for a name that
// exists, "Такой файл уже существует. Переписать файл?"; a refused question asks the dialog
// again. True with the name to write; false when the dialog was cancelled.
bool ChooseFileToWrite(FileDialog& saveDialog, MessageSink& messages, std::string& fileName);

} // namespace zomir
