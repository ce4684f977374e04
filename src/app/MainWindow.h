// SPDX-License-Identifier: MIT
// The main window: the circuit's fields, the result line, the protective device's status
// line, and the buttons and menu that open every other window. It owns the calculation
// record, the set of file and print dialogs, and the windows it opens (its children, so that Qt
// deletes them with it); it passes them the record and the dialogs by reference and connects
// their signals.
#pragma once
#include <QMainWindow>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "calc/CalcRecord.h"
#include "report/OpenedPoint.h"
#include "report/PointDetails.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QWidget;

namespace zomir {

class AboutDialog;
class DialogSet;
class DeviceDialog;
class PointNameDialog;
class ReachWindow;
class ReportWindow;
class ResultsWindow;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The program with the platform's dialogs.
    MainWindow();
    // The program with the file and print dialogs that `dialogs` makes.
    explicit MainWindow(std::unique_ptr<DialogSet> dialogs);
    ~MainWindow() override;

    // The record of the last calculation and of the protective device.
    const CalcRecord& record() const { return record_; }
    // The set that the windows' file and print dialogs come from.
    DialogSet& dialogs() const { return *dialogs_; }

    // The windows that the menu and the buttons open, each made when it is first asked for.
    ResultsWindow& resultsWindow();
    DeviceDialog& deviceDialog();
    PointNameDialog& pointNameDialog();
    ReportWindow& reportWindow();
    AboutDialog& aboutDialog();

    // The protective device's status line (StatusDDLabel).
    void setStatusDD(const QString& text);

    // The circuit as its fields show it now.
    CircuitInput readCircuitInput() const;

    // The fields as `circuit` gives them, as if the user had typed them.
    void showCircuitInput(const CircuitInput& circuit);

    // The point of the report opened here, if any, and whether the window still shows it
    // (its name in the window's title).
    const OpenedPoint& openedPoint() const { return opened_; }
    bool showsOpenedPoint() const;

    // How a point added now would be calculated: the circuit of the last successful
    // "Расчет", the device dialog's fields of the last "Да" that accepted a device (unless
    // "Сброс" came after it) and the record they give; where those fields do not give the
    // device's part of the row that the program's record makes, that part as the record shows
    // it (DetailsForPoint). Null before the first calculation.
    PointDetailsPtr pointDetails() const;

    // Handlers, each run inside the platform's guard.
    void calculate();
    void showResults();
    void showReport();
    void showHelpContents();
    void showAbout();
    void editDevice();
    void addToReport();
    void showAnalysis();
    // "Открыть в расчете" of the report window: the report window closes, the fields and the
    // device dialog become the point's, its device confirmed as it was, and "Расчет" runs.
    void openPoint(const PointDetailsPtr& point);
    // "Заменить в отчете": the opened point's row takes this calculation.
    void replaceInReport();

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

    // The parts of the results window that other windows write.
    enum class ResultsPart { Calculation, TypeDD, Toknom, KZ, TokSR, TimeSR, StatusDD };
    // Writes a part of the results window; until the window is made, the last write of each
    // part waits for it, so that a window made late shows what it would have shown.
    void writeResults(ResultsPart part, std::function<void(ResultsWindow&)> write);

    // What the device dialog changed: the device's texts, the verdict's status line.
    void showDeviceTexts();
    void showDeviceStatus(const QString& status);
    // "Да" of the point-name dialog: the point goes into the report, and the dialog closes
    // when the report took it.
    void addPoint(const QString& name);
    // Whether the program may end as far as the report goes: asks about a report that holds
    // points no file has, and saves it when told to.
    bool reportSettled();
    // The title names the opened point while the window shows it; "Заменить в отчете" is
    // enabled while a point is open and the last calculation succeeded.
    void refreshOpenedPoint();

    // The dialogs and the record of the last calculation and of the protective device; the
    // windows that refer to them are deleted before them, in the destructor.
    std::unique_ptr<DialogSet> dialogs_;
    CalcRecord record_;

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
    QPushButton* ReplaceInReportButton = nullptr;
    QPushButton* StartButton = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QAction* ResultMenu = nullptr;
    QAction* ReportMenu = nullptr;
    QAction* HelpMenu = nullptr;
    QAction* AboutMenu = nullptr;
    QAction* AnalysisMenu = nullptr;

    ResultsWindow* resultsWindow_ = nullptr;
    std::map<ResultsPart, std::function<void(ResultsWindow&)>> pendingResults_;
    DeviceDialog* deviceDialog_ = nullptr;
    PointNameDialog* pointNameDialog_ = nullptr;
    ReportWindow* reportWindow_ = nullptr;
    AboutDialog* aboutDialog_ = nullptr;
    // The protection reach window, made on first use, and the calculation it shows.
    ReachWindow* reachWindow_ = nullptr;
    CalcRecord lastCalculated_;
    // The inputs behind the record: the circuit of the last successful calculation and the
    // device of the last accepted "Да", if no "Сброс" followed.
    std::optional<CircuitInput> calculatedCircuit_;
    bool deviceConfirmed_ = false;
    DeviceInput confirmedDevice_;
    // The point opened from the report, known by the details its row holds.
    OpenedPoint opened_;
};

} // namespace zomir
