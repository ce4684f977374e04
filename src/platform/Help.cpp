// SPDX-License-Identifier: MIT
#include "platform/Help.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QVariant>
#include <QWidget>

namespace zomir {

namespace {
// Keeps help contexts and file names as dynamic properties on the widgets, so no separate table
// has to follow widget lifetimes. F1 in a prepared window climbs from the focused widget to a
// context, takes the window's help file or else the application-wide one, and stores the pair as
// the last request.
const char* const kContextProperty = "zomirHelpContext";
const char* const kFileProperty = "zomirHelpFile";
QString applicationHelpFile;
HelpRequest lastRequest;

} // namespace

void SetHelpContext(QWidget* widget, int context)
{
    widget->setProperty(kContextProperty, context);
}

int HelpContext(const QWidget* widget)
{
    // An unset property is an invalid QVariant, which toInt() turns into 0, the "none" context.
    return widget->property(kContextProperty).toInt();
}

void SetHelpFile(QWidget* window, const QString& file)
{
    window->setProperty(kFileProperty, file);
}

QString HelpFile(const QWidget* window)
{
    return window->property(kFileProperty).toString();
}

void SetApplicationHelpFile(const QString& file)
{
    applicationHelpFile = file;
}

QString ApplicationHelpFile()
{
    return applicationHelpFile;
}

int ResolveHelpContext(const QWidget* focused)
{
    for (const QWidget* w = focused; w; w = w->parentWidget()) {
        const int context = HelpContext(w);
        // A window ends the climb even with context 0, so a dialog does not inherit from its
        // parent window.
        if (context != 0 || w->isWindow())
            return context;
    }
    return 0;
}

void InstallHelpKey(QWidget* window)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [window] {
        // focusWidget() is null until a child has taken the focus; the window then stands in.
        QWidget* focused = window->focusWidget() ? window->focusWidget() : window;
        QString file = HelpFile(window);
        if (file.isEmpty())
            file = ApplicationHelpFile();
        RequestHelp(file, ResolveHelpContext(focused));
    });
}

void RequestHelp(const QString& file, int context)
{
    lastRequest = {file, context};
    // The viewer window comes with the help pages.
}

HelpRequest LastHelpRequest()
{
    return lastRequest;
}

} // namespace zomir
