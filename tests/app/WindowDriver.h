// SPDX-License-Identifier: MIT
// Driving Zomir's windows in tests as a user would: typing into fields, pressing buttons,
// answering a modal window from inside its event loop.
#pragma once
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace zomir::test {

template <typename T = QWidget>
T* Child(QWidget* window, const QString& name)
{
    T* widget = window->findChild<T*>(name);
    if (!widget)
        qFatal("no child %s in %s", qPrintable(name), qPrintable(window->objectName()));
    return widget;
}

inline QString LabelText(QWidget* window, const QString& name)
{
    return Child<QLabel>(window, name)->text();
}

// The edit part of a plain edit or an editable drop-down field.
inline QLineEdit* EditOf(QWidget* field)
{
    if (auto* box = qobject_cast<QComboBox*>(field))
        return box->lineEdit();
    return qobject_cast<QLineEdit*>(field);
}

inline QString FieldText(QWidget* field)
{
    return EditOf(field)->text();
}

// Replaces a field's text by typing: select all, then the keys (or Delete for "").
inline void TypeInto(QWidget* field, const QString& text)
{
    QLineEdit* edit = EditOf(field);
    field->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    // QTest knows key codes for ASCII only; other letters go as the text of a key event.
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(edit, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

inline void Click(QWidget* window, const QString& buttonName)
{
    QTest::mouseClick(Child<QPushButton>(window, buttonName), Qt::LeftButton);
}

// Runs `answer` on the modal window once it is open, then closes it if `answer` left it open.
inline void WhenModalOpens(std::function<void(QWidget*)> answer)
{
    QTimer::singleShot(0, qApp, [answer] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY2(modal, "no modal window opened");
        // Keys and shortcuts reach an active window only.
        modal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(modal));
        answer(modal);
        if (modal->isVisible())
            modal->close();
    });
}

} // namespace zomir::test
