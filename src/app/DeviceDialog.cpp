// SPDX-License-Identifier: MIT
#include "DeviceDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <optional>

#include "calc/CalcRecord.h"
#include "device/ProtectiveDevice.h"
#include "Look.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Hints.h"
#include "platform/Locale.h"

namespace zomir {

namespace {

// One help topic serves the whole dialog: setHelpContexts gives it to the window and to its input
// controls.
constexpr int kHelpContext = 34;

// Both an item of ReleaseMultiples and the preset text. The lookup in fillList is exact, so a
// second spelling of it would show the text with no item selected.
const QString kMultipleC = QStringLiteral("10 (\"C\")");

// Fills the release list twice over: when the dialog is built and again when the tick for a given
// current is cleared.
QStringList ReleaseMultiples()
{
    return {QStringLiteral("3 (\"A\")"), QStringLiteral("5 (\"B\")"), kMultipleC, QStringLiteral("12"),
            QStringLiteral("20 (\"D\")")};
}

// The fuse-link ratings that each fuse type offers; the protective device's table has one entry per
// item (after truncation: "6.3" is 6, "31.5" is 31).
QStringList RatingsPPN()
{
    // "63" has to stay in this list and in the two below, because fuseTypeChanged presets it for
    // whichever known type is chosen.
    return {"2",  "4",   "6",   "10",  "16",  "20",  "25",  "32",  "40",  "50",  "63",   "80",
            "100", "125", "160", "200", "250", "315", "400", "500", "630", "800", "1000", "1250"};
}

QStringList RatingsPN2()
{
    return {"31.5", "40", "50", "63", "80", "100", "125", "160", "200", "250", "315", "355", "400", "500", "630"};
}

QStringList RatingsNPN()
{
    return {"6.3", "10", "16", "20", "25", "31.5", "40", "63"};
}

// The ratings a fuse type offers; none for a type the dialog does not know.
std::optional<QStringList> RatingsOf(const QString& type)
{
    // The whole text must match, case included, so a half-typed "ПП" counts as unknown. The three
    // names are spelled as in the items of TypePPComboBox.
    if (type == QStringLiteral("НПН"))
        return RatingsNPN();
    if (type == QStringLiteral("ПН2"))
        return RatingsPN2();
    if (type == QStringLiteral("ППН"))
        return RatingsPPN();
    // Kept apart from an empty list so that each caller decides what an unknown type means:
    // fuseTypeChanged shows a message, showInput just offers no ratings.
    return std::nullopt;
}

QStringList SafetyFactors()
{
    return {"1.0", "1.05", "1.1", "1.15", "1.2"};
}

// Takes the text in the edit field, not the selected item, so a value typed by hand is read as
// well as a listed one.
std::string Utf8(const QComboBox* box)
{
    return box->currentText().toStdString();
}

QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

DeviceDialog::DeviceDialog(CalcRecord& record, QWidget* parent) : QDialog(parent), record_(record)
{
    setObjectName(QStringLiteral("DeviceDefenceForm"));
    setWindowTitle(QStringLiteral("Аппарат защиты"));
    // A fixed dialog frame: a close box, no resizing, no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    // "MS Sans Serif" is rarely installed outside Windows; the window font's substitutes keep its
    // narrow metrics (fontconfig's usual choice is wider and clips the captions and fields).
    setFont(WindowFont());
    // The controls are placed by fixed coordinates, so the size belongs to them: the status bar at
    // 330 with height 19 ends exactly at 349, and is 476 wide.
    setFixedSize(476, 349);

    // Must come first, since the calls below use the widgets it makes. It also needs the font
    // already set on the dialog: the labels inherit it and are measured with it.
    createControls();
    setTabOrder();
    setHints();
    setHelpContexts();
    // Comes after the controls have their starting state, so checking the breaker's button while
    // building runs no handler.
    createConnections();
    AVRadioButton->setFocus();
}

QLabel* DeviceDialog::addLabel(const char* name, const QString& text, int left, int top, int width, int height)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    // Labels size themselves to their text, as wide as the substituted font needs.
    const QSize hint = label->sizeHint();
    // The given size is a minimum. A label placed as 72 x 13 whose text needs 80 x 15 becomes 80 x
    // 15, growing right and down from the same corner.
    label->setGeometry(left, top, std::max(width, hint.width()), std::max(height, hint.height()));
    return label;
}

QComboBox* DeviceDialog::addComboBox(const char* name, const QStringList& items, const QString& text, int left,
                                           int top, int width, int height)
{
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    // Has to precede setCompleter and the setEditText inside fillList, which both work on the edit
    // field that this creates.
    box->setEditable(true);
    // Enter in the field must not add the typed text to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    // Qt's own completer would finish typed text from the list, so a "1" could turn into a listed
    // "10" that the user did not mean.
    box->setCompleter(nullptr);
    box->setMaxVisibleItems(8);
    box->setGeometry(left, top, width, height);
    fillList(box, items, text);
    return box;
}

// Replaces the items and the shown text together, without signals from the box. The text need not
// be among the items: an empty list with "0" gives index -1 and still shows "0".
void DeviceDialog::fillList(QComboBox* box, const QStringList& items, const QString& text)
{
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(items);
    // Selects the matching item so that the drop-down opens on it. The text is set afterwards
    // because changing the index, also to -1, overwrites the edit field.
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    box->setEditText(text);
}

void DeviceDialog::createControls()
{
    // Circuit breaker group.
    AVRadioButton = new QRadioButton(QStringLiteral("Автоматический выключатель"), this);
    AVRadioButton->setObjectName(QStringLiteral("AVRadioButton"));
    AVRadioButton->setGeometry(16, 24, 185, 17);
    // The two radio buttons share the dialog as parent, so Qt keeps them exclusive: checking one
    // unchecks the other.
    AVRadioButton->setChecked(true);
    Label2 = addLabel("Label2", QStringLiteral("Номинальный"), 48, 64, 72, 13);
    Label15 = addLabel("Label15", QStringLiteral("ток, А"), 48, 80, 30, 13);
    TokAVnomComboBox = addComboBox("TokAVnomComboBox",
                                   {"1",   "2",   "3",   "4",   "5",   "6",   "8",   "10",   "13",   "16",
                                    "20",  "25",  "32",  "40",  "50",  "63",  "80",  "100",  "125",  "160",
                                    "200", "250", "320", "400", "630", "800", "1000", "1250", "1600"},
                                   QStringLiteral("16"), 48, 104, 49, 21);
    Label3 = addLabel("Label3", QStringLiteral("Коэффициент"), 160, 56, 70, 13);
    Label4 = addLabel("Label4", QStringLiteral("независимого"), 160, 72, 73, 13);
    Label5 = addLabel("Label5", QStringLiteral("расцепителя"), 160, 88, 65, 13);
    // This field has two meanings: a multiple while TokNRCheckBox is clear, a release current in
    // amperes while it is ticked. gatherInput passes the tick along with the text to tell them
    // apart.
    TokNRComboBox = addComboBox("TokNRComboBox", ReleaseMultiples(), kMultipleC, 160, 104, 89, 21);
    TokNRCheckBox = new QCheckBox(QStringLiteral("Указан ток срабатывания независимого расцепителя, А"), this);
    TokNRCheckBox->setObjectName(QStringLiteral("TokNRCheckBox"));
    TokNRCheckBox->setGeometry(160, 128, 313, 17);
    Label7 = addLabel("Label7", QStringLiteral("Коэффициент"), 264, 56, 70, 13);
    Label6 = addLabel("Label6", QStringLiteral("запаса"), 264, 72, 36, 13);
    KZAVComboBox = addComboBox("KZAVComboBox", SafetyFactors(), QStringLiteral("1.1"), 264, 104, 49, 21);

    // Fuse group.
    PPRadioButton = new QRadioButton(QStringLiteral("Плавкий предохранитель"), this);
    PPRadioButton->setObjectName(QStringLiteral("PPRadioButton"));
    PPRadioButton->setGeometry(16, 152, 161, 17);
    Label1 = addLabel("Label1", QStringLiteral("Тип"), 32, 184, 19, 13);
    Label12 = addLabel("Label12", QStringLiteral("предохранителя"), 32, 200, 82, 13);
    TypePPComboBox = addComboBox("TypePPComboBox", {QStringLiteral("ППН"), QStringLiteral("ПН2"), QStringLiteral("НПН")},
                                 QStringLiteral("ППН"), 48, 224, 49, 21);
    Label8 = addLabel("Label8", QStringLiteral("Номинальный"), 160, 184, 72, 13);
    Label11 = addLabel("Label11", QStringLiteral("ток, А"), 160, 200, 30, 13);
    // The ratings must be those of the type preset in TypePPComboBox above, as nothing is
    // connected yet to bring the two in line.
    TokPPComboBox = addComboBox("TokPPComboBox", RatingsPPN(), QStringLiteral("63"), 160, 224, 49, 21);
    Label10 = addLabel("Label10", QStringLiteral("Коэффициент"), 264, 184, 70, 13);
    Label9 = addLabel("Label9", QStringLiteral("запаса"), 264, 200, 36, 13);
    KZPPComboBox = addComboBox("KZPPComboBox", SafetyFactors(), QStringLiteral("1.1"), 264, 224, 49, 21);
    Label14 = addLabel("Label14", QStringLiteral("Время"), 344, 184, 33, 13);
    Label13 = addLabel("Label13", QStringLiteral("срабатывания"), 344, 200, 73, 13);
    TimePPComboBox = addComboBox("TimePPComboBox", {QStringLiteral("Тср < 5 с"), QStringLiteral("Тср < 0,4 с")},
                                 QStringLiteral("Тср < 5 с"), 344, 224, 81, 21);

    // Buttons: plain push buttons, none of them the default button.
    const auto addButton = [this](const char* name, const QString& caption, int left) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        // Push buttons inside a QDialog are auto-default unless told otherwise, and would then
        // become the default button on taking focus.
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setGeometry(left, 280, 75, 25);
        return button;
    };
    OKDDBitBtn = addButton("OKDDBitBtn", QStringLiteral("Да"), 120);
    BitBtn2 = addButton("BitBtn2", QStringLiteral("Отмена"), 208);
    BitBtn3 = addButton("BitBtn3", QStringLiteral("Сброс"), 296);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, 330, 476, 19);

    // Completes by hand the state for the breaker checked above, whose own controls are enabled
    // from creation.
    setFuseGroupEnabled(false);
}

void DeviceDialog::setTabOrder()
{
    // Tab reaches the reset button before the cancel button, although cancel stands to the left of
    // reset.
    const QWidget* order[] = {AVRadioButton, TokAVnomComboBox, TokNRComboBox, TokNRCheckBox, KZAVComboBox,
                              PPRadioButton, TypePPComboBox,   TokPPComboBox, KZPPComboBox,  TimePPComboBox,
                              OKDDBitBtn,    BitBtn3,          BitBtn2};
    // Each call puts the second widget right after the first, so the pairs are linked from front
    // to back to form one chain.
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
}

void DeviceDialog::setHints()
{
    SetHint(AVRadioButton, QStringLiteral("Переключатель на выбор автоматического выключателя"));
    SetHint(TokAVnomComboBox, QStringLiteral("Введите номинальный ток выключателя"));
    SetHint(TokNRComboBox, QStringLiteral("Введите коэффициент отсечки или ток срабатывания отсечки"));
    SetHint(TokNRCheckBox, QStringLiteral("Включение/выключение опции ввода тока срабатывания отсечки"));
    SetHint(KZAVComboBox, QStringLiteral("Введите коэффициент запаса"));
    SetHint(PPRadioButton, QStringLiteral("Переключатель на выбор плавкого предохранителя"));
    SetHint(TypePPComboBox, QStringLiteral("Введите тип предохранителя"));
    SetHint(TokPPComboBox, QStringLiteral("Введите номинальный ток вставки"));
    SetHint(KZPPComboBox, QStringLiteral("Введите коэффициент запаса"));
    SetHint(TimePPComboBox, QStringLiteral("Введите нормируемое время срабатывания вставки"));
    SetHint(OKDDBitBtn, QStringLiteral("Подтверждение ввода данных"));
    SetHint(BitBtn2, QStringLiteral("Отмена ввода данных"));
    SetHint(BitBtn3, QStringLiteral("Сброс ввода данных"));
    SetHint(StatusBar1, QStringLiteral("Строка состояния"));
    InstallHintTracking(this, StatusBar1);
}

void DeviceDialog::setHelpContexts()
{
    SetHelpFile(this, QStringLiteral("help 2.0.hlp"));
    SetHelpContext(this, kHelpContext);
    for (QWidget* w : std::initializer_list<QWidget*>{AVRadioButton, TokAVnomComboBox, TokNRComboBox, TokNRCheckBox,
                                                      KZAVComboBox, PPRadioButton, TypePPComboBox, TokPPComboBox,
                                                      KZPPComboBox, TimePPComboBox})
        SetHelpContext(w, kHelpContext);
    InstallHelpKey(this);
}

void DeviceDialog::createConnections()
{
    // A switch toggles both radio buttons, one off and one on. Testing the new state lets just the
    // chosen one act, so the groups are set once.
    connect(AVRadioButton, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            Guarded([this] { chooseBreaker(); });
    });
    connect(PPRadioButton, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            Guarded([this] { chooseFuse(); });
    });
    // Listens to toggled, not clicked, so that showInput's setChecked refills the release list
    // too.
    connect(TokNRCheckBox, &QCheckBox::toggled, this, [this] { Guarded([this] { toggleGivenRelease(); }); });
    // Connected after the lists were filled: the program's own filling at start is no change
    // by the user. Picking an item or typing changes the edit text; picking the item that the
    // text already shows changes nothing.
    connect(TypePPComboBox, &QComboBox::editTextChanged, this,
            [this] { Guarded([this] { fuseTypeChanged(); }); });
    connect(OKDDBitBtn, &QPushButton::clicked, this, [this] { Guarded([this] { confirmDevice(); }); });
    // Reset also closes the dialog. Its own result code lets the caller tell it from a
    // confirmation or a cancel.
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        Guarded([this] { resetDevice(); });
        done(ResultNo);
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(ResultCancel); });
}

void DeviceDialog::keyPressEvent(QKeyEvent* event)
{
    // No button is the default or the cancel button: Enter presses only a focused button and
    // Esc presses nothing (the close box still closes the dialog).
    const int key = event->key();
    // The main Enter key comes without modifiers, the keypad's with KeypadModifier; both are
    // handled here. Combinations such as Ctrl+Enter go on to QDialog.
    if (event->modifiers() == Qt::NoModifier || (event->modifiers() == Qt::KeypadModifier && key == Qt::Key_Enter)) {
        if (key == Qt::Key_Escape) {
            event->accept();
            return;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The cast gives null when the focus is in a list or nowhere, and Enter then does
            // nothing. The event is accepted either way, so QDialog does not search for a default
            // button.
            if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
                button->click();
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void DeviceDialog::showEvent(QShowEvent* event)
{
    CenterOnScreen(this);
    QDialog::showEvent(event);
}

// QDialog calls this for the close box, which therefore ends with the same result as the cancel
// button.
void DeviceDialog::reject()
{
    done(ResultCancel);
}

void DeviceDialog::setBreakerGroupEnabled(bool enabled)
{
    // AVRadioButton is left out, as PPRadioButton is from the fuse group: a disabled radio button
    // could not be used to switch back.
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, Label15, Label3, Label4, Label5, Label6, Label7,
                                                      TokAVnomComboBox, TokNRComboBox, KZAVComboBox, TokNRCheckBox})
        w->setEnabled(enabled);
}

void DeviceDialog::setFuseGroupEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label8, Label9, Label10, Label11, Label12, Label13,
                                                      Label14, TypePPComboBox, TimePPComboBox, TokPPComboBox,
                                                      KZPPComboBox})
        w->setEnabled(enabled);
}

void DeviceDialog::chooseBreaker()
{
    // Disabled fields keep their texts, so switching to the other device and back loses nothing
    // typed.
    setFuseGroupEnabled(false);
    setBreakerGroupEnabled(true);
}

void DeviceDialog::chooseFuse()
{
    setBreakerGroupEnabled(false);
    setFuseGroupEnabled(true);
}

void DeviceDialog::toggleGivenRelease()
{
    // The old text goes in both directions because its meaning changes: a typed current of 160
    // must not stay behind as a multiple, so clearing the tick brings back 10 ("C").
    if (TokNRCheckBox->isChecked())
        fillList(TokNRComboBox, {}, QString());  // the user types the release current, A
    else
        fillList(TokNRComboBox, ReleaseMultiples(), kMultipleC);
}

void DeviceDialog::fuseTypeChanged()
{
    // The list follows the last type recognised; an unknown one leaves no ratings.
    if (const std::optional<QStringList> ratings = RatingsOf(TypePPComboBox->currentText())) {
        // Any rating chosen for the former type is dropped, since the new type may not offer it.
        fillList(TokPPComboBox, *ratings, QStringLiteral("63"));
    } else {
        fillList(TokPPComboBox, {}, QStringLiteral("0"));
        Messages().Message("Неизвестный тип предохранителя");
    }
}

// Shows a text and leaves the items alone. With signals blocked, setting the type does not run
// fuseTypeChanged, which would replace the rating and could show its message.
void DeviceDialog::setFieldText(QComboBox* box, const QString& text)
{
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    box->setEditText(text);
}

// The reverse of gatherInput: shows a stored device without checking it. The radio button and the
// tick work through their signals, which enable the right group and refill the release list; the
// texts are set silently.
void DeviceDialog::showInput(const DeviceInput& input)
{
    (input.AVSelected ? AVRadioButton : PPRadioButton)->setChecked(true);
    // The tick refills the release list as a click would; the texts come after the lists.
    TokNRCheckBox->setChecked(input.TokNRTicked);
    setFieldText(TokAVnomComboBox, FromUtf8(input.TokAVnomText));
    setFieldText(TokNRComboBox, FromUtf8(input.TokNRText));
    setFieldText(KZAVComboBox, FromUtf8(input.KZAVText));
    const QString type = FromUtf8(input.TypePPText);
    setFieldText(TypePPComboBox, type);
    // The ratings of the type, without the message that typing an unknown one shows.
    fillList(TokPPComboBox, RatingsOf(type).value_or(QStringList{}), FromUtf8(input.TokPPText));
    setFieldText(KZPPComboBox, FromUtf8(input.KZPPText));
    setFieldText(TimePPComboBox, FromUtf8(input.TimePPText));
}

// Collects the texts of both groups, the disabled one included, so that showInput can restore the
// dialog as it stood. AVSelected tells which device was chosen.
DeviceInput DeviceDialog::gatherInput() const
{
    DeviceInput input;
    input.AVSelected = AVRadioButton->isChecked();
    input.TokNRTicked = TokNRCheckBox->isChecked();
    input.TokAVnomText = Utf8(TokAVnomComboBox);
    input.TokNRText = Utf8(TokNRComboBox);
    input.KZAVText = Utf8(KZAVComboBox);
    input.TypePPText = Utf8(TypePPComboBox);
    input.TokPPText = Utf8(TokPPComboBox);
    input.KZPPText = Utf8(KZPPComboBox);
    input.TimePPText = Utf8(TimePPComboBox);
    return input;
}

// A refused device leaves the dialog open for correction, and so does an exception, which passes
// by the call to done.
void DeviceDialog::confirmDevice()
{
    if (acceptShownDevice())
        done(ResultOk);
}

// Checks the shown device and announces the outcome without closing the dialog. Returns true once
// the device is accepted; an exception from the calculation is passed on to the caller.
bool DeviceDialog::acceptShownDevice()
{
    const DeviceInput input = gatherInput();
    bool ok = false;
    try {
        ok = CalculateTripCurrent(input, record_, Messages(), CurrentNumberFormat());
    } catch (...) {
        // A fault inside the check still leaves the texts it had set; show them, then let the
        // guard report the fault. The dialog stays open.
        emit deviceTextsChanged();
        throw;
    }
    // Sent before the result is looked at, so listeners refresh after a refusal as well as after
    // an acceptance.
    emit deviceTextsChanged();
    if (!ok)
        return false;
    // Carries the same copy of the fields that was just checked, and goes out ahead of the new
    // status text.
    emit deviceConfirmed(input);
    emit statusDDChanged(FromUtf8(record_.StatusDDText));
    return true;
}

// Resets the record and leaves the dialog's fields as they are. The record comes first, so that
// slots reading it on these signals find the reset values.
void DeviceDialog::resetDevice()
{
    ResetDeviceDefence(record_);
    emit deviceReset();
    emit deviceTextsChanged();
    emit statusDDChanged(FromUtf8(record_.StatusDDText));
}

} // namespace zomir
