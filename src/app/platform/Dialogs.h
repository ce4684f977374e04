// SPDX-License-Identifier: MIT
// The platform's message boxes and the guard that every window handler runs inside.
#pragma once
#include <QString>
#include <exception>
#include <utility>

#include "common/MessageSink.h"
#include "common/PlatformError.h"

class QWidget;

namespace zomir {

// The executable's file name up to its first ".", every letter after the first in lower case.
QString ProgramTitle();

// The modal boxes of the platform, shown with QMessageBox.
class PlatformMessages : public MessageSink {
public:
    void Message(const std::string& text) override;
    bool WarningQuestion(const std::string& text) override;
    void ErrorBox(const std::string& text) override;
    Answer YesNoCancelQuestion(const std::string& text) override;
};

// Moves a window to the middle of its screen.
void CenterOnScreen(QWidget* window);

// The sink in use: the platform's boxes, or a recorder that a test put in place.
MessageSink& Messages();
void SetMessages(MessageSink* sink);  // nullptr puts the platform's boxes back

// The error box's text: the error's text with a full stop added when it has none.
std::string ErrorBoxText(const std::string& text);

// Runs one handler. Any error that escapes it (floating-point fault, file or automation
// error, anything else) ends the action and is shown in the error box; nothing reaches the
// event loop.
template <typename Handler>
void Guarded(Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& e) {
        Messages().ErrorBox(e.what());
    } catch (...) {
        Messages().ErrorBox("Exception");
    }
}

} // namespace zomir
