// SPDX-License-Identifier: MIT
// The main window: the circuit's fields, the result line, the protective device's status
// line, and the buttons and menu that open every other window.
#pragma once
#include <QMainWindow>
#include <array>

#include "calc/CalcRecord.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QWidget;

namespace zomir {

class ReachWindow;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow();

    // The protective device's status line (StatusDDLabel).
    void SetStatusDD(const QString& text);

    // The circuit as its fields show it now.
    CircuitInput ReadCircuitInput() const;

    // Handlers, each run inside the platform's guard.
    void calculate();
    void showResults();
    void showReport();
    void showHelpContents();
    void showAbout();
    void editDevice();
    void addToReport();
    void showAnalysis();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createMenus();
    void createTopStrip(QWidget* client);
    void createTransformerFrame(QWidget* client);
    void createLineGrid(QWidget* client);
    void createArcFrame(QWidget* client);
    void createDeviceGroup(QWidget* client);
    void createResultPanel(QWidget* client);
    void createButtons(QWidget* client);
    void createStatusBar();
    void setKeyboardOrder();
    void connectHandlers();

    QComboBox* TransPowerComboBox = nullptr;
    QComboBox* WindKindComboBox = nullptr;
    std::array<QComboBox*, kSegmentCount> KindPerformLineComboBox{};
    std::array<QComboBox*, kSegmentCount> StuffLineComboBox{};
    std::array<QLineEdit*, kSegmentCount> LengthLineEdit{};
    std::array<QComboBox*, kSegmentCount> QuanParLineComboBox{};
    std::array<QComboBox*, kSegmentCount> FfLineComboBox{};
    std::array<QComboBox*, kSegmentCount> FnLineComboBox{};
    QLineEdit* RArcEdit = nullptr;
    QLabel* StatusDDLabel = nullptr;
    QPushButton* DDButton = nullptr;
    QLabel* IokzLabel = nullptr;
    QPushButton* AddToReportButton = nullptr;
    QPushButton* StartButton = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QAction* ResultMenu = nullptr;
    QAction* ReportMenu = nullptr;
    QAction* HelpMenu = nullptr;
    QAction* AboutMenu = nullptr;
    QAction* AnalysisMenu = nullptr;

    // The protection reach window, made on first use, and the calculation it shows.
    ReachWindow* reachWindow_ = nullptr;
    CalcRecord lastCalculated_;
};

} // namespace zomir
