// SPDX-License-Identifier: MIT
// The report window: the grid of computed points and the buttons that edit, save, load and
// export it. The table and its selection live in a ReportModel; the grid only shows them.
#pragma once
#include <QDialog>
#include <array>
#include <memory>
#include <string>

#include "platform/FileDialogs.h"
#include "report/ReportModel.h"

class QFileDialog;
class QHeaderView;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableView;
class QToolButton;

namespace zomir {

class ReportGridModel;

class ReportWindow : public QDialog {
    Q_OBJECT
public:
    ReportWindow();
    ~ReportWindow() override;

    // The report: what the point-name dialog appends to, what the export reads.
    ReportModel& Model() { return model_; }
    const ReportTable& Table() const { return model_.Table(); }

    QTableView* ReportStringGrid = nullptr;
    // The band of heading labels above the grid works as its header row: dragging the edge
    // between two columns there sizes the column, and the labels follow their columns.
    QHeaderView* ColumnSizer = nullptr;
    QToolButton* UpSpeedButton = nullptr;
    QToolButton* DownSpeedButton = nullptr;
    QPushButton* DeleteReportButton = nullptr;
    QPushButton* DeleteAllButton = nullptr;
    QPushButton* WriteFileButton = nullptr;
    QPushButton* LoadFileButton = nullptr;
    QPushButton* ToExcelButton = nullptr;
    QPushButton* CloseReportBitBtn = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    void deleteRow();
    void deleteAll();
    void moveRowUp();
    void moveRowDown();
    void saveReport();
    void loadReport();
    // Loads the named file as loadReport() does after its open dialog: the damaged-file
    // question, the error boxes; after a refused question the open dialog follows.
    void loadReportFrom(const std::string& fileName);
    void exportReport();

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
    void TableChanged();

    struct Heading {
        QLabel* name = nullptr;
        QLabel* unit = nullptr;  // none in column 0
        int nameOffset = 0;      // from the column's left edge
        int unitOffset = 0;
    };

    ReportModel model_;
    ReportGridModel* gridModel_ = nullptr;
    QWidget* headingStrip_ = nullptr;
    std::array<Heading, kReportCols> headings_{};
    std::unique_ptr<PlatformFileDialog> saveDialog_;
    std::unique_ptr<PlatformFileDialog> openDialog_;
    bool syncing_ = false;
};

} // namespace zomir
