// SPDX-License-Identifier: MIT
#include "platform/Help.h"

#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QShortcut>
#include <QVariant>
#include <QWidget>

#include "platform/HelpViewer.h"

// The help pages are linked into a static library: their resource has to be pulled in by name
// (outside any namespace).
static void InitHelpResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(help);
        return true;
    }();
    (void)done;
}

namespace zomir {

namespace {
const char* const kContextProperty = "zomirHelpContext";
const char* const kFileProperty = "zomirHelpFile";
QString applicationHelpFile;
HelpRequest lastRequest;

// "help 2.1.hlp" -> "help_2.1": the stem of the page names of that help file.
QString PageStem(const QString& file)
{
    QString stem = file.trimmed().toLower();
    if (stem.endsWith(QLatin1String(".hlp")))
        stem.chop(4);
    stem.replace(QLatin1Char(' '), QLatin1Char('_'));
    return stem;
}
} // namespace

void SetHelpContext(QWidget* widget, int context)
{
    widget->setProperty(kContextProperty, context);
}

int HelpContext(const QWidget* widget)
{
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

QString EffectiveHelpFile(const QWidget* window)
{
    const QString own = window ? HelpFile(window->window()) : QString();
    return own.isEmpty() ? ApplicationHelpFile() : own;
}

int ResolveHelpContext(const QWidget* focused)
{
    for (const QWidget* w = focused; w; w = w->parentWidget()) {
        const int context = HelpContext(w);
        if (context != 0 || w->isWindow())
            return context;
    }
    return 0;
}

void InstallHelpKey(QWidget* window)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), window);
    shortcut->setObjectName(QStringLiteral("HelpShortcut"));
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [window] {
        QWidget* focused = window->focusWidget() ? window->focusWidget() : window;
        RequestHelp(EffectiveHelpFile(window), ResolveHelpContext(focused));
    });
}

void RequestHelp(const QString& file, int context)
{
    lastRequest = {file, context};
    ShowHelpViewer(file, context);
}

HelpRequest LastHelpRequest()
{
    return lastRequest;
}

void RequestWindowHelp(const QWidget* window, int context)
{
    RequestHelp(EffectiveHelpFile(window), context);
}

void RequestActiveWindowHelp(int context)
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = QApplication::activeWindow();
    // The viewer itself has no help file; a request made while it is active goes to the
    // application-wide file.
    if (window && window == CurrentHelpViewer())
        window = nullptr;
    RequestWindowHelp(window, context);
}

QString HelpTopicPath(const QString& file, int context)
{
    return QStringLiteral(":/help/%1-%2.html").arg(PageStem(file)).arg(context);
}

bool HelpTopicExists(const QString& file, int context)
{
    InitHelpResources();
    return !file.trimmed().isEmpty() && QFile::exists(HelpTopicPath(file, context));
}

bool HelpFileExists(const QString& file)
{
    // Every help file of the program has its topic 1, the overview.
    return HelpTopicExists(file, 1);
}

} // namespace zomir
