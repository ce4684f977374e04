// SPDX-License-Identifier: MIT
#include "ReportWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "DeleteAllDialog.h"
#include "DocumentDialog.h"
#include "export/SpreadsheetExport.h"
#include "Glyphs.h"
#include "Look.h"
#include "NetworkWindow.h"
#include "note/WindowTexts.h"
#include "NoteOutput.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/Help.h"
#include "platform/Hints.h"
#include "platform/Locale.h"
#include "report/FileChoice.h"
#include "report/ReportFile.h"
#include "report/ReportPoint.h"
#include "ReportGridDelegate.h"
#include "ReportGridModel.h"

namespace zomir {

namespace {

// Builds the fixed-size report window over model_ and turns user actions into calls of the report
// functions, which work on that model. The model answers through OnTableChanged and
// OnCurrentRowChanged, which refresh the grid, its selection and the open button; syncing_ keeps
// the selection signals caused by this from going back into the model. The column headings are
// labels that follow an invisible sizer header, whose widths are passed on to the grid. A load
// first settles unsaved changes, and the name of the last file saved or loaded is kept for the
// calculation note.
constexpr int kClientWidth = 669;
constexpr int kClientHeight = 421;
// Cells of 50 x 18 pixels with a one-pixel line after each: 14 rows fill the grid's 270 pixels.
constexpr int kCellWidth = 50 + 1;
// 14 rows of 19 pixels make 266, and the frame's 2 pixels above and below bring that to 270.
constexpr int kCellHeight = 18 + 1;
// Twelve columns of 51 pixels take 612; with 4 for the frame, 17 of the 633 pixels are left at the
// right.
constexpr QRect kGridPlace(0, 40, 633, 270);
constexpr int kGridFrameWidth = 2;
// A column dragged narrower keeps at least this much of a cell.
constexpr int kNarrowestColumn = 16;
// Help topics of the calculation note's buttons in "help 2.0.hlp".
constexpr int kPrintTopic = 38;
constexpr int kPdfTopic = 39;
// The network diagram's topic, the button's and its window's.
constexpr int kNetworkTopic = 45;

constexpr int kOpenPointTopic = 41;

// Shown while the current row can be opened; updateOpenButton puts the reason in its place when it
// cannot.
constexpr const char* kOpenPointHint = "Открытие точки в главном окне: ее исходные данные в полях и расчет заново";
constexpr int kDocumentTopic = 40;

// Where each column's name and unit labels stand; their texts are the report's headings.
struct HeadingPlace {
    // Both are positions in the heading strip that hold for columns of the first width;
    // createLabels turns them into offsets from the column's left edge.
    int nameX;
    int unitX;
};

// One entry for each report column, in the order of kReportHeadings.
const HeadingPlace kHeadingPlaces[kReportCols] = {
    {8, 0}, {68, 64}, {119, 115}, {171, 166}, {223, 217}, {266, 267},
    {318, 318}, {369, 369}, {413, 420}, {473, 480}, {524, 532}, {576, 584},
};

// A file named beforehand stands in for the first answer of the open dialog; the dialog
// itself answers from then on.
class GivenFileThenDialog : public FileDialog {
public:
    // `next` is kept by reference and must outlive this object.
    GivenFileThenDialog(std::string fileName, FileDialog& next) : fileName_(std::move(fileName)), next_(next) {}
    bool Execute(std::string& fileName) override
    {
        if (given_)
            return next_.Execute(fileName);
        // Set before the return, so a caller that asks a second time gets the real dialog and not
        // the same name again.
        given_ = true;
        fileName = fileName_;
        return true;
    }

private:
    std::string fileName_;
    FileDialog& next_;
    bool given_ = false;
};

// Passes a dialog's answers on and keeps the name of its last one; a cancel forgets it.
class NameKeepingDialog : public FileDialog {
public:
    explicit NameKeepingDialog(FileDialog& dialog) : dialog_(dialog) {}
    bool Execute(std::string& fileName) override
    {
        const bool chosen = dialog_.Execute(fileName);
        // When the dialog is asked several times, the last answer counts. An empty name stands for
        // a cancel, and keepFileName ignores it.
        name = chosen ? fileName : std::string();
        return chosen;
    }
    // Passed through, so that the wrapper does not hide the format chosen in the wrapped dialog.
    ReportFileFormat ChosenFormat() const override { return dialog_.ChosenFormat(); }
    std::string name;

private:
    FileDialog& dialog_;
};

// The busy pointer over the program's windows while it lasts.
class WaitCursor {
public:
    // Qt stacks override cursors, so each one set needs exactly one restore. The destructor sees
    // to that on an early return or an exception too.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the pointer twice after setting it once.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The note's name offered for a report file: the same folder and name, ".pdf" for its type.
std::string PdfNameFor(const std::string& reportFileName)
{
    // Without a file saved or loaded there is no name to offer.
    if (reportFileName.empty())
        return {};
    const QString name = QtFileName(reportFileName);
    const QFileInfo file(name);
    // completeBaseName cuts off only the last suffix: "shop.v2.dat" gives "shop.v2.pdf" in the
    // same folder.
    return CoreFileName(file.dir().filePath(file.completeBaseName() + QStringLiteral(".pdf")));
}

QLabel* MakeLabel(QWidget* parent, const char* text, int x, int y)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->move(x, y);
    // No layout manages these labels, so each takes the size of its text here.
    label->adjustSize();
    return label;
}

// A header row without a look of its own: it lies under the heading labels and only sizes the
// columns when the edge between two of them is dragged.
class ColumnSizerHeader : public QHeaderView {
public:
    explicit ColumnSizerHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setFrameStyle(QFrame::NoFrame);
        setAutoFillBackground(false);
        // The viewport is a widget of its own, so its background has to be switched off
        // separately.
        viewport()->setAutoFillBackground(false);
    }

protected:
    // Only the drawing is dropped; the base class still handles the mouse, so edges can be dragged
    // and double-clicked.
    void paintEvent(QPaintEvent*) override {}
};

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, const QRect& rect, const char* hint)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(rect);
    SetHint(button, QString::fromUtf8(hint));
    return button;
}

// The buttons stand in one column to the right of the grid, which ends at x = 633, so only `y`
// differs between them.
QToolButton* MakeSpeedButton(QWidget* parent, const char* name, Glyph glyph, int y, const char* hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(640, y, 23, 33);
    button->setAutoRaise(true);  // flat
    // A click on an arrow leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(GlyphIcon(glyph));
    button->setIconSize(QSize(15, 22));
    SetHint(button, QString::fromUtf8(hint));
    return button;
}

} // namespace

// The order of the steps matters. createLabels makes the strip that the column sizer lies in,
// createGrid makes the model that the sizer shares, and createConnections needs the grid's
// selection model and the buttons. The showCurrentRow call in createGrid comes too early for the
// open button, so updateOpenButton is called once everything is there.
ReportWindow::ReportWindow(DialogSet& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("ReportForm"));
    setWindowTitle(QStringLiteral("Отчет"));
    setFont(WindowFont());
    setFixedSize(kClientWidth, kClientHeight);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    createLabels();
    createGrid();
    createColumnSizer();
    createButtons();
    createConnections();
    updateOpenButton();

    saveDialog_ = dialogs_.reportFileDialog(this, FileDialogRole::Save);
    openDialog_ = dialogs_.reportFileDialog(this, FileDialogRole::Open);
    pdfDialog_ = dialogs_.pictureDialog(this, PictureKind::Pdf);
    printDialog_ = dialogs_.printDialog(this);

    SetHelpFile(this, QStringLiteral("help 2.0.hlp"));
    SetHelpContext(this, 35);
    InstallHelpKey(this);
}

ReportWindow::~ReportWindow() = default;

// Built on the first call and owned by this window as its Qt parent. The signal is connected in
// the same branch, so opening the dialog again does not connect it twice.
DocumentDialog& ReportWindow::documentDialog()
{
    if (!documentDialog_) {
        documentDialog_ = new DocumentDialog(this);
        connect(documentDialog_, &DocumentDialog::particularsChanged, this,
                [this](const DocumentParticulars& particulars) { model_.EditTable().SetParticulars(particulars); });
    }
    return *documentDialog_;
}

DeleteAllDialog& ReportWindow::deleteAllDialog()
{
    if (!deleteAllDialog_) {
        deleteAllDialog_ = new DeleteAllDialog(this);
        // Exceptions must not leave a slot that Qt calls, so the deletion has a guard of its own
        // besides the one around exec in deleteAll.
        connect(deleteAllDialog_, &DeleteAllDialog::deleteAllConfirmed, this,
                [this] { Guarded([this] { DeleteAllReportRows(model_); }); });
    }
    return *deleteAllDialog_;
}

NetworkWindow& ReportWindow::networkWindow()
{
    if (!networkWindow_) {
        networkWindow_ = new NetworkWindow(dialogs_, this);
        // The grid learns of every change of the table: the diagram shown redraws with it.
        auto follow = [this] {
            // A hidden diagram is left as it is; openNetwork gives it the current table before
            // showing it.
            if (networkWindow_->isVisible())
                networkWindow_->showNetwork(model_.Table());
        };
        // ReportGridModel::refresh ends with dataChanged whenever rows remain, so added rows need
        // no signal of their own. A table that becomes empty sends only rowsRemoved, which is why
        // that signal is connected as well. Taking off some of the rows sends both, and the
        // diagram is then redrawn twice.
        connect(gridModel_, &QAbstractItemModel::dataChanged, networkWindow_, follow);
        connect(gridModel_, &QAbstractItemModel::rowsRemoved, networkWindow_, follow);
    }
    return *networkWindow_;
}

bool ReportWindow::replacePoint(const OpenedPoint& opened, const CalcRecord& record, PointDetailsPtr details)
{
    return ReplaceOpenedPoint(model_, opened, record, std::move(details), CurrentNumberFormat(), Messages());
}

// Like replacePoint, this touches only the model, in the number format in force at the time of the
// call; the grid follows through the model's callbacks.
bool ReportWindow::addPoint(const std::string& name, const CalcRecord& record, PointDetailsPtr details)
{
    return AddReportPoint(model_, name, record, CurrentNumberFormat(), Messages(), std::move(details));
}

void ReportWindow::createLabels()
{
    // The labels of a widened column may move past the grid's right edge: the strip cuts them
    // off there, as the grid cuts off its columns.
    headingStrip_ = new QWidget(this);
    headingStrip_->setObjectName(QStringLiteral("HeadingStrip"));
    headingStrip_->setGeometry(0, 0, kGridPlace.width(), kGridPlace.top());
    for (int c = 0; c < kReportCols; ++c) {
        const ReportHeading& heading = kReportHeadings[c];
        const HeadingPlace& place = kHeadingPlaces[c];
        // Column 1 starts at 0 + 2 + 51 = 53, so its name label at 68 gets the offset 15.
        // placeHeadings adds the offset to the column's present left edge, and the label keeps its
        // place within the column at any width.
        const int columnLeft = kGridPlace.left() + kGridFrameWidth + c * kCellWidth;
        Heading& placed = headings_[c];
        placed.name = MakeLabel(headingStrip_, heading.Name, place.nameX, 8);
        placed.nameOffset = place.nameX - columnLeft;
        SetHint(placed.name, QString::fromUtf8(heading.Hint));
        // A column without a unit gets no second label, and placeHeadings checks for that.
        if (heading.Unit[0] != '\0') {
            placed.unit = MakeLabel(headingStrip_, heading.Unit, place.unitX, 24);
            placed.unitOffset = place.unitX - columnLeft;
        }
    }
}

void ReportWindow::createGrid()
{
    ReportStringGrid = new QTableView(this);
    ReportStringGrid->setObjectName(QStringLiteral("ReportStringGrid"));
    ReportStringGrid->setGeometry(kGridPlace);
    ReportStringGrid->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ReportStringGrid->setLineWidth(kGridFrameWidth);
    gridModel_ = new ReportGridModel(model_, this);
    ReportStringGrid->setModel(gridModel_);
    ReportStringGrid->setItemDelegate(new ReportGridDelegate(ReportStringGrid));
    // The headers still rule the sizes of columns and rows while hidden.
    ReportStringGrid->horizontalHeader()->hide();
    ReportStringGrid->verticalHeader()->hide();
    for (QHeaderView* header : {ReportStringGrid->horizontalHeader(), ReportStringGrid->verticalHeader()}) {
        // Lowered before the sizes are set, since the style's own minimum may be larger than a
        // 19-pixel row.
        header->setMinimumSectionSize(1);
        // This mode shuts out only the user; resizeSection, which the column sizer calls, still
        // works.
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setSectionsMovable(false);
        header->setHighlightSections(false);
    }
    ReportStringGrid->horizontalHeader()->setDefaultSectionSize(kCellWidth);
    ReportStringGrid->verticalHeader()->setDefaultSectionSize(kCellHeight);
    // Whole rows, one at a time, match the single current row that the model keeps.
    ReportStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ReportStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ReportStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ReportStringGrid->setDragEnabled(false);
    ReportStringGrid->setDragDropMode(QAbstractItemView::NoDragDrop);
    // The twelve columns fit; a horizontal scroll bar shows only after the user widened some.
    ReportStringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ReportStringGrid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ReportStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ReportStringGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    ReportStringGrid->setWordWrap(false);
    // Tab moves on to the next control and does not walk through the cells.
    ReportStringGrid->setTabKeyNavigation(false);
    ReportStringGrid->setFocusPolicy(Qt::ClickFocus);  // not a Tab stop
    // The current row stays highlighted when the grid does not have the focus.
    QPalette palette = ReportStringGrid->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    ReportStringGrid->setPalette(palette);
    // Mouse events of a scrolling view go to its viewport, so the filter has to sit there and not
    // on the table view.
    ReportStringGrid->viewport()->installEventFilter(this);
    showCurrentRow();
}

void ReportWindow::createColumnSizer()
{
    ColumnSizer = new ColumnSizerHeader(headingStrip_);
    ColumnSizer->setObjectName(QStringLiteral("ColumnSizer"));
    // Sharing the grid's model gives the sizer the same columns without any code to keep them in
    // step.
    ColumnSizer->setModel(gridModel_);
    ColumnSizer->setMinimumSectionSize(kNarrowestColumn);
    ColumnSizer->setDefaultSectionSize(kCellWidth);
    ColumnSizer->setSectionResizeMode(QHeaderView::Interactive);
    ColumnSizer->setSectionsClickable(false);
    ColumnSizer->setSectionsMovable(false);
    ColumnSizer->setHighlightSections(false);
    // It starts inside the grid's frame and is 4 pixels narrower than the grid, so its sections
    // stand exactly above the grid's columns.
    ColumnSizer->setGeometry(kGridPlace.left() + kGridFrameWidth, 0, kGridPlace.width() - 2 * kGridFrameWidth,
                             kGridPlace.top());
    ColumnSizer->lower();  // under the labels, which keep their hints

    connect(ColumnSizer, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // Widths flow one way, from the sizer to the grid's hidden header. Code that wants another
        // width must resize the sizer, or the headings and the columns will part.
        ReportStringGrid->horizontalHeader()->resizeSection(column, size);
        placeHeadings();
    });
    connect(ColumnSizer, &QHeaderView::sectionHandleDoubleClicked, this, &ReportWindow::fitColumnToTexts);
    connect(ReportStringGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // The grid scrolls sideways by pixels, so the bar's value serves directly as the header's
        // offset.
        ColumnSizer->setOffset(value);
        placeHeadings();
    });
}

void ReportWindow::placeHeadings()
{
    for (int c = 0; c < kReportCols; ++c) {
        // The section's position already allows for scrolling. When column 0 grows from 51 to 81
        // pixels, column 1 moves from 53 to 83, and its name label with the offset 15 from 68 to
        // 98.
        const int left = ColumnSizer->x() + ColumnSizer->sectionViewportPosition(c);
        const Heading& heading = headings_[c];
        heading.name->move(left + heading.nameOffset, heading.name->y());
        if (heading.unit)
            heading.unit->move(left + heading.unitOffset, heading.unit->y());
    }
}

// A double click on a column's edge makes the column as wide as its widest text, and never
// narrower than at first.
void ReportWindow::fitColumnToTexts(int column)
{
    // The width goes to the sizer, whose sectionResized handler brings the grid and the headings
    // along. A widest text of 70 pixels gives 70 + 2 + 1 + 1 = 74, while one of 30 gives 34 and
    // the column takes 51.
    const QFontMetrics metrics(ReportStringGrid->font());
    int widest = 0;
    for (int row = 0; row < gridModel_->rowCount(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(gridModel_->index(row, column).data().toString()));
    // The text's margin, a pixel to spare and the grid line after the cell.
    ColumnSizer->resizeSection(column, std::max(kCellWidth, widest + ReportGridDelegate::kTextMargin + 1 + 1));
}

// All places are fixed coordinates, which works because the window cannot be resized. A new button
// needs a free place here, a link in the tab order below and a handler in createConnections.
void ReportWindow::createButtons()
{
    UpSpeedButton = MakeSpeedButton(this, "UpSpeedButton", Glyph::ArrowUp, 144,
                                    "Перемещение строки в списке на одну позицию вверх");
    DownSpeedButton = MakeSpeedButton(this, "DownSpeedButton", Glyph::ArrowDown, 184,
                                      "Перемещение строки в списке на одну позицию вниз");
    DeleteReportButton = MakeButton(this, "DeleteReportButton", "Удалить", QRect(8, 320, 75, 25), "Удаление строки");
    DeleteAllButton = MakeButton(this, "DeleteAllButton", "Удалить все", QRect(88, 320, 75, 25), "Удаление всех строк");
    OpenPointButton =
        MakeButton(this, "OpenPointButton", "Открыть в расчете", QRect(168, 320, 113, 25), kOpenPointHint);
    SetHelpContext(OpenPointButton, kOpenPointTopic);
    WriteFileButton = MakeButton(this, "WriteFileButton", "Записать в файл...", QRect(288, 320, 113, 25),
                                 "Запись результатов в файл");
    LoadFileButton = MakeButton(this, "LoadFileButton", "Загрузить файл...", QRect(408, 320, 105, 25),
                                "Загрузка результатов из файла");
    ToExcelButton = MakeButton(this, "ToExcelButton", "Экспорт в Excel", QRect(520, 320, 105, 25),
                               "Экспорт данных в MS Excel (MS Excel должен быть установлен на компьютере)");

    // The calculation note, under the file buttons.
    PrintButton = MakeButton(this, "PrintButton", "Печать...", QRect(408, 368, 105, 25),
                             "Печать расчетной записки с предварительным просмотром");
    SetHelpContext(PrintButton, kPrintTopic);
    PdfButton = MakeButton(this, "PdfButton", "Сохранить PDF...", QRect(520, 368, 105, 25),
                           "Сохранение расчетной записки в файл PDF");
    SetHelpContext(PdfButton, kPdfTopic);
    DocumentButton = MakeButton(this, "DocumentButton", "Реквизиты документа...", QRect(8, 368, 140, 25),
                                "Обозначение, объект, организация и подписи в основной надписи расчетной записки");
    SetHelpContext(DocumentButton, kDocumentTopic);
    NetworkButton = MakeButton(this, "NetworkButton", "Схема сети...", QRect(153, 368, 104, 25),
                               "Однолинейная схема сети по исходным данным точек отчета");
    SetHelpContext(NetworkButton, kNetworkTopic);

    // A sunken line along the lower edge of its 617 x 9 box.
    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    // The box begins at y = 352 and is 9 high, so it ends at 361 and the 2-pixel line starts at
    // 359.
    line->setGeometry(8, 352 + 9 - 2, 617, 2);

    CloseReportBitBtn = MakeButton(this, "CloseReportBitBtn", "Закрыть", QRect(264, 368, 91, 25), "Закрыть окно");
    CloseReportBitBtn->setIcon(GlyphIcon(Glyph::CheckMark));
    // Enter presses this button unless another push button has the focus.
    CloseReportBitBtn->setDefault(true);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, kClientHeight - 19, kClientWidth, 19);
    InstallHintTracking(this, StatusBar1);

    // Each call starts from the button that the call before it placed, so a new button has to be
    // linked on both sides. The grid and the arrow buttons are left out because Tab does not stop
    // at them.
    setTabOrder(DeleteReportButton, DeleteAllButton);
    setTabOrder(DeleteAllButton, OpenPointButton);
    setTabOrder(OpenPointButton, WriteFileButton);
    setTabOrder(WriteFileButton, LoadFileButton);
    setTabOrder(LoadFileButton, CloseReportBitBtn);
    setTabOrder(CloseReportBitBtn, ToExcelButton);
    setTabOrder(ToExcelButton, PrintButton);
    setTabOrder(PrintButton, PdfButton);
    setTabOrder(PdfButton, DocumentButton);
    setTabOrder(DocumentButton, NetworkButton);
}

void ReportWindow::createConnections()
{
    connect(DeleteReportButton, &QPushButton::clicked, this, &ReportWindow::deleteRow);
    connect(DeleteAllButton, &QPushButton::clicked, this, &ReportWindow::deleteAll);
    connect(OpenPointButton, &QPushButton::clicked, this, &ReportWindow::openCurrentPoint);
    connect(ReportStringGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            openRow(index.row());
    });
    connect(UpSpeedButton, &QToolButton::clicked, this, &ReportWindow::moveRowUp);
    connect(DownSpeedButton, &QToolButton::clicked, this, &ReportWindow::moveRowDown);
    connect(WriteFileButton, &QPushButton::clicked, this, &ReportWindow::saveReport);
    connect(LoadFileButton, &QPushButton::clicked, this, &ReportWindow::loadReport);
    connect(ToExcelButton, &QPushButton::clicked, this, &ReportWindow::exportReport);
    connect(PrintButton, &QPushButton::clicked, this, &ReportWindow::printNote);
    connect(PdfButton, &QPushButton::clicked, this, &ReportWindow::saveNotePdf);
    connect(NetworkButton, &QPushButton::clicked, this, &ReportWindow::openNetwork);
    connect(DocumentButton, &QPushButton::clicked, this, &ReportWindow::editParticulars);
    connect(CloseReportBitBtn, &QPushButton::clicked, this, &QDialog::accept);

    // ReportStringGridSelectCell: a click, a key or the program makes a cell current.
    connect(ReportStringGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                // Selections made by tableChanged and showCurrentRow come from the model already,
                // so they are not sent back to it.
                if (syncing_ || !current.isValid())
                    return;
                Guarded([&] { model_.SelectCell(current.column(), current.row()); });
            });
    // From here on the model drives the window: a handler that changes the table through a report
    // function need not touch the grid itself.
    model_.OnTableChanged = [this] { tableChanged(); };
    model_.OnCurrentRowChanged = [this](int) { showCurrentRow(); };
}

void ReportWindow::tableChanged()
{
    // The load handlers compare this count before and after a load to learn whether the table was
    // replaced.
    ++tableChanges_;
    // Adding or removing rows can move the view's current cell, which must not reach the model as
    // the user's choice. showCurrentRow then selects the model's own row again.
    syncing_ = true;
    gridModel_->refresh();
    syncing_ = false;
    showCurrentRow();
    // Sent last, when the grid and the open button already agree with the new table.
    emit reportChanged();
}

void ReportWindow::updateOpenButton()
{
    // An empty text means that the row can be opened; otherwise the text says why not and becomes
    // the button's hint.
    const std::string why = WhyRowDoesNotOpen(model_.Table(), model_.CurrentRow());
    OpenPointButton->setEnabled(why.empty());
    SetHint(OpenPointButton, QString::fromUtf8(why.empty() ? kOpenPointHint : why.c_str()));
}

void ReportWindow::showCurrentRow()
{
    // The button does not exist yet when createGrid calls this method.
    if (OpenPointButton)
        updateOpenButton();
    // An index outside the rows shown, as in an empty table, comes back invalid, and the selection
    // is then left alone.
    const QModelIndex index = gridModel_->index(model_.CurrentRow(), 0);
    if (!index.isValid())
        return;
    // setCurrentIndex emits currentChanged before it returns, so the flag has to be up only around
    // these calls.
    syncing_ = true;
    ReportStringGrid->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ReportStringGrid->scrollTo(index);
    syncing_ = false;
}

bool ReportWindow::eventFilter(QObject* watched, QEvent* event)
{
    // ReportStringGridMouseUp: the grid's viewport keeps the mouse while a button is down, so a
    // release after a drag out of the grid arrives here too, outside every cell.
    if (watched == ReportStringGrid->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        // A release outside the viewport, or inside it but beyond the cells, gives an invalid
        // index, and the model is told -1, -1.
        const QModelIndex index =
            ReportStringGrid->viewport()->rect().contains(pos) ? ReportStringGrid->indexAt(pos) : QModelIndex();
        Guarded([&] {
            if (index.isValid())
                model_.MouseUp(index.column(), index.row());
            else
                model_.MouseUp(-1, -1);
        });
    }
    // The release is only watched, not consumed, so the table view handles it as usual.
    return QDialog::eventFilter(watched, event);
}

void ReportWindow::keyPressEvent(QKeyEvent* event)
{
    // The window has no cancel button: Esc does not close it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog would reject the dialog on Esc. Accepting the event also stops it from going on
        // to the parent.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ReportWindow::showEvent(QShowEvent* event)
{
    // Done at every show, so the window returns to the centre even if the user had moved it.
    CenterOnScreen(this);
    QDialog::showEvent(event);
}

void ReportWindow::openCurrentPoint()
{
    openRow(model_.CurrentRow());
}

// Serves both the button and a double click in the grid. The button is disabled for a row that
// does not open, but a double click can hit any row, so the reason is checked here again and goes
// to the status bar.
void ReportWindow::openRow(int row)
{
    Guarded([&] {
        const std::string why = WhyRowDoesNotOpen(model_.Table(), row);
        if (!why.empty()) {
            StatusBar1->showMessage(QString::fromUtf8(why));
            return;
        }
        emit pointOpened(model_.Table().Row(row).Details);
    });
}

void ReportWindow::deleteRow()
{
    Guarded([&] { DeleteReportRow(model_, Messages()); });
}

void ReportWindow::deleteAll()
{
    // exec returns when the dialog closes; the rows are deleted by the slot connected in
    // deleteAllDialog.
    Guarded([&] { deleteAllDialog().exec(); });
}

void ReportWindow::moveRowUp()
{
    Guarded([&] { MoveReportRowUp(model_); });
}

void ReportWindow::moveRowDown()
{
    Guarded([&] { MoveReportRowDown(model_); });
}

void ReportWindow::saveReport()
{
    Guarded([&] {
        NameKeepingDialog dialog(*saveDialog_);
        // dialog.name is passed by reference and read only inside showSaved, after the write has
        // filled it, so the order in which the arguments are evaluated does not matter.
        showSaved(WriteReportFile(model_, dialog, Messages()), dialog.name);
    });
}

// Runs before a load replaces the table; a false result makes the load stop. A file written on the
// way counts as an ordinary save, so its name is kept as well.
bool ReportWindow::settleUnsaved()
{
    NameKeepingDialog dialog(*saveDialog_);
    const UnsavedReportOutcome outcome = SettleUnsavedReport(model_, dialog, Messages());
    showSaved(outcome.Written, dialog.name);
    return outcome.GoOn;
}

void ReportWindow::showSaved(const ReportWriteResult& result, const std::string& name)
{
    // Only a write that succeeded changes the kept name. The message about left-out details is
    // checked separately, so it can follow a successful save.
    if (result.Saved)
        keepFileName(name);
    if (result.DetailsLeftOut)
        StatusBar1->showMessage(QString::fromUtf8(kOkzKeepsTableOnly));
}

void ReportWindow::loadReport()
{
    Guarded([&] {
        if (!settleUnsaved())
            return;
        NameKeepingDialog dialog(*openDialog_);
        // Taken after settleUnsaved, so that only a change made by the load itself is counted.
        const int changes = tableChanges_;
        const int recalculated = LoadReportFileInto(model_, dialog, Messages(), CurrentNumberFormat());
        showRecalculated(recalculated);
        if (tableChanges_ != changes)  // read: a project that does not read leaves the table
            keepFileName(dialog.name);
    });
}

void ReportWindow::loadReportFrom(const std::string& fileName)
{
    Guarded([&] {
        if (!settleUnsaved())
            return;
        // The order of the wrappers matters: the outer one sees both the given name and any later
        // answer of the real dialog, so the name kept belongs to the last file chosen.
        GivenFileThenDialog given(fileName, *openDialog_);
        NameKeepingDialog dialog(given);
        const int changes = tableChanges_;
        const int recalculated = LoadReportFileInto(model_, dialog, Messages(), CurrentNumberFormat());
        showRecalculated(recalculated);
        if (tableChanges_ != changes)
            keepFileName(dialog.name);
    });
}

void ReportWindow::showRecalculated(int rows)
{
    // With no rows recalculated the status bar keeps what it shows.
    if (rows > 0)
        StatusBar1->showMessage(QString::fromStdString(RecalculatedRowsText(rows)));
}

void ReportWindow::exportReport()
{
    Guarded([&] { ExportReportToExcel(model_.Table(), Messages()); });
}

void ReportWindow::keepFileName(const std::string& name)
{
    // The name of a file saved or loaded; after a cancel the report keeps the name it had.
    if (!name.empty())
        fileName_ = name;
}

void ReportWindow::printNote()
{
    Guarded([&] {
        // The pages are declared outside the inner block, which ends the busy pointer before the
        // print dialog opens.
        std::vector<Picture> pages;
        {
            // A full report takes seconds to lay out.
            const WaitCursor wait;
            pages = LayoutNote(model_.Table(), MakeNoteInfo(fileName_), CurrentNumberFormat());
        }
        // `pages` is captured by reference, so the function given here is valid only until this
        // handler ends.
        printDialog_->Execute([&pages](QPrinter& printer) { PrintNotePages(printer, pages); });
    });
}

void ReportWindow::saveNotePdf()
{
    Guarded([&] {
        // Goes in as the name offered and is then used as the name chosen.
        std::string pdfName = PdfNameFor(fileName_);
        if (!ChooseFileToWrite(*pdfDialog_, Messages(), pdfName))
            return;
        // Set only after the questions to the user, so the busy pointer covers just the layout and
        // the writing.
        const WaitCursor wait;
        WriteNotePdf(LayoutNote(model_.Table(), MakeNoteInfo(fileName_), CurrentNumberFormat()), pdfName);
    });
}

void ReportWindow::openNetwork()
{
    Guarded([&] {
        NetworkWindow& window = networkWindow();
        {
            const WaitCursor wait;
            window.showNetwork(model_.Table());
        }
        window.show();
        // show does nothing for a window that is already open, so these two calls bring it to the
        // front.
        window.raise();
        window.activateWindow();
    });
}

void ReportWindow::editParticulars()
{
    Guarded([&] {
        DocumentDialog& dialog = documentDialog();
        // Filled from the table at every opening, so the dialog does not keep entries of a report
        // shown earlier. A table without particulars supplies a default set.
        dialog.showParticulars(model_.Table().Particulars().value_or(DocumentParticulars{}));
        dialog.exec();
    });
}

} // namespace zomir
