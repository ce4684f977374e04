// SPDX-License-Identifier: MIT
// "Предельная длина линии": how long one segment of the last calculated circuit may be before
// the protective device no longer trips within its normative time, with the plot of the
// current along that segment. A modeless window of the main window's; it follows every
// successful calculation and every change of the device.
#pragma once
#include <QWidget>

#include "calc/CalcRecord.h"
#include <memory>

#include "platform/DialogSet.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace zomir {

class ReachPlot;

class ReachWindow : public QWidget {
    Q_OBJECT
public:
    // `record`: the program's record, which the device is read from; `dialogs`: the program's
    // set, which the save dialogs come from.
    ReachWindow(const CalcRecord& record, DialogSet& dialogs, QWidget* parent);

    // The record of the last successful calculation: a copy, since a failed calculation later
    // overwrites some of the program's fields. The device is read from the program's record.
    void setCalculation(const CalcRecord& calculated);
    // Reads the device again and shows everything anew.
    void refresh();

    // Handlers, each run inside the platform's guard.
    void segmentChosen();
    void copyPlot();
    void savePng();
    void saveSvg();

protected:
    void changeEvent(QEvent* event) override;

private:
    void createControls();
    void createConnections();
    void fillSegments();
    void showReach();
    void showNothing(const QString& reachText);

    const CalcRecord& record_;
    CalcRecord calculated_;
    std::unique_ptr<FileDialog> pngDialog_;
    std::unique_ptr<FileDialog> svgDialog_;

    QComboBox* SegmentComboBox = nullptr;
    QLabel* ReachLabel = nullptr;
    QLabel* MarginLabel = nullptr;
    QLabel* LengthLabel = nullptr;
    QLabel* IokzLabel = nullptr;
    QLabel* TokSRLabel = nullptr;
    QLabel* BasisLabel = nullptr;
    ReachPlot* Plot = nullptr;
    QPushButton* CopyButton = nullptr;
    QPushButton* SavePngButton = nullptr;
    QPushButton* SaveSvgButton = nullptr;
    QPushButton* CloseButton = nullptr;
};

} // namespace zomir
