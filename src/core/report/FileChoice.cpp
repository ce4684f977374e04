// SPDX-License-Identifier: MIT
#include "report/FileChoice.h"

namespace zomir {

// Asks the save dialog until the user cancels or settles on a name that is new or may be
// overwritten.
bool ChooseFileToWrite(FileDialog& saveDialog, MessageSink& messages, std::string& fileName)
{
    for (;;) {
        if (!saveDialog.Execute(fileName))
            return false;
        if (!FileExists(fileName) || messages.WarningQuestion("Такой файл уже существует. Переписать файл?"))
            return true;
    }
}

} // namespace zomir
