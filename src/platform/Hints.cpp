// SPDX-License-Identifier: MIT
#include "platform/Hints.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QStatusBar>
#include <QVariant>
#include <QWidget>

namespace zomir {

namespace {
// Shows a widget's hint in its window's status bar when the pointer enters it. One filter on the
// application sees the enter events; it finds the bar through a property of the widget's window
// and leaves windows without one alone. Hints are properties too, and a widget without one takes
// that of its nearest ancestor, up to its window.
const char* const kHintProperty = "zomirHint";
const char* const kBarProperty = "zomirHintBar";

class HintFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Enter && event->type() != QEvent::HoverEnter)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        QWidget* window = widget->window();
        auto* bar = qobject_cast<QStatusBar*>(window->property(kBarProperty).value<QObject*>());
        // An empty hint is shown too, which clears the previous widget's text.
        if (bar)
            bar->showMessage(EffectiveHint(widget));
        return false;
    }
};

HintFilter* Filter()
{
    static HintFilter* filter = nullptr;
    if (!filter) {
        // Needs an existing QApplication, which becomes the filter's parent and owner.
        filter = new HintFilter(qApp);
        qApp->installEventFilter(filter);
    }
    return filter;
}
} // namespace

void SetHint(QWidget* widget, const QString& hint)
{
    widget->setProperty(kHintProperty, hint);
}

QString Hint(const QWidget* widget)
{
    return widget->property(kHintProperty).toString();
}

QString EffectiveHint(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QString hint = Hint(w);
        if (!hint.isEmpty())
            return hint;
    }
    return {};
}

void InstallHintTracking(QWidget* window, QStatusBar* bar)
{
    Filter();
    window->setProperty(kBarProperty, QVariant::fromValue<QObject*>(bar));
}

} // namespace zomir
