// SPDX-License-Identifier: MIT
// Windows tells every top-level window that the user changed the regional settings with
// WM_SETTINGCHANGE and the section name "intl". Qt keeps reading the separators through the
// locale identifier it cached at start and sends no LocaleChange to widgets on Windows, so the
// broadcast is caught here: the cached system locale is dropped (a QSystemLocale made and
// destroyed makes Qt read it again), then LocaleChange goes to the application object and to
// every window, as Qt sends it on Linux.
#include "platform/LocaleWatch.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QtCore/private/qlocale_p.h>
#include <cwchar>
#include <windows.h>

namespace zomir {

namespace {

bool IsRegionalSettingsChange(const MSG& message)
{
    return message.message == WM_SETTINGCHANGE && message.lParam != 0 &&
           std::wcscmp(reinterpret_cast<const wchar_t*>(message.lParam), L"intl") == 0;
}

void ApplyRegionalSettingsChange()
{
    { QSystemLocale rereadOnNextUse; }
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    // Each window and its controls, as QApplication passes a change on to them elsewhere.
    const QList<QPointer<QWidget>> widgets = [] {
        QList<QPointer<QWidget>> all;
        for (QWidget* widget : QApplication::allWidgets())
            all.append(widget);
        return all;
    }();
    for (const QPointer<QWidget>& widget : widgets) {
        if (widget && !widget->testAttribute(Qt::WA_SetLocale)) {
            QEvent widgetChange(QEvent::LocaleChange);
            QCoreApplication::sendEvent(widget, &widgetChange);
        }
    }
}

class SettingChangeFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "windows_generic_MSG" || !IsRegionalSettingsChange(*static_cast<MSG*>(message)))
            return false;
        // Every top-level window gets the broadcast: the change is applied once, after them.
        if (!pending_) {
            pending_ = true;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [this] {
                    pending_ = false;
                    ApplyRegionalSettingsChange();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool pending_ = false;
};

} // namespace

void WatchRegionalSettings()
{
    static SettingChangeFilter* filter = nullptr;
    if (filter != nullptr || QCoreApplication::instance() == nullptr)
        return;
    filter = new SettingChangeFilter;
    QCoreApplication::instance()->installNativeEventFilter(filter);
}

} // namespace zomir
