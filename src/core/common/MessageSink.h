// SPDX-License-Identifier: MIT
// The operations talk to the user only through this interface: the windows give them the
// platform's message boxes, the tests a recorder. Texts are UTF-8.
#pragma once
#include <deque>
#include <string>
#include <vector>

namespace zomir {

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // The modal message box: the program's title as caption, no icon, one "OK".
    virtual void Message(const std::string& text) = 0;
    // The warning question: caption "Warning", warning icon, "OK" and "Cancel".
    // True only when the user pressed OK.
    virtual bool WarningQuestion(const std::string& text) = 0;
    // The platform's error box: title caption, error icon, "OK"; the text as the error gives it
    // (the box itself adds the final full stop).
    virtual void ErrorBox(const std::string& text) = 0;
};

// Records every box; questions are answered from a queue (OK when the queue is empty).
class RecordingMessages : public MessageSink {
public:
    enum class Kind { Message, Question, Error };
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

    // Texts of the plain message boxes only, in order.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> out;
        for (const auto& e : entries)
            if (e.kind == Kind::Message)
                out.push_back(e.text);
        return out;
    }
    void Clear() { entries.clear(); answers.clear(); }

    std::vector<Entry> entries;
    std::deque<bool> answers;
};

} // namespace zomir
