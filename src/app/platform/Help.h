// SPDX-License-Identifier: MIT
// Help requests: a help file name and a context number, shown by the program's own help
// viewer. The topic pages come with the program as resources, one per file and context.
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

// The file that help requests from `window` go to: its own, else the application-wide one.
QString EffectiveHelpFile(const QWidget* window);

// F1 in `window` asks for the context of the focused control, else its nearest container
// with one, else the window's.
void InstallHelpKey(QWidget* window);

// The context that F1 asks for when `focused` has the focus.
int ResolveHelpContext(const QWidget* focused);

struct HelpRequest {
    QString file;
    int context = 0;
};

// Opens the help viewer on a topic (or raises it). The last request is kept for tests.
void RequestHelp(const QString& file, int context);
HelpRequest LastHelpRequest();

// A help command from a window: the topic `context` of the window's help file (its own, else
// the application-wide one). RequestActiveWindowHelp does it for the active window, as the
// main window's "Помощь" does.
void RequestWindowHelp(const QWidget* window, int context);
void RequestActiveWindowHelp(int context);

// Where the page of a topic lives among the resources, and whether the program has it.
QString HelpTopicPath(const QString& file, int context);
bool HelpTopicExists(const QString& file, int context);
bool HelpFileExists(const QString& file);

} // namespace zomir
