// SPDX-License-Identifier: MIT
// The report window: the grid of computed points and the buttons that edit, save, load and
// export it. The table and its selection live in a ReportModel; the grid only shows them.
#pragma once
#include <QDialog>
#include <QFont>
#include <QIcon>
#include <memory>

#include "platform/FileDialogs.h"
#include "report/ReportUnit.h"

class QFileDialog;
class QPushButton;
class QStatusBar;
class QTableView;
class QToolButton;

namespace zomir {

class ReportGridModel;

// The pictures of the report's buttons, drawn by the program.
enum class Glyph { CheckMark, Cross, ArrowUp, ArrowDown };
QIcon GlyphIcon(Glyph glyph);

// "MS Sans Serif" 8 pt. Where the system lacks it, Liberation Sans (Arial's metrics) stands in,
// not the wider default sans serif, so that the texts fit the places laid out for them.
QFont WindowFont();

class TReportForm : public QDialog {
    Q_OBJECT
public:
    TReportForm();
    ~TReportForm() override;

    // The report: what the point-name dialog appends to, what the export reads.
    ReportModel& Model() { return model_; }
    const ReportTable& Table() const { return model_.Table(); }

    QTableView* ReportStringGrid = nullptr;
    QToolButton* UpSpeedButton = nullptr;
    QToolButton* DownSpeedButton = nullptr;
    QPushButton* DeleteReportButton = nullptr;
    QPushButton* DeleteAllButton = nullptr;
    QPushButton* WriteFileButton = nullptr;
    QPushButton* LoadFileButton = nullptr;
    QPushButton* ToExcelButton = nullptr;
    QPushButton* CloseReportBitBtn = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    void DeleteReportButtonClick();
    void DeleteAllButtonClick();
    void UpSpeedButtonClick();
    void DownSpeedButtonClick();
    void WriteFileButtonClick();
    void LoadFileButtonClick();
    void ToExcelButtonClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateLabels();
    void CreateGrid();
    void CreateButtons();
    void CreateConnections();
    // Shows the model's current row in the grid without raising the select-cell event again.
    void ShowCurrentRow();
    void TableChanged();

    ReportModel model_;
    ReportGridModel* gridModel_ = nullptr;
    std::unique_ptr<PlatformFileDialog> saveDialog_;
    std::unique_ptr<PlatformFileDialog> openDialog_;
    bool syncing_ = false;
};

} // namespace zomir
