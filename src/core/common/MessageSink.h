// SPDX-License-Identifier: MIT
// The operations talk to the user only through this interface: the windows give them the
// platform's message boxes, the tests a recorder. Texts are UTF-8.
#pragma once
#include <string>

namespace zomir {

class MessageSink {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~MessageSink() = default;
    // The modal message box: the program's title as caption, no icon, one "OK".
    virtual void Message(const std::string& text) = 0;
    // The warning question: caption "Warning", warning icon, "OK" and "Cancel".
    // True only when the user pressed OK.
    virtual bool WarningQuestion(const std::string& text) = 0;
    // The platform's error box: title caption, error icon, "OK"; the text as the error gives it
    // (the box itself adds the final full stop).
    virtual void ErrorBox(const std::string& text) = 0;
    // The question with "Да", "Нет" and "Отмена": the program's title as caption, question
    // icon. A sink that talks to nobody answers "Отмена", so that nothing changes.
    virtual Answer YesNoCancelQuestion(const std::string& /*text*/) { return Answer::Cancel; }
};

} // namespace zomir
