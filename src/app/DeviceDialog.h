// SPDX-License-Identifier: MIT
// The protective device dialog: a circuit breaker or a fuse, its trip current ("Да") and its
// reset ("Сброс"). The window only gathers texts and runs the protective device's operations on
// the record it is given; what they changed for other windows to show it tells by its signals.
#pragma once
#include <QDialog>
#include <QStringList>

#include "calc/CalcRecord.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace zomir {

class DeviceDialog : public QDialog {
    Q_OBJECT
public:
    explicit DeviceDialog(CalcRecord& record, QWidget* parent = nullptr);

    // Modal results of the buttons that close the dialog.
    static constexpr int ResultOk = 1;
    static constexpr int ResultCancel = 2;
    static constexpr int ResultNo = 7;

    // The texts of the dialog's fields as CalculateTripCurrent reads them.
    DeviceInput gatherInput() const;

    // The fields as `input` gives them, with the lists that go with them, as the user left
    // them: no message, no signal of a change, the record untouched.
    void showInput(const DeviceInput& input);
    // "Да" for the fields as they are, without closing: the trip current, its messages and
    // signals; whether the device was accepted.
    bool acceptShownDevice();

    // Event handlers, named after their control and event.
    void chooseBreaker();
    void chooseFuse();
    void toggleGivenRelease();
    void fuseTypeChanged();
    void confirmDevice();
    void resetDevice();

    // The close box closes like "Отмена".
    void reject() override;

signals:
    // The record's device texts (TypeDDText … TimeSRText) were written: after every "Да",
    // whether the device was accepted or not, and after "Сброс".
    void deviceTextsChanged();
    // The verdict's status line changed: a device accepted by "Да", or "Сброс".
    void statusDDChanged(const QString& status);
    // "Да" accepted the device: the fields it calculated from.
    void deviceConfirmed(const zomir::DeviceInput& input);
    // "Сброс" left the trip current undefined.
    void deviceReset();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void createConnections();
    void setTabOrder();
    void setHints();
    void setHelpContexts();

    QLabel* addLabel(const char* name, const QString& text, int left, int top, int width, int height);
    QComboBox* addComboBox(const char* name, const QStringList& items, const QString& text, int left, int top,
                           int width, int height);
    // Replaces the list and then the text: filling an editable combo box would change its text.
    static void fillList(QComboBox* box, const QStringList& items, const QString& text);
    // The text, with the item that shows it made current when the list has one.
    static void setFieldText(QComboBox* box, const QString& text);

    void setBreakerGroupEnabled(bool enabled);
    void setFuseGroupEnabled(bool enabled);

    CalcRecord& record_;

    QRadioButton* AVRadioButton = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label15 = nullptr;
    QComboBox* TokAVnomComboBox = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* TokNRComboBox = nullptr;
    QCheckBox* TokNRCheckBox = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label6 = nullptr;
    QComboBox* KZAVComboBox = nullptr;

    QRadioButton* PPRadioButton = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label12 = nullptr;
    QComboBox* TypePPComboBox = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label11 = nullptr;
    QComboBox* TokPPComboBox = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label9 = nullptr;
    QComboBox* KZPPComboBox = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label13 = nullptr;
    QComboBox* TimePPComboBox = nullptr;

    QPushButton* OKDDBitBtn = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
};

} // namespace zomir
