// SPDX-License-Identifier: MIT
// The texts a window shows in its widgets, and the place where the style draws each: shared by
// the tests that check that every text fits its place and that every text is drawn.
#pragma once
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

namespace zomir::test {

// QLineEdit keeps two pixels between its contents rectangle and the text on either side.
constexpr int kLineEditTextMargin = 2;

// A text as it is drawn: a mnemonic's "&" is not.
inline QString Shown(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// A tool button that shows its picture alone, its text only as a tool tip.
inline bool IconOnly(const QAbstractButton* button)
{
    auto* tool = qobject_cast<const QToolButton*>(button);
    return tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull();
}

// A visible widget that shows a text of its own: a label, a button (push, check or radio), a
// plain edit, a drop-down field (its edit's text when editable) or a group box's title.
struct ShownText {
    QWidget* widget;
    QString name;  // the object name, else the class name
    QString text;
};

// Every visible widget of `window` with a non-empty text, in the order of findChildren. The
// edit of a drop-down field comes with its field.
inline QList<ShownText> VisibleTexts(QWidget* window)
{
    QList<ShownText> texts;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // A window of its own (a dialog the window owns) is not part of it.
        if (widget->window() != window || !widget->isVisibleTo(window))
            continue;
        const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                            : widget->objectName();
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = IconOnly(button) ? QString() : button->text();
        else if (auto* box = qobject_cast<QComboBox*>(widget))
            text = box->isEditable() ? box->lineEdit()->text() : box->currentText();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            text = qobject_cast<QComboBox*>(edit->parentWidget()) ? QString() : edit->text();
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            text = group->title();
        if (!text.isEmpty())
            texts.append({widget, name, text});
    }
    return texts;
}

// The places below are in the widget's own coordinates.

// A label's contents less its margin and, on the side it is aligned to, its indent.
inline QRect LabelTextPlace(const QLabel* label)
{
    QRect place = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    if (label->alignment() & Qt::AlignLeft)
        place.setLeft(place.left() + indent);
    else if (label->alignment() & Qt::AlignRight)
        place.setRight(place.right() - indent);
    return place;
}

// A button's contents: the whole face of a push button, the part beside the indicator of a
// check box or a radio button.
inline QRect ButtonTextPlace(const QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->autoDefault() || push->isDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
    } else {
        contents = qobject_cast<const QRadioButton*>(button) ? QStyle::SE_RadioButtonContents
                                                              : QStyle::SE_CheckBoxContents;
    }
    return button->style()->subElementRect(contents, &option, button);
}

// An edit's contents less its text margins and the two pixels it keeps on either side.
inline QRect LineEditTextPlace(const QLineEdit* edit)
{
    QStyleOptionFrame panel;
    panel.initFrom(edit);
    panel.rect = edit->rect();
    panel.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, edit) : 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    return edit->style()
        ->subElementRect(QStyle::SE_LineEditContents, &panel, edit)
        .marginsRemoved(edit->textMargins())
        .adjusted(kLineEditTextMargin, 0, -kLineEditTextMargin, 0);
}

// A drop-down field without an edit draws its text in the edit field's place, a pixel in.
inline QRect ComboTextPlace(const QComboBox* box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = false;
    option.frame = box->hasFrame();
    option.currentText = box->currentText();
    return box->style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
        .adjusted(1, 0, -1, 0);
}

// A group box's title, cut by the box's own right edge.
inline QRect GroupTitlePlace(const QGroupBox* group)
{
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.textAlignment = group->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    return label.intersected(QRect(label.left(), label.top(), group->width() - label.left(), label.height()));
}

// The place of the text of one of VisibleTexts's widgets; a drop-down field's editable text is
// in its edit, whose coordinates the place is given in (`in` receives that widget).
inline QRect TextPlace(QWidget* widget, QWidget** in = nullptr)
{
    if (in)
        *in = widget;
    if (auto* label = qobject_cast<QLabel*>(widget))
        return LabelTextPlace(label);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return ButtonTextPlace(button);
    if (auto* box = qobject_cast<QComboBox*>(widget)) {
        if (!box->isEditable())
            return ComboTextPlace(box);
        if (in)
            *in = box->lineEdit();
        return LineEditTextPlace(box->lineEdit());
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return LineEditTextPlace(edit);
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return GroupTitlePlace(group);
    return {};
}

} // namespace zomir::test
