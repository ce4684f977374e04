// SPDX-License-Identifier: MIT
// A file dialog for window tests: it answers with prepared names, and an empty name or none
// left cancels it. It keeps the name it was offered at each showing.
#pragma once
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "report/ReportFile.h"

namespace zomir::test {

class ScriptedDialog : public FileDialog {
public:
    bool Execute(std::string& fileName) override
    {
        offered.push_back(fileName);
        if (names.empty())
            return false;
        std::string next = std::move(names.front());
        names.pop_front();
        if (next.empty())
            return false;
        fileName = std::move(next);
        return true;
    }
    int shown() const { return static_cast<int>(offered.size()); }

    std::deque<std::string> names;
    std::vector<std::string> offered;
};

} // namespace zomir::test
