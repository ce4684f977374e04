// SPDX-License-Identifier: MIT
#include "NetworkWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/FileBytes.h"
#include "Look.h"
#include "network/NetworkDiagram.h"
#include "PictureButtons.h"
#include "PicturePainter.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/Help.h"
#include "platform/Locale.h"
#include "plot/SvgWriter.h"

namespace zomir {

namespace {

// Topic of "help 2.0.hlp", shared with the report window's button that opens the window.
constexpr int kHelpTopic = 45;

// How the sheet fills the window.
enum Zoom { kWholeSheet, kSheetWidth, kActualSize };

// Files are drawn at twice the sheet's size at least, so that they stay sharp when enlarged.
constexpr qreal kFileRatio = 2;

// Used twice: the sheet view paints it round the sheet, and the scroll area's palette takes it
// too, so no edge shows where the view is smaller than the viewport.
const QColor kDesk(0x80, 0x80, 0x80);

QToolButton* MakeArrow(QWidget* parent, const char* name, Qt::ArrowType arrow)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    return button;
}

// The bytes pass with their explicit length, because a PNG holds zero bytes that would cut a plain
// C string short.
void Save(const QByteArray& bytes, const std::string& fileName)
{
    SaveFileBytes(fileName, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace

// One sheet on a grey desk, as large as the view allows with its proportions kept.
class NetworkSheetView : public QWidget {
public:
    // WA_OpaquePaintEvent tells Qt not to erase the background first, so paintEvent must cover the
    // whole widget itself; its fillRect does that before anything else.
    explicit NetworkSheetView(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("SheetView"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The view keeps only the pointer and does not own the sheet. The window points it into its
    // sheets_ vector, so after that vector is replaced this must be called again before the next
    // paint.
    void setSheet(const Picture* sheet)
    {
        sheet_ = sheet;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), kDesk);
        // No sheet set, or one without a size, leaves the bare desk; the check also keeps the
        // divisions below from a zero divisor.
        if (!sheet_ || sheet_->Width <= 0 || sheet_->Height <= 0)
            return;
        // The smaller ratio wins, so the sheet fits in both directions. A 1000 x 500 sheet in a
        // 900 x 600 view gives min(0.9, 1.2) = 0.9, is drawn 900 x 450 and starts 75 pixels down.
        const qreal scale = std::min(width() / sheet_->Width, height() / sheet_->Height);
        const QSizeF drawn(sheet_->Width * scale, sheet_->Height * scale);
        painter.translate((width() - drawn.width()) / 2, (height() - drawn.height()) / 2);
        painter.scale(scale, scale);
        // Set after the translation and scaling, so the rectangle is in the sheet's own units;
        // whatever the picture draws beyond its edges stays off the desk.
        painter.setClipRect(QRectF(0, 0, sheet_->Width, sheet_->Height));
        PaintPicture(painter, *sheet_);
    }

private:
    const Picture* sheet_ = nullptr;
};

// layoutSheets comes last because it writes to the controls that createControls makes. The tree is
// still empty then, so the window starts with the "nothing to draw" text and with copying and
// saving disabled.
NetworkWindow::NetworkWindow(DialogSet& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), pngDialog_(dialogs.pictureDialog(this, PictureKind::Png)),
      svgDialog_(dialogs.pictureDialog(this, PictureKind::Svg))
{
    setObjectName(QStringLiteral("NetworkForm"));
    setWindowTitle(QStringLiteral("Схема сети"));
    setFont(MakeFont(kWindowFont));
    SetHelpFile(this, QStringLiteral("help 2.0.hlp"));
    SetHelpContext(this, kHelpTopic);
    createControls();
    createConnections();
    InstallHelpKey(this);
    layoutSheets();
}

void NetworkWindow::createControls()
{
    auto* top = new QHBoxLayout;
    PreviousSheetButton = MakeArrow(this, "PreviousSheetButton", Qt::LeftArrow);
    SheetComboBox = new QComboBox(this);
    SheetComboBox->setObjectName(QStringLiteral("SheetComboBox"));
    SheetComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    NextSheetButton = MakeArrow(this, "NextSheetButton", Qt::RightArrow);
    ZoomComboBox = new QComboBox(this);
    ZoomComboBox->setObjectName(QStringLiteral("ZoomComboBox"));
    ZoomComboBox->addItems({QStringLiteral("Лист целиком"), QStringLiteral("По ширине листа"),
                            QStringLiteral("100 %")});
    ZoomComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    SummaryLabel = new QLabel(this);
    SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));
    SetTextColor(SummaryLabel, kNavy);
    top->addWidget(PreviousSheetButton);
    top->addWidget(SheetComboBox);
    top->addWidget(NextSheetButton);
    top->addSpacing(12);
    top->addWidget(ZoomComboBox);
    top->addSpacing(12);
    top->addWidget(SummaryLabel, 1);

    SheetScrollArea = new QScrollArea(this);
    SheetScrollArea->setObjectName(QStringLiteral("SheetScrollArea"));
    SheetScrollArea->setAlignment(Qt::AlignCenter);
    // The scroll area must not size the view, since fitView does so for each zoom.
    SheetScrollArea->setWidgetResizable(false);
    QPalette desk = SheetScrollArea->palette();
    desk.setColor(QPalette::Window, kDesk);
    SheetScrollArea->setPalette(desk);
    SheetScrollArea->setBackgroundRole(QPalette::Window);
    view_ = new NetworkSheetView(SheetScrollArea);
    SheetScrollArea->setWidget(view_);
    // The filter sits on the viewport rather than on the window, so that eventFilter sees the size
    // change of the very area the sheet has to fill.
    SheetScrollArea->viewport()->installEventFilter(this);

    const PictureButtons buttons = MakePictureButtons(this);
    CopyButton = buttons.Copy;
    SavePngButton = buttons.SavePng;
    SaveSvgButton = buttons.SaveSvg;
    CloseButton = buttons.Close;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top);
    layout->addWidget(SheetScrollArea, 1);
    layout->addLayout(buttons.Row);
    // An A4 sheet lying, whole, on a screen of 1024 x 768.
    resize(900, 680);
}

void NetworkWindow::createConnections()
{
    // activated comes only from the user's choice, not from setCurrentIndex, so showSheet can set
    // the box without being called again.
    connect(SheetComboBox, &QComboBox::activated, this, [this](int index) { showSheet(index); });
    connect(PreviousSheetButton, &QToolButton::clicked, this, [this] { showSheet(current_ - 1); });
    connect(NextSheetButton, &QToolButton::clicked, this, [this] { showSheet(current_ + 1); });
    connect(ZoomComboBox, &QComboBox::currentIndexChanged, this, [this] { fitView(); });
    connect(CopyButton, &QPushButton::clicked, this, &NetworkWindow::copySheet);
    connect(SavePngButton, &QPushButton::clicked, this, &NetworkWindow::savePng);
    connect(SaveSvgButton, &QPushButton::clicked, this, &NetworkWindow::saveSvg);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
}

// The tree is built before any member changes. The swap then keeps the old tree at hand: if the
// layout throws, it goes back, and tree_ again matches the sheets still on show.
void NetworkWindow::showNetwork(const ReportTable& table)
{
    Guarded([&] {
        NetworkTree tree = BuildNetwork(table);
        std::swap(tree_, tree);
        try {
            layoutSheets();
        } catch (...) {
            std::swap(tree_, tree);
            throw;
        }
    });
}

// The sheets of the network in the font the screen and the files draw them in.
void NetworkWindow::layoutSheets()
{
    const DiagramSheet sheet;
    const TextMetrics metrics = MeasureIn(PictureFont(sheet.FontFamily.c_str(), sheet.FontSize));
    // Laid out into a local first, so that an exception here leaves sheets_, the view's pointer
    // and the controls untouched.
    std::vector<Picture> sheets = LayoutNetworkDiagram(tree_, sheet, metrics, CurrentNumberFormat());
    // This destroys the pictures the view points at; showSheet at the end of the function gives it
    // the new one, before control returns to the event loop and a paint can come.
    sheets_ = std::move(sheets);
    // Keeps the sheet shown where it still exists, otherwise takes the last: with index 4 and
    // three new sheets, it becomes 2.
    current_ = std::clamp(current_, 0, static_cast<int>(sheets_.size()) - 1);
    fillSheetChoice();

    const int points = static_cast<int>(tree_.Points.size());
    if (points == 0)
        SummaryLabel->setText(QStringLiteral("Нечего рисовать: в отчете нет точек с исходными данными расчета"));
    else
        SummaryLabel->setText(QStringLiteral("Точек на схеме: %1").arg(points));
    for (QPushButton* button : {CopyButton, SavePngButton, SaveSvgButton})
        button->setEnabled(points > 0);
    showSheet(current_);
}

void NetworkWindow::fillSheetChoice()
{
    // Clearing and refilling moves the box's current index, and the first item added becomes
    // current; showSheet later sets the index back to current_.
    const QSignalBlocker blocker(SheetComboBox);
    SheetComboBox->clear();
    const int count = static_cast<int>(sheets_.size());
    for (int s = 0; s < count; ++s)
        SheetComboBox->addItem(QStringLiteral("Лист %1 из %2").arg(s + 1).arg(count));
    SheetComboBox->setEnabled(count > 1);
}

void NetworkWindow::showSheet(int sheet)
{
    const int count = static_cast<int>(sheets_.size());
    // A sheet outside the range changes nothing, which lets the arrows and the page keys pass
    // current_ - 1 or current_ + 1 unchecked.
    if (sheet < 0 || sheet >= count)
        return;
    current_ = sheet;
    {
        const QSignalBlocker blocker(SheetComboBox);
        SheetComboBox->setCurrentIndex(sheet);
    }
    PreviousSheetButton->setEnabled(sheet > 0);
    NextSheetButton->setEnabled(sheet + 1 < count);
    view_->setSheet(&sheets_[sheet]);
    SheetScrollArea->verticalScrollBar()->setValue(0);
    fitView();
}

// The view as large as the zoom asks: the viewport, its width, or the sheet's own size.
void NetworkWindow::fitView()
{
    if (sheets_.empty())
        return;
    const Picture& sheet = sheets_[current_];
    // The size the viewport would have with no scroll bars, so the result does not depend on
    // whether bars happen to be visible now.
    const QSize area = SheetScrollArea->maximumViewportSize();
    const int bar = SheetScrollArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, SheetScrollArea);
    QSize size;
    switch (ZoomComboBox->currentIndex()) {
    case kSheetWidth: {
        int width = area.width();
        // With an area of 900 x 600 and a 1000 x 700 sheet, the height would be 630, more than
        // 600, so a vertical bar appears. If it is 16 wide, the view becomes 884 x 619 and needs
        // no horizontal bar.
        if (width * sheet.Height / sheet.Width > area.height())
            width -= bar;  // the vertical scroll bar takes its part of the width
        size = QSize(width, static_cast<int>(std::lround(width * sheet.Height / sheet.Width)));
        break;
    }
    case kActualSize:
        // Rounded up, so that a fractional sheet size never makes the view's scale fall below 1.
        size = QSize(static_cast<int>(std::ceil(sheet.Width)), static_cast<int>(std::ceil(sheet.Height)));
        break;
    default:
        // The view takes the whole area, and its paintEvent keeps the proportions and centres the
        // sheet.
        size = area;
        break;
    }
    view_->resize(size.expandedTo(QSize(1, 1)));
}

bool NetworkWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the viewport handles its own resize, so the refit waits for the event
    // loop instead of resizing the view in the middle of it. The event itself goes on as usual.
    if (watched == SheetScrollArea->viewport() && event->type() == QEvent::Resize &&
        ZoomComboBox->currentIndex() == kWholeSheet)
        QTimer::singleShot(0, this, &NetworkWindow::fitView);
    return QWidget::eventFilter(watched, event);
}

void NetworkWindow::keyPressEvent(QKeyEvent* event)
{
    // Page Up and Page Down turn the sheets when the whole sheet is in view.
    if (ZoomComboBox->currentIndex() == kWholeSheet && event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)) {
        // On the first or last sheet the key turns nothing but is still accepted, so it does not
        // travel on to the parent.
        showSheet(current_ + (event->key() == Qt::Key_PageDown ? 1 : -1));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QImage NetworkWindow::sheetImage(int sheet, qreal pixelRatio) const
{
    // at() throws for an index without a sheet; a negative one becomes a huge unsigned value and
    // throws as well.
    return PictureImage(sheets_.at(static_cast<std::size_t>(sheet)), pixelRatio);
}

std::string NetworkWindow::offeredName(const char* extension) const
{
    QString name = windowTitle();
    // The sheet number, counted from one, is added only when there are several: the third sheet as
    // PNG is offered as "Схема сети, лист 3.png".
    if (sheets_.size() > 1)
        name += QStringLiteral(", лист %1").arg(current_ + 1);
    return CoreFileName(name + QLatin1Char('.') + QLatin1String(extension));
}

void NetworkWindow::copySheet()
{
    Guarded([this] {
        // An ordinary screen of ratio 1 still gives a picture at 2, while a screen of ratio 3
        // gives 3.
        QApplication::clipboard()->setImage(sheetImage(current_, std::max<qreal>(kFileRatio, devicePixelRatioF())));
    });
}

void NetworkWindow::savePng()
{
    Guarded([this] {
        std::string fileName = offeredName("png");
        if (!pngDialog_->Execute(fileName))
            return;
        // The PNG is encoded in memory, so that the file is written in one step through the same
        // Save as the SVG.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        sheetImage(current_, std::max<qreal>(kFileRatio, devicePixelRatioF())).save(&buffer, "PNG");
        Save(bytes, fileName);
    });
}

void NetworkWindow::saveSvg()
{
    Guarded([this] {
        std::string fileName = offeredName("svg");
        if (!svgDialog_->Execute(fileName))
            return;
        // Written from the laid-out picture itself, not from an image, so no pixel ratio plays a
        // part here.
        Save(QByteArray::fromStdString(WriteSvg(sheets_.at(static_cast<std::size_t>(current_)))), fileName);
    });
}

// The number format goes into the sheets when they are laid out, so a repaint would keep the old
// separators; the sheets are made anew from the tree already held.
void NetworkWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // New separators: the program reads them on the same change, so lay out after it.
    if (event->type() == QEvent::LocaleChange)
        QTimer::singleShot(0, this, [this] { Guarded([this] { layoutSheets(); }); });
}

} // namespace zomir
