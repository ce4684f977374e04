// SPDX-License-Identifier: MIT
// The help viewer: a window of its own that shows one topic page at a time, with the contents
// and back/forward navigation. It never blocks the program and a modal dialog never blocks it.
#pragma once
#include <QString>
#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace zomir {

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows the page of the topic, or a page that says that the topic or the file is missing.
    void showTopic(const QString& file, int context);
    void showContents();

    // The page shown: its resource address, empty for a "not found" text.
    QString currentPage() const;
    QString text() const;  // the shown page as plain text

private:
    QTextBrowser* HelpBrowser = nullptr;
    QPushButton* ContentsButton = nullptr;
    QPushButton* BackButton = nullptr;
    QPushButton* ForwardButton = nullptr;
    bool showingMissing_ = false;
};

// Opens the viewer (creating it at the first request) on a topic and brings it to the front.
// While a modal window is open the viewer is its child window, which the modal window does not
// block: an open viewer moves under each modal window that shows and back when it hides.
void ShowHelpViewer(const QString& file, int context);

// The viewer, if one is open; nullptr before the first request and after it was closed.
HelpViewer* CurrentHelpViewer();

// The text shown for a topic that the program does not have.
QString MissingTopicText(const QString& file, int context);

} // namespace zomir
