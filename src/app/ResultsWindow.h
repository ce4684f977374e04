// SPDX-License-Identifier: MIT
// The results window: the last successful calculation on three pages (transformer, line,
// protective device) and the loop below them. It holds no logic: its owner writes its
// labels.
#pragma once
#include <QDialog>
#include <array>

#include "calc/CalcRecord.h"
#include "common/NumberText.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace zomir {

class ResultsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ResultsWindow(QWidget* parent = nullptr);

    // Fills the calculation labels after a successful calculation. The device page and the
    // status line are left alone.
    void showCalculation(const CalcRecord& record, const QString& transPowerText, const QString& windKindText,
                         const QString& resultLine, const NumberFormat& format);

    // The device page and the status line; written after the device dialog and every verdict.
    void setTypeDD(const QString& text);
    void setToknom(const QString& text);
    void setKZ(const QString& text);
    void setTokSR(const QString& text);
    void setTimeSR(const QString& text);
    void setStatusDD(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* createTransformerPage();
    QWidget* createLinePage();
    QWidget* createDevicePage();
    void createLowerBlock();

    QTabWidget* PageControl1 = nullptr;
    QLabel* StLabel = nullptr;
    QLabel* WindKindLabel = nullptr;
    QLabel* RtLabel = nullptr;
    QLabel* XtLabel = nullptr;
    QLabel* ZtLabel = nullptr;
    std::array<QLabel*, kSegmentCount> RLineLabels{};
    std::array<QLabel*, kSegmentCount> XLineLabels{};
    std::array<QLabel*, kSegmentCount> ZLineLabels{};
    QLabel* RLineLabel = nullptr;
    QLabel* XLineLabel = nullptr;
    QLabel* ZLineLabel = nullptr;
    QLabel* TypeDDLabel = nullptr;
    QLabel* ToknomLabel = nullptr;
    QLabel* KZLabel = nullptr;
    QLabel* TokSRLabel = nullptr;
    QLabel* TimeSRLabel = nullptr;
    QLabel* StatusDDLabel = nullptr;
    QLabel* RotherLabel = nullptr;
    QLabel* RsumLabel = nullptr;
    QLabel* XsumLabel = nullptr;
    QLabel* ZsumLabel = nullptr;
    QLabel* IokzrezLabel = nullptr;
    QPushButton* CloseButton = nullptr;
};

} // namespace zomir
