// SPDX-License-Identifier: MIT
// The report window: the grid of computed points and the buttons that edit, save, load and
// export it. The table and its selection live in a ReportModel; the grid only shows them. It
// owns the delete-all dialog and the document's particulars dialog.
#pragma once
#include <QDialog>
#include <array>
#include <memory>
#include <string>

#include "platform/DialogSet.h"
#include "report/OpenedPoint.h"
#include "report/ReportModel.h"

class QFileDialog;
class QHeaderView;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableView;
class QToolButton;

namespace zomir {

// The status bar's note after an okz file was written for points that have details.
inline constexpr const char* kOkzKeepsTableOnly =
    "Файл okz хранит только таблицу отчета; исходные данные точек сохраняет проект Зомир (*.zomir)";

struct CalcRecord;
class DeleteAllDialog;
class NetworkWindow;
class DocumentDialog;
class ReportGridModel;

class ReportWindow : public QDialog {
    Q_OBJECT
public:
    // `dialogs`: the program's set, which the window's file and print dialogs come from and
    // which it hands on to the windows it makes.
    explicit ReportWindow(DialogSet& dialogs, QWidget* parent = nullptr);
    ~ReportWindow() override;

    // The report: the table, the grid's current row and selection.
    ReportModel& model() { return model_; }
    const ReportTable& table() const { return model_.Table(); }

    // "Да" of the point-name dialog: the calculation in `record` as a new point named `name`
    // (UTF-8), after the checks of its name with their messages; whether the point was added.
    // The row keeps `details`, how the point was calculated, where the caller has them.
    bool addPoint(const std::string& name, const CalcRecord& record, PointDetailsPtr details = nullptr);

    // "Заменить в отчете" of the main window: the row of the opened point takes the calculation
    // in `record` and `details`, with the question about the points behind its line
    // (ReplaceOpenedPoint); whether the row was replaced.
    bool replacePoint(const OpenedPoint& opened, const CalcRecord& record, PointDetailsPtr details);

    // The question before "Удалить все" empties the report, made when first asked for.
    DeleteAllDialog& deleteAllDialog();
    // "Схема сети...": the window of the network diagram, made when first asked for; it follows
    // the table while it is shown.
    NetworkWindow& networkWindow();
    // "Реквизиты документа...": the note's particulars, made when first asked for.
    DocumentDialog& documentDialog();

    QTableView* ReportStringGrid = nullptr;
    // The band of heading labels above the grid works as its header row: dragging the edge
    // between two columns there sizes the column, and the labels follow their columns.
    QHeaderView* ColumnSizer = nullptr;
    QToolButton* UpSpeedButton = nullptr;
    QToolButton* DownSpeedButton = nullptr;
    QPushButton* DeleteReportButton = nullptr;
    QPushButton* DeleteAllButton = nullptr;
    QPushButton* OpenPointButton = nullptr;
    QPushButton* WriteFileButton = nullptr;
    QPushButton* LoadFileButton = nullptr;
    QPushButton* ToExcelButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* PdfButton = nullptr;
    QPushButton* NetworkButton = nullptr;
    QPushButton* DocumentButton = nullptr;
    QPushButton* CloseReportBitBtn = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // "Открыть в расчете" and a double click on a row: a point that keeps its inputs is
    // handed to the main window; for any other row the status bar says why it does not open.
    void openCurrentPoint();
    void openRow(int row);
    void deleteRow();
    void deleteAll();
    void moveRowUp();
    void moveRowDown();
    // "Записать в файл...": an okz file written for points with details says in the status
    // bar, once per save, that it keeps only the table.
    void saveReport();
    void loadReport();
    // Loads the named file as loadReport() does after its open dialog: the damaged-file
    // question, the error boxes; after a refused question the open dialog follows.
    void loadReportFrom(const std::string& fileName);
    // Before the report is closed with the program or replaced by a load: a report that holds
    // points no file has asks whether to write it first. True when the caller may go on; a
    // failed save raises its error, which ends the caller's action.
    bool settleUnsaved();
    void exportReport();
    // "Печать...": the calculation note in the print preview, printed from there.
    void printNote();
    // "Сохранить PDF...": the calculation note written as PDF, its name offered from the
    // report file's, with the overwrite question of the okz save.
    void saveNotePdf();
    // "Схема сети...": the network of the report's points drawn in its window.
    void openNetwork();
    // "Реквизиты документа...": the particulars dialog with the report's particulars, or a
    // new document's where the report has none.
    void editParticulars();

    // The report file last saved or loaded (file system encoding); empty: none yet.
    const std::string& fileName() const { return fileName_; }

signals:
    // "Открыть в расчете": the point whose row holds `point`.
    void pointOpened(zomir::PointDetailsPtr point);
    // The cells or the rows changed.
    void reportChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createLabels();
    void createGrid();
    void createColumnSizer();
    void placeHeadings();
    void fitColumnToTexts(int column);
    void createButtons();
    void createConnections();
    // Shows the model's current row in the grid without raising the select-cell event again.
    void showCurrentRow();
    void tableChanged();
    // "Открыть в расчете" is enabled for a current row that can be opened, and its hint says
    // why when it is not.
    void updateOpenButton();
    void keepFileName(const std::string& name);
    // After a load: how many of the project's rows took the cells their inputs give.
    void showRecalculated(int rows);
    // What a save that wrote its file leaves: the name kept, the okz file's note.
    void showSaved(const ReportWriteResult& result, const std::string& name);

    struct Heading {
        QLabel* name = nullptr;
        QLabel* unit = nullptr;  // none in column 0
        int nameOffset = 0;      // from the column's left edge
        int unitOffset = 0;
    };

    DialogSet& dialogs_;
    ReportModel model_;
    ReportGridModel* gridModel_ = nullptr;
    DeleteAllDialog* deleteAllDialog_ = nullptr;
    NetworkWindow* networkWindow_ = nullptr;
    DocumentDialog* documentDialog_ = nullptr;
    QWidget* headingStrip_ = nullptr;
    std::array<Heading, kReportCols> headings_{};
    std::unique_ptr<FileDialog> saveDialog_;
    std::unique_ptr<FileDialog> openDialog_;
    std::unique_ptr<FileDialog> pdfDialog_;
    std::unique_ptr<PrintDialog> printDialog_;
    std::string fileName_;
    int tableChanges_ = 0;  // how often the table changed, to tell a load that read
    bool syncing_ = false;
};

} // namespace zomir
