// SPDX-License-Identifier: MIT
// Help requests: a help file name and a context number, shown by our own help viewer.
#pragma once
#include <QString>

class QWidget;

namespace zomir {

// Context number of a control (0: none, ask its container).
void SetHelpContext(QWidget* widget, int context);
int HelpContext(const QWidget* widget);

// Help file of a window ("help 2.1.hlp", "help 2.0.hlp"); empty: the application-wide one.
void SetHelpFile(QWidget* window, const QString& file);
QString HelpFile(const QWidget* window);
void SetApplicationHelpFile(const QString& file);
QString ApplicationHelpFile();

// F1 in `window` asks for the context of the focused control, else its nearest container
// with one, else the window's.
void InstallHelpKey(QWidget* window);

// The context that F1 asks for when `focused` has the focus.
int ResolveHelpContext(const QWidget* focused);

struct HelpRequest {
    QString file;
    int context = 0;
};

// Opens the help viewer on a topic. The last request is kept for tests.
void RequestHelp(const QString& file, int context);
HelpRequest LastHelpRequest();

} // namespace zomir
