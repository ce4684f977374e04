// SPDX-License-Identifier: MIT
#include "platform/Hints.h"

#include <QApplication>
#include <QEvent>
#include <QStatusBar>
#include <QVariant>
#include <QWidget>

namespace zomir {

namespace {
const char* const kHintProperty = "zomirHint";
const char* const kBarProperty = "zomirHintBar";

QStatusBar* HintBar(const QWidget* window)
{
    return qobject_cast<QStatusBar*>(window->property(kBarProperty).value<QObject*>());
}

// Follows the pointer through Enter and Leave. Qt sends Enter only to the widgets the pointer
// newly enters: going back from a control to its container brings a Leave of the control
// and no Enter of the container, so a Leave shows the container's hint. A Leave always
// comes before the Enter of the same move, so the entered control has the last word.
class HintFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Enter && type != QEvent::HoverEnter && type != QEvent::Leave)
            return false;
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        QStatusBar* bar = HintBar(widget->window());
        if (!bar)
            return false;
        if (type == QEvent::Leave)
            ShowHint(bar, widget->isWindow() ? QString() : EffectiveHint(widget->parentWidget()));
        else
            ShowHint(bar, EffectiveHint(widget));
        return false;
    }

private:
    static void ShowHint(QStatusBar* bar, const QString& hint)
    {
        if (bar->currentMessage() != hint)
            bar->showMessage(hint);
    }
};

void InstallFilter()
{
    static HintFilter* filter = nullptr;
    if (!filter) {
        filter = new HintFilter(qApp);
        qApp->installEventFilter(filter);
    }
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
    InstallFilter();
    window->setProperty(kBarProperty, QVariant::fromValue<QObject*>(bar));
}

} // namespace zomir
