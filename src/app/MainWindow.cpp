// SPDX-License-Identifier: MIT
#include "MainWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <utility>

#include "AboutDialog.h"
#include "calc/ShortCircuit.h"
#include "common/NumberText.h"
#include "device/ProtectiveDevice.h"
#include "DeviceDialog.h"
#include "Glyphs.h"
#include "Look.h"
#include "note/WindowTexts.h"
#include "platform/DialogSet.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Hints.h"
#include "platform/Locale.h"
#include "PointNameDialog.h"
#include "ProgramIcon.h"
#include "ReachWindow.h"
#include "ReportWindow.h"
#include "ResultsWindow.h"

namespace zomir {

namespace {

// Builds the main window at fixed pixel positions and carries data between its fields, the
// calculation and the other windows. The field texts are read into a CircuitInput, Calculate fills
// record_ from them, and the outcome goes to the labels here and, through writeResults, to the
// results window. The other windows are made on first use, so code that must not create one tests
// its pointer instead of calling its accessor. refreshOpenedPoint brings the title and the replace
// button up to date after edits, calculations and changes of the device or the report. The widgets
// must exist before the keyboard order is set and the signals are connected.
constexpr int kClientWidth = 752;
// Includes the status bar: the client widget gets 529 - 19 = 510 pixels, and the bottom buttons
// end at 466 + 33 = 499.
constexpr int kClientHeight = 529;
constexpr int kStatusBarHeight = 19;
constexpr int kFieldHeight = 21;

// Plain descriptions, not QFont objects: constants at namespace scope are initialised at program
// start, and a QFont needs the application object to exist first. MakeFont turns them into fonts
// when the widgets are built.
const FontSpec kCaptionFont{"Times New Roman", 10};
const FontSpec kHeadingFont{"Georgia", 10, true};

const QStringList kPowers{"25", "40", "63", "100", "160", "250", "320", "400", "630", "800", "1000", "1250", "1600", "2500"};
const QStringList kWindKinds{"Y/Y-0", "T/Y-0", "Y/Z-0"};
// The order matters beyond the list: createLineGrid takes item 0 as the initial kind of the first
// row and item 1 for the rows below it.
const QStringList kKindsOfLine{"Кабель с бумажной изоляцией", "Кабель с ПВХ изоляцией", "Воздушная"};
// As with the kinds of line, the first row starts with item 0 and the other rows with item 1, so
// reordering changes the initial values.
const QStringList kMaterials{"Алюминий", "Медь"};
// Serves both the phase and the neutral column. "0" has to stay among the items, since it is the
// initial text of both fields in each row.
const QStringList kSections{"0", "1.5", "2.5", "4", "6", "10", "16", "25", "35", "50", "70", "95", "120", "150", "185", "240"};
const QStringList kParallelCounts{"нет", "2", "3", "4", "5", "6"};

const QString kTitle = QStringLiteral("Зомир 2.1");

// Help topics of "help 2.1.hlp".
constexpr int kWindowTopic = 1;
constexpr int kReplaceTopic = 42;
constexpr int kTransformerTopic = 31;
constexpr int kLineTopic = 32;
constexpr int kArcTopic = 33;

// The line grid: row i at y = 128 + 32 (i - 1); each column at its x and width.
constexpr int kFirstRowY = 128;
// The third row, for example, lies at 128 + 32 * 2 = 192. With fields 21 high, 11 pixels remain
// between one row and the next.
constexpr int kRowStep = 32;
// Place and width of one column, used for the fields of the rows and for centring the headings
// above them, so a column that is moved here takes its captions along.
struct GridColumn {
    int x;
    int width;
};
// The gap between columns is 23 pixels (208 + 153 = 361, next column at 384), except between the
// two section columns, which stand 11 apart under their common heading. The last column ends at
// 725, inside the frame's right edge at 744.
constexpr GridColumn kKindColumn{208, 153};
constexpr GridColumn kStuffColumn{384, 81};
constexpr GridColumn kLengthColumn{488, 41};
constexpr GridColumn kQuanParColumn{552, 49};
constexpr GridColumn kFfColumn{624, 45};
constexpr GridColumn kFnColumn{680, 45};

// For an editable box this is the text in its edit, so a typed value that is not among the items
// is returned too. The result is UTF-8.
std::string Text(const QComboBox* box)
{
    return box->currentText().toStdString();
}

std::string Text(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

// Gives names such as "FfLine2ComboBox" for ("FfLine", 2, "ComboBox"). Rows count from 1 here,
// while the widget arrays count from 0.
QString RowName(const char* prefix, int row, const char* kind)
{
    return QStringLiteral("%1%2%3").arg(QLatin1String(prefix)).arg(row).arg(QLatin1String(kind));
}

// A drop-down field with the narrower drop-down button, whose list opens at least as wide as
// its longest item, so that no item is cut short in a narrow field. The width is worked out
// when the list opens: the list's view is made on first use, not for every field at start.
class FieldComboBox : public QComboBox {
public:
    explicit FieldComboBox(QWidget* parent) : QComboBox(parent)
    {
        // setStyle delivers the StyleChange event before it returns, and within this constructor's
        // body the call already reaches the changeEvent below. The flag therefore covers just this
        // one event; a later change of style gets QComboBox's full handling.
        takingStyle_ = true;
        setStyle(NarrowButtonFieldStyle());
        takingStyle_ = false;
    }

    void showPopup() override
    {
        QAbstractItemView* list = MakeFieldList(this);
        // The width is that of the widest item plus the frame on both sides. The scroll bar is
        // added only for a list that has to scroll: with Qt's default of ten visible items, the 14
        // powers and 16 sections need it and the three winding kinds do not.
        int width = list->sizeHintForColumn(0) + 2 * list->frameWidth();
        if (count() > maxVisibleItems())
            width += list->verticalScrollBar()->sizeHint().width();
        // Has to come before the base call, which places and sizes the popup from the view's
        // limits. It is a minimum, so a field wider than its items still gets a list as wide as
        // itself.
        list->setMinimumWidth(width);
        QComboBox::showPopup();
    }

protected:
    // Bypasses QComboBox for the constructor's own style change and for nothing else; other
    // events, and style changes that come later, take the usual path.
    void changeEvent(QEvent* event) override
    {
        // QComboBox answers a new style by making the list's view, only to set it up by the
        // style; the list made on first opening (MakeFieldList) is set up by this same style.
        // A new field has no list, no edit and no size worked out yet, so nothing else depends
        // on the style.
        if (event->type() == QEvent::StyleChange && takingStyle_) {
            QWidget::changeEvent(event);
            return;
        }
        QComboBox::changeEvent(event);
    }

private:
    // True only while the constructor's setStyle call runs.
    bool takingStyle_ = false;
};

// An editable drop-down field that keeps the text the user typed: no completion, and Enter
// adds nothing to the list. The list is filled before the text is set, since filling an
// empty list replaces the edit text.
QComboBox* MakeField(QWidget* parent, const QString& name, const QStringList& items, const QString& text,
                     const QRect& rect, const QString& hint, int helpContext)
{
    auto* box = new FieldComboBox(parent);
    box->setObjectName(name);
    // Must come before the calls that use lineEdit() or setEditText: a combo box that is not
    // editable has no line edit, and lineEdit() would return null.
    SetPlainLineEdit(box);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    // The initial text is one of the items: make it the current one, so that the arrow keys
    // move on from it.
    if (const qsizetype index = items.indexOf(text); index >= 0)
        box->setCurrentIndex(int(index));
    // Comes after setCurrentIndex, which puts the current item's text into the edit. For "630" the
    // index is 8, so the down arrow goes on to "800"; a text that is no item would still be shown
    // as given.
    box->setEditText(text);
    box->setGeometry(rect);
    // A long item shows from its beginning, as typed texts do.
    box->lineEdit()->setCursorPosition(0);
    // The box is also the context object, so the connection ends with it and the captured pointer
    // cannot be used after its deletion.
    QObject::connect(box, &QComboBox::activated, box, [box] { box->lineEdit()->setCursorPosition(0); });
    SetHint(box, hint);
    SetHelpContext(box, helpContext);
    return box;
}

QLineEdit* MakeEdit(QWidget* parent, const QString& name, const QString& text, const QRect& rect, const QString& hint,
                    int helpContext)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setGeometry(rect);
    SetHint(edit, hint);
    SetHelpContext(edit, helpContext);
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QRect& rect, const QString& hint)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(rect);
    button->setAutoDefault(false);
    button->setDefault(false);
    SetHint(button, hint);
    return button;
}

// Captions stacked one under the other, centred over a column.
void CenteredCaptions(QWidget* parent, const QStringList& lines, int centreX, int firstY, const FontSpec& font,
                      const QColor& color = kMaroon)
{
    // Lines are 16 pixels apart, so three lines from 68 stand at 68, 84 and 100. That is why
    // two-line headings of the grid start at 84 and the one-line heading at 100: their last lines
    // share one height.
    int y = firstY;
    for (const QString& line : lines) {
        QLabel* label = MakeCaption(parent, line, 0, y, font, color);
        // The label is made at x = 0 first, because its width is known only once it has been sized
        // to its text; then it is moved so that its middle falls on centreX.
        label->move(centreX - label->width() / 2, y);
        y += 16;
    }
}

} // namespace

// Supplies the platform's dialogs by default. The other constructor takes any DialogSet, so a
// caller can provide its own.
MainWindow::MainWindow() : MainWindow(std::make_unique<PlatformDialogSet>()) {}

// Takes ownership of the dialog set. The report and reach windows are given a reference to it, so
// it must outlive them; the destructor deletes those windows before the members go.
MainWindow::MainWindow(std::unique_ptr<DialogSet> dialogs) : dialogs_(std::move(dialogs))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(kTitle);
    // With CustomizeWindowHint just the listed parts of the title bar are asked for. The maximise
    // button is left out, in keeping with the fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(ProgramIcon());
    setFont(MakeFont(kWindowFont));
    SetHelpFile(this, QStringLiteral("help 2.1.hlp"));
    SetHelpContext(this, kWindowTopic);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(kClientWidth, kClientHeight - kStatusBarHeight);
    setCentralWidget(client);

    // These functions store the widget pointers that the later steps use. connectHandlers comes
    // after them all, so that the initial texts do not set off refreshOpenedPoint while the report
    // buttons are still unset; refreshOpenedPoint itself needs both buttons.
    createMenus();
    createTopStrip(client);
    createTransformerFrame(client);
    createLineGrid(client);
    createArcFrame(client);
    createDeviceGroup(client);
    createResultPanel(client);
    createButtons(client);
    createStatusBar();
    setKeyboardOrder();
    connectHandlers();
    refreshOpenedPoint();

    InstallHelpKey(this);
    InstallHintTracking(this, StatusBar1);
    // The menu bar and the status bar around a client area of a fixed size; no resizing.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The window takes its final size here, before CenterOnScreen works out its place from it.
    adjustSize();
    CenterOnScreen(this);
}

// As children of this window the others would be deleted by the base class destructor anyway, but
// that runs after the members, record_ and dialogs_ among them, are gone. Windows that were never
// opened are null here, and deleting null does nothing.
MainWindow::~MainWindow()
{
    // The windows go before the record they refer to, the last made first.
    delete reachWindow_;
    delete aboutDialog_;
    delete reportWindow_;
    delete pointNameDialog_;
    delete deviceDialog_;
    delete resultsWindow_;
}

// Makes the window on first use and replays what writeResults stored until then. The stored writes
// run once and are dropped; from then on writeResults reaches the window directly.
ResultsWindow& MainWindow::resultsWindow()
{
    if (!resultsWindow_) {
        resultsWindow_ = new ResultsWindow(this);
        for (auto& [part, write] : pendingResults_)
            write(*resultsWindow_);
        pendingResults_.clear();
    }
    return *resultsWindow_;
}

// Writes to the results window, or keeps the write until that window exists. One write is kept for
// each part and a newer one replaces it, so three calculations before the first opening leave just
// the last. As `write` may run much later, it must own copies of its data and not refer to locals
// or to record_.
void MainWindow::writeResults(ResultsPart part, std::function<void(ResultsWindow&)> write)
{
    if (resultsWindow_)
        write(*resultsWindow_);
    else
        pendingResults_[part] = std::move(write);
}

// The connections are made together with the dialog, once, so repeated calls do not make a signal
// arrive twice.
DeviceDialog& MainWindow::deviceDialog()
{
    if (!deviceDialog_) {
        deviceDialog_ = new DeviceDialog(record_, this);
        connect(deviceDialog_, &DeviceDialog::deviceTextsChanged, this, &MainWindow::showDeviceTexts);
        connect(deviceDialog_, &DeviceDialog::statusDDChanged, this, &MainWindow::showDeviceStatus);
        // Keeps a copy of the device as confirmed, apart from what the dialog's fields show later;
        // refreshOpenedPoint and pointDetails use this copy. A reset clears only the flag and
        // leaves the copy in place, so confirmedDevice_ must be read together with
        // deviceConfirmed_.
        connect(deviceDialog_, &DeviceDialog::deviceConfirmed, this, [this](const DeviceInput& input) {
            deviceConfirmed_ = true;
            confirmedDevice_ = input;
            refreshOpenedPoint();
        });
        connect(deviceDialog_, &DeviceDialog::deviceReset, this, [this] {
            deviceConfirmed_ = false;
            refreshOpenedPoint();
        });
    }
    return *deviceDialog_;
}

// The dialog only hands over a name. addPoint tries to add the point and accepts the dialog when
// that succeeds.
PointNameDialog& MainWindow::pointNameDialog()
{
    if (!pointNameDialog_) {
        pointNameDialog_ = new PointNameDialog(this);
        connect(pointNameDialog_, &PointNameDialog::pointNamed, this, &MainWindow::addPoint);
    }
    return *pointNameDialog_;
}

// Calling this creates the window, so checks that only ask about the report, such as
// showsOpenedPoint and reportSettled, look at reportWindow_ itself.
ReportWindow& MainWindow::reportWindow()
{
    if (!reportWindow_) {
        reportWindow_ = new ReportWindow(*dialogs_, this);
        connect(reportWindow_, &ReportWindow::pointOpened, this, &MainWindow::openPoint);
        connect(reportWindow_, &ReportWindow::reportChanged, this, &MainWindow::refreshOpenedPoint);
    }
    return *reportWindow_;
}

AboutDialog& MainWindow::aboutDialog()
{
    if (!aboutDialog_)
        aboutDialog_ = new AboutDialog(this);
    return *aboutDialog_;
}

// The counterpart of readCircuitInput: a field added to one must be added to the other, or an
// opened point would not compare equal to what the window shows. Each changed text also runs
// refreshOpenedPoint, so the title is settled only after the caller's last step.
void MainWindow::showCircuitInput(const CircuitInput& circuit)
{
    auto show = [](QComboBox* box, const std::string& utf8) {
        const QString text = QString::fromStdString(utf8);
        // Filling comes first in MakeField; here the list stays and the item showing the text
        // becomes current, so that the arrow keys move on from it.
        box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        // Needed after setCurrentIndex, which overwrites the edit. A typed section such as "55" is
        // not in the list: findText gives -1, which empties the edit, and this line puts "55"
        // back.
        box->setEditText(text);
        box->lineEdit()->setCursorPosition(0);
    };
    show(TransPowerComboBox, circuit.TransPowerText);
    show(WindKindComboBox, circuit.WindKindText);
    for (int i = 0; i < kSegmentCount; ++i) {
        show(KindPerformLineComboBox[i], circuit.KindPerformLineText[i]);
        show(StuffLineComboBox[i], circuit.StuffLineText[i]);
        LengthLineEdit[i]->setText(QString::fromStdString(circuit.LengthLineText[i]));
        show(QuanParLineComboBox[i], circuit.QuanParLineText[i]);
        show(FfLineComboBox[i], circuit.FfLineText[i]);
        show(FnLineComboBox[i], circuit.FnLineText[i]);
    }
    RArcEdit->setText(QString::fromStdString(circuit.RArcText));
}

// The order of the tests matters: the point and the report window are checked for null before they
// are used. The lookup by pointer then drops a point that has left the table, and the fields are
// compared last.
bool MainWindow::showsOpenedPoint() const
{
    return opened_.Point && reportWindow_ && FindPointRow(reportWindow_->table(), opened_.Point.get()) >= 0 &&
           ShowsPoint(*opened_.Point, readCircuitInput(), calculatedCircuit_, deviceConfirmed_, confirmedDevice_);
}

void MainWindow::refreshOpenedPoint()
{
    // The title names the point only while the fields, the last calculation and the device
    // are all the point's: from the first edit on, the result line is no longer the point's
    // current, even before "Расчет" runs again.
    QString title = kTitle;
    if (showsOpenedPoint()) {
        // The row is looked up afresh instead of being remembered, since the table can change
        // while the point stays open. showsOpenedPoint has just established that it is not
        // negative.
        const int row = FindPointRow(reportWindow_->table(), opened_.Point.get());
        title += QStringLiteral(" — точка ") + QString::fromStdString(reportWindow_->table().Cell(0, row));
    }
    if (windowTitle() != title)
        setWindowTitle(title);
    // AddToReportButton is enabled exactly while the last calculation succeeded, so it stands for
    // that condition here. Without an opened point there is nothing to replace, whatever the
    // calculation gave.
    ReplaceInReportButton->setEnabled(opened_.Point && AddToReportButton->isEnabled());
    const QString name = QString::fromStdString(opened_.Name);
    SetHint(ReplaceInReportButton,
            opened_.Point ? QStringLiteral("Замена точки %1 в отчете этим расчетом: то же название, то же место").arg(name)
                          : QStringLiteral("Замена точки в отчете этим расчетом: сначала откройте точку в отчете"));
}

void MainWindow::createMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    // The actions sit directly on the menu bar with no submenus, so a click on the bar triggers
    // the handler at once.
    auto item = [bar](const char* name, const QString& text) {
        QAction* action = bar->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    ResultMenu = item("ResultMenu", QStringLiteral("Результаты"));
    ReportMenu = item("ReportMenu", QStringLiteral("Отчет"));
    AnalysisMenu = item("AnalysisMenu", QStringLiteral("Анализ"));
    AnalysisMenu->setStatusTip(QStringLiteral("Предельная длина линии по условию срабатывания аппарата защиты"));
    AnalysisMenu->setEnabled(false);
    HelpMenu = item("HelpMenu", QStringLiteral("Помощь"));
    AboutMenu = item("AboutMenu", QStringLiteral("О программе"));
    ResultMenu->setEnabled(false);
}

void MainWindow::createTopStrip(QWidget* client)
{
    MakeBevel(client, QRect(376, 4, 368, 34), false);
    MakeCaption(client, QStringLiteral("Номинальное напряжение питающей сети:"), 388, 12, kCaptionFont, kMaroon);
    QFrame* box = MakeBevel(client, QRect(648, 8, 88, 26), true);
    QLabel* voltage = MakeCaption(box, QStringLiteral("~380/220 В"), 0, 0, kCaptionFont, kMaroon);
    // The caption was sized to its text in the corner of the box. Stretching it over the box's
    // contents gives AlignCenter room to work; the coordinates are relative to the box, its
    // parent.
    voltage->setGeometry(box->contentsRect());
    voltage->setAlignment(Qt::AlignCenter);
}

void MainWindow::createTransformerFrame(QWidget* client)
{
    // The frame is a sibling of the captions and fields, not their parent. It is made first
    // because later siblings are stacked above earlier ones, and it would otherwise cover them.
    // The other bevels on the client area follow the same rule.
    MakeBevel(client, QRect(8, 44, 128, 276), false);
    CenteredCaptions(client, {QStringLiteral("Трансформатор")}, 72, 52, kHeadingFont, Qt::black);
    MakeCaption(client, QStringLiteral("Номинальная"), 16, 80, kCaptionFont, kMaroon);
    MakeCaption(client, QStringLiteral("мощность, кВ*А"), 16, 96, kCaptionFont, kMaroon);
    TransPowerComboBox = MakeField(client, QStringLiteral("TransPowerComboBox"), kPowers, QStringLiteral("630"),
                                   QRect(16, 116, 81, kFieldHeight),
                                   QStringLiteral("Выберите мощность трансформатора в кВ*А из списка стандартных значений"),
                                   kTransformerTopic);
    MakeCaption(client, QStringLiteral("Схема соединения"), 16, 150, kCaptionFont, kMaroon);
    MakeCaption(client, QStringLiteral("обмоток"), 16, 166, kCaptionFont, kMaroon);
    WindKindComboBox = MakeField(client, QStringLiteral("WindKindComboBox"), kWindKinds, QStringLiteral("Y/Y-0"),
                                 QRect(16, 186, 81, kFieldHeight),
                                 QStringLiteral("Выберите тип соединения обмоток трансформатора"), kTransformerTopic);
    MakeCaption(client, QStringLiteral("Напряжение"), 16, 250, kCaptionFont, kMaroon);
    MakeCaption(client, QStringLiteral("низкой стороны"), 16, 266, kCaptionFont, kMaroon);
    MakeCaption(client, QStringLiteral("~ 400/230 В"), 16, 286, {"Times New Roman", 10, true}, kMaroon);
}

void MainWindow::createLineGrid(QWidget* client)
{
    MakeBevel(client, QRect(140, 44, 604, 276), false);
    CenteredCaptions(client, {QStringLiteral("Схема электроснабжения")}, 442, 50, kHeadingFont, Qt::black);

    // For the kind column this gives 208 + 153 / 2 = 284 in whole pixels.
    auto centre = [](const GridColumn& c) { return c.x + c.width / 2; };
    CenteredCaptions(client, {QStringLiteral("Тип линии")}, centre(kKindColumn), 100, kCaptionFont);
    CenteredCaptions(client, {QStringLiteral("Материал "), QStringLiteral("жилы")}, centre(kStuffColumn), 84,
                     kCaptionFont);
    CenteredCaptions(client, {QStringLiteral("Длина"), QStringLiteral("линии,"), QStringLiteral("м")},
                     centre(kLengthColumn), 68, kCaptionFont);
    CenteredCaptions(client,
                     {QStringLiteral("Количество"), QStringLiteral("параллельных"), QStringLiteral("проводов, шт.")},
                     centre(kQuanParColumn), 68, kCaptionFont);
    // Centred over the phase and neutral columns together, from the left edge of one to the right
    // edge of the other: (624 + 680 + 45) / 2 = 674.
    CenteredCaptions(client, {QStringLiteral("Сечение жилы:")}, (kFfColumn.x + kFnColumn.x + kFnColumn.width) / 2, 68,
                     {"Times New Roman", 10, false, false, true});
    CenteredCaptions(client, {QStringLiteral("фаза"), QStringLiteral("кв.мм.")}, centre(kFfColumn), 84, kCaptionFont);
    CenteredCaptions(client, {QStringLiteral("ноль"), QStringLiteral("кв.мм.")}, centre(kFnColumn), 84, kCaptionFont);

    const QString kindHint = QStringLiteral(
        "Выберите тип линии: кабель в бумажной изоляции, кабель в ПВХ (резиновой) изоляции (провода в трубе), воздушная");
    const QString stuffHint = QStringLiteral("Введите материал жилы: алюминий или медь");
    const QString ffHint = QStringLiteral("Выберите сечение фазной жилы из списка стандартных сечений");
    const QString fnHint = QStringLiteral("Выберите сечение нулевой жилы из списка стандартных значений");
    const QString lengthHint = QStringLiteral("Введите длину линии в метрах");
    const QString quanParHint = QStringLiteral(
        "Введите количество параллельных проводов. \"Нет\" или \"1\" вводится при отсутствии параллельных проводов.");

    // The arrays are filled by the index from 0, while names and captions use the row number from
    // 1. All rows start with length "0" and sections "0"; only the kind and material of the first
    // row differ from the rest.
    for (int i = 0; i < kSegmentCount; ++i) {
        const int row = i + 1;
        const int y = kFirstRowY + kRowStep * i;
        auto at = [y](const GridColumn& c) { return QRect(c.x, y, c.width, kFieldHeight); };
        MakeCaption(client, QStringLiteral("Линия %1").arg(row), 148, y + 2, {"Times New Roman", 10, false, false, true},
                    kMaroon);
        KindPerformLineComboBox[i] = MakeField(client, RowName("KindPerformLine", row, "ComboBox"), kKindsOfLine,
                                               kKindsOfLine[i == 0 ? 0 : 1], at(kKindColumn), kindHint, kLineTopic);
        StuffLineComboBox[i] = MakeField(client, RowName("StuffLine", row, "ComboBox"), kMaterials,
                                         kMaterials[i == 0 ? 0 : 1], at(kStuffColumn), stuffHint, kLineTopic);
        LengthLineEdit[i] = MakeEdit(client, RowName("LengthLine", row, "Edit"), QStringLiteral("0"), at(kLengthColumn),
                                     lengthHint, kLineTopic);
        QuanParLineComboBox[i] = MakeField(client, RowName("QuanParLine", row, "ComboBox"), kParallelCounts,
                                           QStringLiteral("нет"), at(kQuanParColumn), quanParHint, kLineTopic);
        FfLineComboBox[i] = MakeField(client, RowName("FfLine", row, "ComboBox"), kSections, QStringLiteral("0"),
                                      at(kFfColumn), ffHint, kLineTopic);
        FnLineComboBox[i] = MakeField(client, RowName("FnLine", row, "ComboBox"), kSections, QStringLiteral("0"),
                                      at(kFnColumn), fnHint, kLineTopic);
    }
}

void MainWindow::createArcFrame(QWidget* client)
{
    MakeBevel(client, QRect(8, 324, 736, 32), false);
    MakeCaption(client,
                QStringLiteral("Переходное сопротивление контактов + сопротивление электрической дуги, мОм:"), 16,
                330, kCaptionFont, kMaroon);
    // Shares the x and width of the neutral section column, so the edit stands in line with the
    // last column of the grid above.
    RArcEdit = MakeEdit(client, QStringLiteral("RArcEdit"), QStringLiteral("40"),
                        QRect(kFnColumn.x, 329, kFnColumn.width, kFieldHeight),
                        QStringLiteral("Введите переходное сопротивление контактов в диапазоне 0..40 мОм"), kArcTopic);
}

void MainWindow::createDeviceGroup(QWidget* client)
{
    auto* group = new QGroupBox(QStringLiteral("Аппарат защиты"), client);
    group->setObjectName(QStringLiteral("DDGroupBox"));
    group->setGeometry(8, 360, 736, 52);
    // Coordinates from here on are relative to the group box, which is the parent of the label and
    // the button.
    StatusDDLabel = MakeValueLabel(group, "StatusDDLabel", QStringLiteral("В расчете не определен"),
                                   QRect(12, 24, 520, 17));
    SetHint(StatusDDLabel, QStringLiteral("Строка состояния аппарата защиты"));
    DDButton = MakeButton(group, "DDButton", QStringLiteral("Параметры аппарата защиты"), QRect(548, 19, 180, 25),
                          QStringLiteral("Выбор аппарата защиты линии"));
}

void MainWindow::createResultPanel(QWidget* client)
{
    QFrame* panel = MakeWhitePanel(client, QRect(8, 418, 736, 38));
    panel->setObjectName(QStringLiteral("ResultPanel"));
    IokzLabel = MakeValueLabel(panel, "IokzLabel", QStringLiteral("Введите исходные данные для расчета"),
                               panel->contentsRect());
    IokzLabel->setFont(MakeFont({"Comic Sans MS", 12}));
    IokzLabel->setAlignment(Qt::AlignCenter);
    SetHint(IokzLabel, QStringLiteral("Строка вывода результатов расчета"));
}

void MainWindow::createButtons(QWidget* client)
{
    AddToReportButton = MakeButton(client, "AddToReportButton", QStringLiteral("Добавить в отчет..."),
                                   QRect(8, 466, 150, 33), QStringLiteral("Добавление результатов в отчет"));
    // calculate enables it on success and disables it at the start of each run; refreshOpenedPoint
    // reads this state too.
    AddToReportButton->setEnabled(false);
    // Shown once a point of the report has been opened here.
    ReplaceInReportButton = MakeButton(client, "ReplaceInReportButton", QStringLiteral("Заменить в отчете"),
                                       QRect(164, 466, 106, 33), QString());
    ReplaceInReportButton->setEnabled(false);
    // The space is reserved even while the button is hidden: it fits between its neighbours with 6
    // pixels on either side (158 to 164, 270 to 276). openPoint shows it, and refreshOpenedPoint
    // supplies the hint left empty above.
    ReplaceInReportButton->hide();
    SetHelpContext(ReplaceInReportButton, kReplaceTopic);
    StartButton = MakeButton(client, "StartButton", QStringLiteral("Расчет"), QRect(276, 466, 200, 33),
                             QStringLiteral("Запуск расчета"));
    StartButton->setFont(MakeFont({"Georgia", 12, true}));
    BitBtn1 = MakeButton(client, "BitBtn1", QStringLiteral("Выход"), QRect(594, 466, 150, 33),
                         QStringLiteral("Выход из программы"));
    BitBtn1->setIcon(GlyphIcon(Glyph::Close));
}

void MainWindow::createStatusBar()
{
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(kStatusBarHeight);
    // The one pop-up tip of the window.
    SetHint(StatusBar1, QStringLiteral("Строка помощи"));
    StatusBar1->setToolTip(QStringLiteral("Строка помощи"));
}

void MainWindow::setKeyboardOrder()
{
    QList<QWidget*> order{TransPowerComboBox, WindKindComboBox};
    for (int i = 0; i < kSegmentCount; ++i)
        order << KindPerformLineComboBox[i] << StuffLineComboBox[i] << LengthLineEdit[i] << QuanParLineComboBox[i]
              << FfLineComboBox[i] << FnLineComboBox[i];
    order << RArcEdit << DDButton << StartButton << AddToReportButton << ReplaceInReportButton << BitBtn1;
    // Each call places one widget directly after another, so the pairs must be linked from first
    // to last to form a single chain. The replace button can be in it while hidden or disabled,
    // since Qt passes over such widgets.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    TransPowerComboBox->setFocus();
}

void MainWindow::connectHandlers()
{
    // Runs once, from the constructor; a second run would make each handler answer twice.
    connect(StartButton, &QPushButton::clicked, this, &MainWindow::calculate);
    connect(ResultMenu, &QAction::triggered, this, &MainWindow::showResults);
    connect(ReportMenu, &QAction::triggered, this, &MainWindow::showReport);
    connect(HelpMenu, &QAction::triggered, this, &MainWindow::showHelpContents);
    connect(AboutMenu, &QAction::triggered, this, &MainWindow::showAbout);
    connect(AnalysisMenu, &QAction::triggered, this, &MainWindow::showAnalysis);
    connect(DDButton, &QPushButton::clicked, this, &MainWindow::editDevice);
    connect(AddToReportButton, &QPushButton::clicked, this, &MainWindow::addToReport);
    connect(ReplaceInReportButton, &QPushButton::clicked, this, &MainWindow::replaceInReport);
    // Every change of a field's text, the user's or the program's, may end what the title says.
    const auto follow = [this] { refreshOpenedPoint(); };
    QList<QComboBox*> boxes{TransPowerComboBox, WindKindComboBox};
    for (int i = 0; i < kSegmentCount; ++i) {
        boxes << KindPerformLineComboBox[i] << StuffLineComboBox[i] << QuanParLineComboBox[i] << FfLineComboBox[i]
              << FnLineComboBox[i];
        connect(LengthLineEdit[i], &QLineEdit::textChanged, this, follow);
    }
    // editTextChanged covers typing as well as picking an item or setting the text from code, so
    // one signal for each box is enough.
    for (QComboBox* box : boxes)
        connect(box, &QComboBox::editTextChanged, this, follow);
    connect(RArcEdit, &QLineEdit::textChanged, this, follow);
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // "Выход", the close box and the system's close command all come here: a report with
    // points that no file holds is not lost without a question.
    if (!reportSettled()) {
        // An ignored close event leaves the window open and the program running.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // The program ends with its main window, whatever else is open (the help viewer).
    if (event->isAccepted())
        QCoreApplication::quit();
}

bool MainWindow::reportSettled()
{
    if (!reportWindow_)
        return true;  // no point was ever added or loaded
    // A second close that arrives while the question or its save dialog is open (a session
    // that ends) does not reach closeEvent: Qt takes the window as closing until the first
    // one is answered.
    bool goOn = false;
    // goOn starts as false and is set only after settleUnsaved has returned, so an attempt that
    // breaks off before that counts as not settled and the window stays open.
    Guarded([this, &goOn] { goOn = reportWindow_->settleUnsaved(); });
    return goOn;
}

void MainWindow::setStatusDD(const QString& text)
{
    StatusDDLabel->setText(text);
}

// Takes the texts just as they stand, without parsing or checking; Calculate judges them. Keeping
// the texts also lets a point be shown again exactly as it was typed.
CircuitInput MainWindow::readCircuitInput() const
{
    CircuitInput input;
    input.TransPowerText = Text(TransPowerComboBox);
    input.WindKindText = Text(WindKindComboBox);
    for (int i = 0; i < kSegmentCount; ++i) {
        input.FfLineText[i] = Text(FfLineComboBox[i]);
        input.FnLineText[i] = Text(FnLineComboBox[i]);
        input.StuffLineText[i] = Text(StuffLineComboBox[i]);
        input.KindPerformLineText[i] = Text(KindPerformLineComboBox[i]);
        input.LengthLineText[i] = Text(LengthLineEdit[i]);
        input.QuanParLineText[i] = Text(QuanParLineComboBox[i]);
    }
    input.RArcText = Text(RArcEdit);
    return input;
}

// Uses the inputs stored by the last successful calculation, not the current fields: if a length
// is edited after "Расчет", the details still belong to the results in record_. Returns null when
// there is no such calculation.
PointDetailsPtr MainWindow::pointDetails() const
{
    if (!calculatedCircuit_)
        return nullptr;
    return DetailsForPoint(record_, *calculatedCircuit_, deviceConfirmed_, confirmedDevice_, CurrentNumberFormat());
}

void MainWindow::calculate()
{
    Guarded([this] {
        // Everything that depends on a result is switched off first, so that an early return or an
        // exception leaves no earlier result to be opened or added to the report.
        AddToReportButton->setEnabled(false);
        ResultMenu->setEnabled(false);
        AnalysisMenu->setEnabled(false);
        calculatedCircuit_.reset();

        const CircuitInput input = readCircuitInput();
        // The shared record is changed in place, so windows that refer to record_ see the new
        // values without being handed them.
        CalcRecord& record = record_;
        const CalcOutcome outcome = Calculate(input, record, Messages());
        if (outcome != CalcOutcome::CalcOk) {
            IokzLabel->setText(QStringLiteral("Не хватает данных для расчета!"));
            setStatusDD(QStringLiteral("Выполните расчет тока однофазного короткого замыкания"));
            // Calculate leaves this one message to us, so that it comes after the texts above.
            if (outcome == CalcOutcome::CalcBadPower)
                Messages().Message("Неверная мощность трансформатора");
            // Leaves only the lambda; refreshOpenedPoint below still runs and takes the point's
            // name off the title.
            return;
        }

        const NumberFormat& format = CurrentNumberFormat();
        const QString resultLine = QString::fromStdString(ResultLineText(record.Iokz, format));
        IokzLabel->setText(resultLine);

        // The status and time texts are read from the record after this call, so that the label
        // and the results window show them as it leaves them.
        AlertDeviceDefence(record);
        const QString status = QString::fromStdString(record.StatusDDText);
        setStatusDD(status);
        writeResults(ResultsPart::StatusDD, [status](ResultsWindow& results) { results.setStatusDD(status); });
        const QString timeSR = QString::fromStdString(record.TimeSRText);
        writeResults(ResultsPart::TimeSR, [timeSR](ResultsWindow& results) { results.setTimeSR(timeSR); });

        // The capture copies the whole record and the number format, although both names are
        // references here. A results window opened later thus shows this calculation, even if the
        // device dialog has changed record_ meanwhile.
        writeResults(ResultsPart::Calculation,
                     [record, transPower = QString::fromStdString(input.TransPowerText),
                      windKind = QString::fromStdString(input.WindKindText), resultLine,
                      format = NumberFormat(format)](ResultsWindow& results) {
                         results.showCalculation(record, transPower, windKind, resultLine, format);
                     });
        ResultMenu->setEnabled(true);
        AnalysisMenu->setEnabled(true);
        AddToReportButton->setEnabled(true);

        // A snapshot for the reach window, unaffected by later changes to record_.
        // calculatedCircuit_ is set near the end and marks the calculation as valid; if a step
        // above throws, it stays empty.
        lastCalculated_ = record;
        calculatedCircuit_ = input;
        if (reachWindow_)
            reachWindow_->setCalculation(lastCalculated_);
    });
    refreshOpenedPoint();
}

void MainWindow::showResults()
{
    Guarded([this] { resultsWindow().exec(); });
}

void MainWindow::showReport()
{
    Guarded([this] { reportWindow().exec(); });
}

void MainWindow::showHelpContents()
{
    Guarded([this] {
        SetApplicationHelpFile(QStringLiteral("help 2.0.hlp"));
        // The menu belongs to this window, the active one, so its own help file wins.
        RequestWindowHelp(this, kWindowTopic);
    });
}

void MainWindow::showAbout()
{
    Guarded([this] { aboutDialog().exec(); });
}

void MainWindow::editDevice()
{
    Guarded([this] {
        // exec returns only when the dialog closes; its signals update the labels and the
        // confirmed device while it is still open.
        deviceDialog().exec();
        // Whatever the dialog did to the device, the reach follows it.
        if (reachWindow_)
            reachWindow_->refresh();
    });
}

// The reach window is opened with show(), not exec(), so it can stay open while the user works
// here. That is why calculate, editDevice and openPoint each pass their changes on to it.
void MainWindow::showAnalysis()
{
    Guarded([this] {
        if (!reachWindow_) {
            reachWindow_ = new ReachWindow(record_, *dialogs_, this);
            // Calculations made before the window existed had nobody to tell, so the latest one is
            // handed over at creation.
            reachWindow_->setCalculation(lastCalculated_);
        }
        reachWindow_->show();
        reachWindow_->raise();
        reachWindow_->activateWindow();
    });
}

void MainWindow::addToReport()
{
    Guarded([this] { pointNameDialog().exec(); });
}

// Runs while the name dialog is still open. When the report does not take the point, the dialog is
// not accepted here and the user can try again. The report window is created if need be, but not
// shown.
void MainWindow::addPoint(const QString& name)
{
    Guarded([&] {
        if (reportWindow().addPoint(name.toStdString(), record_, pointDetails()))
            pointNameDialog().accept();
    });
}

void MainWindow::openPoint(const PointDetailsPtr& point)
{
    Guarded([&] {
        // A null point, or one that is no longer in the table, gives -1 and leaves the window as
        // it was. The row is found before the report is closed, as the name is read from it below.
        const int row = point ? FindPointRow(reportWindow().table(), point.get()) : -1;
        if (row < 0)
            return;
        reportWindow().accept();
        opened_ = {point, reportWindow().table().Cell(0, row)};
        ReplaceInReportButton->show();
        showCircuitInput(point->Circuit);
        // The device as the point had it: the dialog's fields, no trip current until the
        // calculation, then "Да" as the user pressed it then.
        DeviceDialog& device = deviceDialog();
        device.showInput(point->Device);
        device.resetDevice();
        // Reads the fields that showCircuitInput has just filled, so it must follow it. It also
        // rewrites record_, which the device is then confirmed against.
        calculate();
        // An empty calculatedCircuit_ means that the calculation failed; the device is then left
        // unconfirmed even if the point had one.
        if (point->HasDevice && calculatedCircuit_)
            device.acceptShownDevice();
        if (reachWindow_)
            reachWindow_->refresh();
    });
    refreshOpenedPoint();
}

void MainWindow::replaceInReport()
{
    Guarded([this] {
        // Made once and used twice: the table and opened_ must share the same object, because
        // points are found by pointer. A second call would give details that FindPointRow could
        // not match.
        const PointDetailsPtr details = pointDetails();
        // When the replacement does not take place, opened_ keeps the earlier point, so the user
        // can try again.
        if (!reportWindow().replacePoint(opened_, record_, details))
            return;
        // The row holds the new details now; a calculation whose inputs cannot give its row
        // again leaves nothing to open.
        opened_.Point = details;
        StatusBar1->showMessage(QStringLiteral("Точка %1 в отчете заменена").arg(QString::fromStdString(opened_.Name)));
    });
    refreshOpenedPoint();
}

void MainWindow::showDeviceTexts()
{
    // Binds one setter of the results window to a copy of one text. The copy is taken now, since
    // the write may wait for the window while record_ changes. TimeSR is also written by calculate
    // under the same part, so of two waiting texts the later one is shown.
    auto write = [this](ResultsPart part, void (ResultsWindow::*set)(const QString&), const std::string& utf8) {
        writeResults(part, [set, text = QString::fromStdString(utf8)](ResultsWindow& results) { (results.*set)(text); });
    };
    write(ResultsPart::TypeDD, &ResultsWindow::setTypeDD, record_.TypeDDText);
    write(ResultsPart::Toknom, &ResultsWindow::setToknom, record_.ToknomText);
    write(ResultsPart::KZ, &ResultsWindow::setKZ, record_.KZText);
    write(ResultsPart::TokSR, &ResultsWindow::setTokSR, record_.TokSRText);
    write(ResultsPart::TimeSR, &ResultsWindow::setTimeSR, record_.TimeSRText);
}

// Updates the same two places as calculate does: the label here at once, and the results window
// now or when it is first opened.
void MainWindow::showDeviceStatus(const QString& status)
{
    setStatusDD(status);
    writeResults(ResultsPart::StatusDD, [status](ResultsWindow& results) { results.setStatusDD(status); });
}

} // namespace zomir
