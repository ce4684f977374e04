// SPDX-License-Identifier: MIT
#include "ReachWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "calc/ProtectionReach.h"
#include "common/FileBytes.h"
#include "common/NumberText.h"
#include "Look.h"
#include "note/WindowTexts.h"
#include "PictureButtons.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Locale.h"
#include "plot/ReachPicture.h"
#include "ReachPlot.h"

namespace zomir {

namespace {

// Topic of "help 2.1.hlp".
constexpr int kHelpTopic = 37;

const FontSpec kCaptionFont{"Times New Roman", 10};
const FontSpec kReachFont{"Arial", 9, true};

// Stands on the reach line after a computation has thrown; a circuit without segments gets
// kReachNoSegment instead.
const QString kNone = QString::fromUtf8(kNoValue);
// The plot's colour of what fails.
const QColor kWarning(kReachWarning.Red, kReachWarning.Green, kReachWarning.Blue);

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

QLabel* MakeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// Both save dialogs are made once, here, and reused for every export. `record` is kept by
// reference, so it must outlive the window. Until setCalculation is called the window stays in its
// empty state, with the picture buttons disabled.
ReachWindow::ReachWindow(const CalcRecord& record, DialogSet& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), record_(record), pngDialog_(dialogs.pictureDialog(this, PictureKind::Png)),
      svgDialog_(dialogs.pictureDialog(this, PictureKind::Svg))
{
    setObjectName(QStringLiteral("ReachForm"));
    setWindowTitle(QStringLiteral("Предельная длина линии"));
    setFont(MakeFont(kWindowFont));
    SetHelpFile(this, QStringLiteral("help 2.1.hlp"));
    SetHelpContext(this, kHelpTopic);
    createControls();
    createConnections();
    InstallHelpKey(this);
    // Writes to the labels, the plot and the buttons, so it has to come after createControls.
    showNothing(QString::fromUtf8(kReachNoSegment));
}

void ReachWindow::createControls()
{
    auto* top = new QHBoxLayout;
    QLabel* caption = MakeCaption(this, QStringLiteral("Участок, длина которого изменяется:"), 0, 0, kCaptionFont, kMaroon);
    SegmentComboBox = new QComboBox(this);
    SegmentComboBox->setObjectName(QStringLiteral("SegmentComboBox"));
    SegmentComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    top->addWidget(caption);
    top->addWidget(SegmentComboBox);
    top->addStretch(1);
    BasisLabel = MakeLabel(this, "BasisLabel");
    BasisLabel->setText(QStringLiteral("по последнему успешному расчету"));
    SetTextColor(BasisLabel, kNavy);
    QFont italic = BasisLabel->font();
    italic.setItalic(true);
    BasisLabel->setFont(italic);
    top->addWidget(BasisLabel);

    // An empty rectangle will do, since the window's layout places the panel.
    QFrame* panel = MakeWhitePanel(this, QRect());
    panel->setObjectName(QStringLiteral("ValuePanel"));
    auto* values = new QVBoxLayout(panel);
    values->setContentsMargins(8, 6, 8, 6);
    values->setSpacing(3);
    ReachLabel = MakeLabel(panel, "ReachLabel");
    ReachLabel->setFont(MakeFont(kReachFont));
    MarginLabel = MakeLabel(panel, "MarginLabel");
    LengthLabel = MakeLabel(panel, "LengthLabel");
    IokzLabel = MakeLabel(panel, "IokzLabel");
    TokSRLabel = MakeLabel(panel, "TokSRLabel");
    for (QLabel* label : {ReachLabel, MarginLabel, LengthLabel, IokzLabel, TokSRLabel})
        values->addWidget(label);

    Plot = new ReachPlot(this);

    const PictureButtons buttons = MakePictureButtons(this);
    CopyButton = buttons.Copy;
    SavePngButton = buttons.SavePng;
    SaveSvgButton = buttons.SaveSvg;
    CloseButton = buttons.Close;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top);
    layout->addWidget(panel);
    // The only row with a stretch factor, so extra window height goes to the plot.
    layout->addWidget(Plot, 1);
    layout->addLayout(buttons.Row);
    resize(640, 520);
}

void ReachWindow::createConnections()
{
    // The activated signal comes only from a choice the user makes, not from the program setting
    // the index.
    connect(SegmentComboBox, &QComboBox::activated, this, &ReachWindow::segmentChosen);
    connect(CopyButton, &QPushButton::clicked, this, &ReachWindow::copyPlot);
    connect(SavePngButton, &QPushButton::clicked, this, &ReachWindow::savePng);
    connect(SaveSvgButton, &QPushButton::clicked, this, &ReachWindow::saveSvg);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
}

// The copy comes first because both later steps read calculated_: the list is filled from its
// segments, and refresh then computes the reach for the segment selected there.
void ReachWindow::setCalculation(const CalcRecord& calculated)
{
    calculated_ = calculated;
    fillSegments();
    refresh();
}

// The segments in use; the one chosen before stays chosen while it is in use, else the last.
void ReachWindow::fillSegments()
{
    // Read before clear(), which drops the items together with their data.
    const QVariant chosen = SegmentComboBox->currentData();
    const QSignalBlocker blocker(SegmentComboBox);
    SegmentComboBox->clear();
    for (const int segment : SegmentsInUse(calculated_))
        SegmentComboBox->addItem(Text(SegmentName(segment)), segment);
    // With segments 1, 2 and 3 listed and 2 chosen, a calculation that uses 1 and 2 keeps 2. One
    // that uses only 1 makes findData return -1, and the last entry, index 0, is taken. With no
    // segments the index becomes -1, which is no selection.
    const int kept = chosen.isValid() ? SegmentComboBox->findData(chosen) : -1;
    SegmentComboBox->setCurrentIndex(kept >= 0 ? kept : SegmentComboBox->count() - 1);
}

// A failure first empties the window and is then thrown on, so that Guarded still deals with it.
void ReachWindow::refresh()
{
    Guarded([this] {
        try {
            showReach();
        } catch (...) {
            // Nothing half-computed stays on the screen.
            showNothing(kNone);
            throw;
        }
    });
}

void ReachWindow::showReach()
{
    if (SegmentComboBox->count() == 0) {
        showNothing(QString::fromUtf8(kReachNoSegment));
        return;
    }
    // The calculation as it was, with the device as it is now.
    CalcRecord record = calculated_;
    const CalcRecord& program = record_;
    // Only these two fields come from the program's record. If the reach comes to depend on
    // another field of the device, that field has to be copied here too, or it will keep its value
    // from the last calculation.
    record.TokSR = program.TokSR;
    record.DeviceKind = program.DeviceKind;
    const int segment = SegmentComboBox->currentData().toInt();
    const NumberFormat& format = CurrentNumberFormat();

    // Everything is computed and formatted before any text changes.
    const ProtectionReach reach = FindProtectionReach(record, segment);
    const SegmentLoop loop = LoopAlongSegment(record, segment);
    const ReachTexts texts = MakeReachTexts(reach, format);
    // The caption is made from the program's record, not from the merged copy. This call can still
    // throw, which is why it stands before the first label is changed.
    Plot->setReach(reach, loop, format, ReachCaption(reach, program, format));

    ReachLabel->setText(Text(texts.Reach));
    MarginLabel->setText(Text(texts.Margin));
    // Set on every pass, because the label would otherwise keep the warning colour of an earlier
    // shortage.
    SetTextColor(MarginLabel, texts.Shortage ? kWarning : Qt::black);
    LengthLabel->setText(Text(texts.Length));
    IokzLabel->setText(Text(texts.Iokz));
    TokSRLabel->setText(Text(texts.TokSR));
    for (QPushButton* button : {CopyButton, SavePngButton, SaveSvgButton})
        button->setEnabled(true);
}

// Brings the whole window into its empty state, with `reachText` on the reach line. The picture
// buttons go off together with the plot, as there is no curve to export; showReach turns them on
// again as its last step.
void ReachWindow::showNothing(const QString& reachText)
{
    Plot->clear();
    const ReachTexts texts = NoReachTexts(reachText.toStdString());
    ReachLabel->setText(Text(texts.Reach));
    MarginLabel->setText(Text(texts.Margin));
    SetTextColor(MarginLabel, Qt::black);
    LengthLabel->setText(Text(texts.Length));
    IokzLabel->setText(Text(texts.Iokz));
    TokSRLabel->setText(Text(texts.TokSR));
    for (QPushButton* button : {CopyButton, SavePngButton, SaveSvgButton})
        button->setEnabled(false);
}

void ReachWindow::segmentChosen()
{
    refresh();
}

void ReachWindow::copyPlot()
{
    // At least two image pixels go to each logical one: a screen ratio of 1 or 1.5 gives 2, a
    // ratio of 3 stays 3.
    Guarded([this] { QApplication::clipboard()->setImage(Plot->picture(std::max<qreal>(2, devicePixelRatioF()))); });
}

void ReachWindow::savePng()
{
    Guarded([this] {
        std::string fileName;
        if (!pngDialog_->Execute(fileName))
            return;
        // The PNG is encoded in memory first, so it reaches the file through SaveFileBytes just as
        // the SVG does.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        Plot->picture(std::max<qreal>(2, devicePixelRatioF())).save(&buffer, "PNG");
        SaveFileBytes(fileName, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    });
}

void ReachWindow::saveSvg()
{
    Guarded([this] {
        std::string fileName;
        if (!svgDialog_->Execute(fileName))
            return;
        // Kept in a local variable because the view passed to SaveFileBytes does not own the
        // bytes.
        const QByteArray bytes = Plot->svg();
        SaveFileBytes(fileName, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    });
}

void ReachWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // New separators: the program reads them on the same change, so show the texts after it.
    if (event->type() == QEvent::LocaleChange)
        QTimer::singleShot(0, this, &ReachWindow::refresh);
}

} // namespace zomir
