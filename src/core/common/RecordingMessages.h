// SPDX-License-Identifier: MIT
// A message sink for tests and tools: it records every box instead of showing it.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "common/MessageSink.h"

namespace zomir {

// Records every box; questions are answered from queues: the warning question from `answers`
// (OK when it is empty), the three-button question from `replies` ("Нет" when it is empty:
// the answer that goes on without opening anything).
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
    Answer YesNoCancelQuestion(const std::string& text) override
    {
        entries.push_back({Kind::YesNoCancel, text});
        if (replies.empty())
            return Answer::No;
        const Answer reply = replies.front();
        replies.pop_front();
        return reply;
    }
    void ErrorBox(const std::string& text) override { entries.push_back({Kind::Error, text}); }

    // Texts of the plain message boxes only, in order.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> out;
        for (const auto& e : entries)
            if (e.kind == Kind::Message)
                out.push_back(e.text);
        return out;
    }
    void Clear() { entries.clear(); answers.clear(); replies.clear(); }

    std::vector<Entry> entries;
    std::deque<bool> answers;
    std::deque<Answer> replies;
};

} // namespace zomir
