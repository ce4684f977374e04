// SPDX-License-Identifier: MIT
// The name of a file about to be written: the dialog's answer, the overwrite question for a
// file that exists, the dialog again after a refusal, and a cancel at any point.
#include <gtest/gtest.h>

#include <fstream>

#include "ReportFileFixtures.h"
#include "common/RecordingMessages.h"
#include "report/FileChoice.h"

namespace zomir {
namespace {

struct ChoiceCase {
    const char* name;
    std::vector<const char*> script;  // file names in the folder; nullptr cancels
    std::deque<bool> answers;
    bool chosen;
    const char* result;  // the name returned when chosen
    int questions;
    int shown;
};

class FileChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(FileChoice, AsksAsTheOkzSaveAsks)
{
    const ChoiceCase& c = GetParam();
    TempFolder dir;
    std::ofstream(test::PathOf(dir / "есть.pdf")) << "old";
    std::deque<std::optional<std::string>> script;
    for (const char* name : c.script)
        script.push_back(name ? std::optional<std::string>(dir / name) : std::nullopt);
    ScriptedDialog dialog(script);
    RecordingMessages messages;
    messages.answers = c.answers;
    std::string fileName;
    EXPECT_EQ(ChooseFileToWrite(dialog, messages, fileName), c.chosen);
    if (c.chosen)
        EXPECT_EQ(fileName, dir / c.result);
    EXPECT_EQ(dialog.shown, c.shown);
    ASSERT_EQ(messages.entries.size(), std::size_t(c.questions));
    for (const RecordingMessages::Entry& entry : messages.entries) {
        EXPECT_EQ(entry.kind, RecordingMessages::Kind::Question);
        EXPECT_EQ(entry.text, kOverwrite);
    }
    // Nothing is written while a name is chosen.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"есть.pdf"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileChoice,
    testing::Values(ChoiceCase{"NewName", {"новый.pdf"}, {}, true, "новый.pdf", 0, 1},
                    ChoiceCase{"Cancelled", {nullptr}, {}, false, "", 0, 1},
                    ChoiceCase{"ExistingConfirmed", {"есть.pdf"}, {true}, true, "есть.pdf", 1, 1},
                    ChoiceCase{"RefusedThenNewName", {"есть.pdf", "новый.pdf"}, {false}, true, "новый.pdf", 1, 2},
                    ChoiceCase{"RefusedThenCancelled", {"есть.pdf", nullptr}, {false}, false, "", 1, 2},
                    ChoiceCase{"RefusedTwiceThenConfirmed", {"есть.pdf", "есть.pdf", "есть.pdf"}, {false, false, true},
                               true, "есть.pdf", 3, 3}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// The name given beforehand is the dialog's first choice.
TEST(FileChoiceOffer, DialogSeesTheGivenName)
{
    struct Offered : FileDialog {
        bool Execute(std::string& fileName) override
        {
            seen = fileName;
            return false;
        }
        std::string seen;
    } dialog;
    RecordingMessages messages;
    std::string fileName = "отчет.pdf";
    EXPECT_FALSE(ChooseFileToWrite(dialog, messages, fileName));
    EXPECT_EQ(dialog.seen, "отчет.pdf");
}

} // namespace
} // namespace zomir
