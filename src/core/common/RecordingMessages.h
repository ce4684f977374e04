// SPDX-License-Identifier: MIT
// A message sink for tests and tools: it records every box instead of showing it.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "common/MessageSink.h"

namespace zomir {

// Records every box; questions are answered from a queue (OK when the queue is empty).
class RecordingMessages : public MessageSink {
public:
    enum class Kind { Message, Question, Error, YesNoCancel };
    struct Entry {
        Kind kind;
        std::string text;
    };

    void Message(const std::string& text) override { entries.push_back({Kind::Message, text}); }
    bool WarningQuestion(const std::string& text) override
    {
        entries.push_back({Kind::Question, text});
        if (answers.empty())
            return true;
        const bool ok = answers.front();
        answers.pop_front();
        return ok;
    }
    void ErrorBox(const std::string& text) override { entries.push_back({Kind::Error, text}); }
    // Answered from `choices` ("Да" when it is empty).
    Answer YesNoCancelQuestion(const std::string& text) override
    {
        entries.push_back({Kind::YesNoCancel, text});
        if (choices.empty())
            return Answer::Yes;
        const Answer answer = choices.front();
        choices.pop_front();
        return answer;
    }

    // Texts of the plain message boxes only, in order.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> out;
        for (const auto& e : entries)
            if (e.kind == Kind::Message)
                out.push_back(e.text);
        return out;
    }
    void Clear()
    {
        entries.clear();
        answers.clear();
        choices.clear();
    }

    std::vector<Entry> entries;
    std::deque<bool> answers;
    std::deque<Answer> choices;
};

} // namespace zomir
