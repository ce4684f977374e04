// SPDX-License-Identifier: MIT
#include "DocumentDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Glyphs.h"
#include "Look.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"

namespace zomir {

namespace {

// One help topic serves the whole dialog: the fields made by MakeEdit, the check box and the
// window itself are all given it.
constexpr int kDocumentTopic = 40;

// The size is taken once, from the font inherited at that moment, so the dialog's font must be set
// before the first label is made. The parent owns the label.
QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

// `name` is copied into the object name, so a caller may pass the buffer of a temporary.
QLineEdit* MakeEdit(QWidget* parent, const char* name, const QRect& place)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(place);
    SetHelpContext(edit, kDocumentTopic);
    return edit;
}

// Shares its name with the library's namespace: before `::` the compiler looks only for namespaces
// and types, so Qt::Dialog below still finds the library's. Qt and Core convert from and to UTF-8,
// which lets unedited text compare equal in confirm.
QString Qt(const std::string& text) { return QString::fromStdString(text); }
std::string Core(const QLineEdit* edit) { return edit->text().toStdString(); }

} // namespace

// The widgets are children of the dialog and go with it. No tab order is set, so Tab follows the
// order in which the fields are created here.
DocumentDialog::DocumentDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DocumentForm"));
    setWindowTitle(QStringLiteral("Реквизиты документа"));
    setFont(WindowFont());
    setFixedSize(460, 384);
    // Replaces the whole set of flags: the title bar keeps its system menu and close box, with no
    // minimize or maximize button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    const int labelX = 16;
    const int editX = 168;
    const int editWidth = 276;
    MakeLabel(this, QStringLiteral("Обозначение документа:"), labelX, 19);
    DesignationEdit = MakeEdit(this, "DesignationEdit", QRect(editX, 16, editWidth, 21));
    MakeLabel(this, QStringLiteral("Объект:"), labelX, 47);
    ObjectEdit = MakeEdit(this, "ObjectEdit", QRect(editX, 44, editWidth, 21));
    MakeLabel(this, QStringLiteral("Наименование документа:"), labelX, 75);
    NameEdit = MakeEdit(this, "NameEdit", QRect(editX, 72, editWidth, 21));
    MakeLabel(this, QStringLiteral("Организация:"), labelX, 103);
    OrganisationEdit =
        MakeEdit(this, "OrganisationEdit", QRect(editX, 100, editWidth, 21));
    MakeLabel(this, QStringLiteral("Стадия:"), labelX, 131);
    StageEdit = MakeEdit(this, "StageEdit", QRect(editX, 128, 41, 21));

    MakeLabel(this, QStringLiteral("Подписи"), labelX, 162);
    MakeLabel(this, QStringLiteral("Должность"), 24, 180);
    MakeLabel(this, QStringLiteral("Фамилия"), 136, 180);
    MakeLabel(this, QStringLiteral("Дата"), 328, 180);
    // Rows stand 26 pixels apart and are 21 high: row 0 is at 198, row 1 at 224. The fifth would
    // end at 323, just above the check box at 328; a sixth would run into it. Object names count
    // from 1.
    for (int i = 0; i < kSignatureRows; ++i) {
        const int y = 198 + 26 * i;
        const QByteArray n = QByteArray::number(i + 1);
        RoleEdits[i] = MakeEdit(this, ("RoleEdit" + n).constData(), QRect(24, y, 105, 21));
        SurnameEdits[i] =
            MakeEdit(this, ("SurnameEdit" + n).constData(), QRect(136, y, 185, 21));
        DateEdits[i] = MakeEdit(this, ("DateEdit" + n).constData(), QRect(328, y, 116, 21));
    }

    NoFrameCheckBox = new QCheckBox(QStringLiteral("Без рамки (листы без рамки и основной надписи)"), this);
    NoFrameCheckBox->setObjectName(QStringLiteral("NoFrameCheckBox"));
    NoFrameCheckBox->setGeometry(16, 328, 428, 17);
    SetHelpContext(NoFrameCheckBox, kDocumentTopic);

    OKButton = new QPushButton(QStringLiteral("Да"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(128, 352, 99, 25);
    OKButton->setDefault(true);
    CancelBitBtn = new QPushButton(GlyphIcon(Glyph::Cross), QStringLiteral("Отмена"), this);
    CancelBitBtn->setObjectName(QStringLiteral("CancelBitBtn"));
    CancelBitBtn->setGeometry(240, 352, 97, 25);

    connect(OKButton, &QPushButton::clicked, this, &DocumentDialog::confirm);
    // Closes without a signal and leaves `shown_` alone, but the edited texts stay in the fields
    // until the next showParticulars.
    connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);

    SetHelpFile(this, QStringLiteral("help 2.0.hlp"));
    SetHelpContext(this, kDocumentTopic);
    InstallHelpKey(this);
}

// Keeps a copy for confirm to compare with, and emits nothing itself.
void DocumentDialog::showParticulars(const DocumentParticulars& particulars)
{
    shown_ = particulars;
    DesignationEdit->setText(Qt(particulars.Designation));
    ObjectEdit->setText(Qt(particulars.Object));
    NameEdit->setText(Qt(particulars.Name));
    OrganisationEdit->setText(Qt(particulars.Organisation));
    StageEdit->setText(Qt(particulars.Stage));
    for (int i = 0; i < kSignatureRows; ++i) {
        RoleEdits[i]->setText(Qt(particulars.Signatures[i].Role));
        SurnameEdits[i]->setText(Qt(particulars.Signatures[i].Surname));
        DateEdits[i]->setText(Qt(particulars.Signatures[i].Date));
    }
    // The box says "without frame", so it is the inverse of Frame here and in particulars().
    NoFrameCheckBox->setChecked(!particulars.Frame);
}

// Reads the widgets, not `shown_`, so edits not yet confirmed are included. A new member of
// DocumentParticulars needs a line both here and in showParticulars, or confirm would compare its
// default value.
DocumentParticulars DocumentDialog::particulars() const
{
    DocumentParticulars p;
    p.Designation = Core(DesignationEdit);
    p.Object = Core(ObjectEdit);
    p.Name = Core(NameEdit);
    p.Organisation = Core(OrganisationEdit);
    p.Stage = Core(StageEdit);
    for (int i = 0; i < kSignatureRows; ++i)
        p.Signatures[i] = SignatureRow{Core(RoleEdits[i]), Core(SurnameEdits[i]), Core(DateEdits[i])};
    p.Frame = !NoFrameCheckBox->isChecked();
    return p;
}

void DocumentDialog::confirm()
{
    const DocumentParticulars given = particulars();
    // Compares values, not keystrokes: a text changed and then typed back counts as no change.
    if (given != shown_) {
        // Updated before the signal, so a slot that calls showParticulars has the last word.
        // `given` is a separate copy and stays intact meanwhile.
        shown_ = given;
        emit particularsChanged(given);
    }
    // Comes after the signal, so directly connected slots have run by the time the dialog reports
    // its result.
    accept();
}

// Runs at every showing, so a reopened dialog starts at the first field, not at the one last used.
void DocumentDialog::showEvent(QShowEvent* event)
{
    CenterOnScreen(this);
    DesignationEdit->setFocus();
    QDialog::showEvent(event);
}

} // namespace zomir
