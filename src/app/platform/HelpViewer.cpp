// SPDX-License-Identifier: MIT
#include "platform/HelpViewer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/Help.h"

namespace zomir {

namespace {
QPointer<HelpViewer> viewer;

const QString kContentsPage = QStringLiteral(":/help/index.html");

// Makes the viewer a window of its own under `owner` (a modal window, or none), where it was
// on the screen. A visible viewer stays visible and leaves the focus where it is.
void MoveViewerUnder(QWidget* owner)
{
    if (!viewer || viewer->parentWidget() == owner)
        return;
    const QRect place = viewer->geometry();
    const bool visible = viewer->isVisible();
    viewer->setParent(owner, Qt::Window);
    viewer->setGeometry(place);
    if (visible) {
        viewer->setAttribute(Qt::WA_ShowWithoutActivating, true);
        viewer->show();
        viewer->setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
}

// A modal window blocks every window but itself and its own child windows. So that the viewer
// stays usable whatever dialog opens after it, an open viewer becomes the child window of each
// modal window that shows, and when that one hides, of the modal window under it, or of none.
class ModalFollower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide) || !viewer || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (window == viewer || !window->isWindow() || !window->isModal())
            return false;
        if (type == QEvent::Show) {
            // The Show event comes before Qt counts the window as modal. A viewer shown under
            // it now would be judged against the modal windows before it, found blocked by the
            // one under it, and stay so: it moves once the window is shown.
            QMetaObject::invokeMethod(
                this,
                [shown = QPointer<QWidget>(window)] {
                    if (shown && shown->isVisible() && shown->isModal())
                        MoveViewerUnder(shown);
                },
                Qt::QueuedConnection);
        } else if (viewer->parentWidget() == window) {
            QWidget* next = QApplication::activeModalWidget();
            MoveViewerUnder(next == window ? nullptr : next);
        }
        return false;
    }
};

QUrl PageUrl(const QString& resourcePath)
{
    // ":/help/x.html" -> "qrc:/help/x.html", so that links between pages resolve.
    return QUrl(QStringLiteral("qrc") + resourcePath);
}
} // namespace

QString MissingTopicText(const QString& file, int context)
{
    if (file.trimmed().isEmpty())
        return QStringLiteral("Для этого окна справка не предусмотрена (файл справки не указан).");
    if (!HelpFileExists(file))
        return QStringLiteral("Файл справки «%1» не найден, поэтому раздел %2 показать нельзя.").arg(file).arg(context);
    return QStringLiteral("Раздел %1 справки «%2» не найден.").arg(context).arg(file);
}

HelpViewer::HelpViewer(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Справка Зомир"));
    setAttribute(Qt::WA_DeleteOnClose);

    ContentsButton = new QPushButton(QStringLiteral("Содержание"), this);
    ContentsButton->setObjectName(QStringLiteral("ContentsButton"));
    BackButton = new QPushButton(QStringLiteral("< Назад"), this);
    BackButton->setObjectName(QStringLiteral("BackButton"));
    BackButton->setEnabled(false);
    ForwardButton = new QPushButton(QStringLiteral("Вперед >"), this);
    ForwardButton->setObjectName(QStringLiteral("ForwardButton"));
    ForwardButton->setEnabled(false);

    HelpBrowser = new QTextBrowser(this);
    HelpBrowser->setObjectName(QStringLiteral("HelpBrowser"));
    HelpBrowser->setOpenExternalLinks(false);
    HelpBrowser->setOpenLinks(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ContentsButton);
    buttons->addWidget(BackButton);
    buttons->addWidget(ForwardButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(HelpBrowser);

    connect(ContentsButton, &QPushButton::clicked, this, &HelpViewer::showContents);
    connect(BackButton, &QPushButton::clicked, HelpBrowser, &QTextBrowser::backward);
    connect(ForwardButton, &QPushButton::clicked, HelpBrowser, &QTextBrowser::forward);
    connect(HelpBrowser, &QTextBrowser::sourceChanged, this, [this] { showingMissing_ = false; });
    connect(HelpBrowser, &QTextBrowser::backwardAvailable, BackButton, &QPushButton::setEnabled);
    connect(HelpBrowser, &QTextBrowser::forwardAvailable, ForwardButton, &QPushButton::setEnabled);

    resize(640, 560);
}

void HelpViewer::showTopic(const QString& file, int context)
{
    if (HelpTopicExists(file, context)) {
        showingMissing_ = false;
        HelpBrowser->setSource(PageUrl(HelpTopicPath(file, context)));
        return;
    }
    // A text of its own, not a page: "back" returns to the page shown before it.
    showingMissing_ = true;
    HelpBrowser->setHtml(QStringLiteral("<h3>Справка Зомир</h3><p>%1</p><p><a href=\"%2\">Содержание справки</a></p>")
                             .arg(MissingTopicText(file, context).toHtmlEscaped(), PageUrl(kContentsPage).toString()));
}

void HelpViewer::showContents()
{
    showingMissing_ = false;
    HelpBrowser->setSource(PageUrl(kContentsPage));
}

QString HelpViewer::currentPage() const
{
    const QUrl source = HelpBrowser->source();
    if (showingMissing_ || source.isEmpty())
        return {};
    return QStringLiteral(":") + source.path();
}

QString HelpViewer::text() const
{
    return HelpBrowser->toPlainText();
}

void ShowHelpViewer(const QString& file, int context)
{
    // A modal window blocks every window but its own children: the viewer follows the modal
    // window that is open, and is a free window again when none is.
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == viewer)
        owner = nullptr;
    if (!viewer) {
        viewer = new HelpViewer(owner);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            viewer->move(area.right() - viewer->width() - 16, area.top() + 16);
        }
        // Watches the windows only while there is a viewer to move.
        qApp->installEventFilter(new ModalFollower(viewer));
    } else {
        MoveViewerUnder(owner);
    }
    viewer->showTopic(file, context);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

HelpViewer* CurrentHelpViewer()
{
    return viewer;
}

} // namespace zomir
