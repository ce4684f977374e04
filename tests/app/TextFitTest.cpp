// SPDX-License-Identifier: MIT
// Every text reads in full: each label, button, check box, radio button, field text and list
// item of the seven windows in their first state, and the typical texts of the report grid and
// of the results window after a calculation, fits the place it is drawn in with the font it is
// drawn with. One row per text, measured as the style lays the widget out.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include "AboutDialog.h"
#include "common/MessageSink.h"
#include "common/RecordingMessages.h"
#include "DeleteAllDialog.h"
#include "DeviceDialog.h"
#include "MainWindow.h"
#include "platform/Dialogs.h"
#include "platform/Locale.h"
#include "PointNameDialog.h"
#include "ProgramWindows.h"
#include "ReportGridDelegate.h"
#include "ReportWindow.h"
#include "ResultsWindow.h"
#include "WindowTexts.h"

using namespace zomir;
using namespace zomir::test;

namespace {

// Texts that may be wider than their place, and why. A row whose tag contains the key is
// skipped with the reason.
struct Exception {
    const char* tagPart;
    const char* reason;
};
const Exception kExceptions[] = {
    {"value of ten million",
     "values of 10 000 000 and more take the scientific form (\"1.234568E07\"), wider than a cell; the cell "
     "shows its whole text as a tool tip and the column can be widened"},
};

QString ExceptionFor(const QString& tag)
{
    for (const Exception& exception : kExceptions)
        if (tag.contains(QString::fromUtf8(exception.tagPart)))
            return QString::fromUtf8(exception.reason);
    return {};
}

// What a text needs and what it gets, in pixels.
struct Fit {
    int needed = 0;
    int available = 0;
};

int Widest(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

Fit MeasureLabel(const QLabel* label)
{
    if (label->wordWrap())  // wraps to its width: all lines must fit its height
        return {label->heightForWidth(label->width()), label->height()};
    return {Widest(QFontMetrics(label->font()), label->text()), LabelTextPlace(label).width()};
}

Fit MeasureButton(const QAbstractButton* button)
{
    // The style centres the picture and the text with four pixels between them.
    const int iconPart = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    return {QFontMetrics(button->font()).horizontalAdvance(Shown(button->text())) + iconPart,
            ButtonTextPlace(button).width()};
}

Fit MeasureLineEdit(const QLineEdit* edit)
{
    return {QFontMetrics(edit->font()).horizontalAdvance(edit->text()), LineEditTextPlace(edit).width()};
}

Fit MeasureComboLabel(const QComboBox* box)
{
    return {QFontMetrics(box->font()).horizontalAdvance(box->currentText()), ComboTextPlace(box).width()};
}

Fit MeasureGroupTitle(const QGroupBox* group)
{
    return {QFontMetrics(group->font()).horizontalAdvance(Shown(group->title())), GroupTitlePlace(group).width()};
}

class Rows {
public:
    void Add(const QString& tag, const QString& text, const QFont& font, Fit fit)
    {
        QString unique = tag;
        for (int n = 2; tags_.contains(unique); ++n)
            unique = QStringLiteral("%1 #%2").arg(tag).arg(n);
        tags_.insert(unique);
        QTest::newRow(qPrintable(unique)) << text << QFontInfo(font).family() << fit.needed << fit.available
                                          << ExceptionFor(unique);
    }

    // Every visible text-bearing widget of the window as it stands now.
    void AddWindow(QWidget* window, const QString& state)
    {
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            qFatal("%s did not show", qPrintable(window->objectName()));
        const QString prefix = window->objectName() + QLatin1Char('/') + state + QLatin1Char('/');
        for (const ShownText& shown : VisibleTexts(window)) {
            const QString tag = prefix + shown.name;
            const QString quoted = tag + QStringLiteral(" \"%1\"").arg(shown.text);
            if (auto* label = qobject_cast<QLabel*>(shown.widget))
                Add(quoted, shown.text, label->font(), MeasureLabel(label));
            else if (auto* button = qobject_cast<QAbstractButton*>(shown.widget))
                Add(quoted, shown.text, button->font(), MeasureButton(button));
            else if (auto* edit = qobject_cast<QLineEdit*>(shown.widget))
                Add(quoted, shown.text, edit->font(), MeasureLineEdit(edit));
            else if (auto* group = qobject_cast<QGroupBox*>(shown.widget))
                Add(quoted, shown.text, group->font(), MeasureGroupTitle(group));
        }
        // Drop-down fields with their lists, even with no text of their own.
        for (QComboBox* box : window->findChildren<QComboBox*>())
            if (box->isVisibleTo(window))
                AddComboBox(prefix + (box->objectName().isEmpty() ? QStringLiteral("QComboBox") : box->objectName()), box);
        window->hide();
    }

    void AddComboBox(const QString& tag, QComboBox* box)
    {
        if (box->isEditable()) {
            if (!box->lineEdit()->text().isEmpty())
                Add(tag + QStringLiteral(" \"%1\"").arg(box->lineEdit()->text()), box->lineEdit()->text(),
                    box->lineEdit()->font(), MeasureLineEdit(box->lineEdit()));
        } else if (!box->currentText().isEmpty()) {
            Add(tag + QStringLiteral(" \"%1\"").arg(box->currentText()), box->currentText(), box->font(),
                MeasureComboLabel(box));
        }
        // The list as it opens: each item against the width of the list's view.
        box->showPopup();
        QAbstractItemView* list = box->view();
        if (!QTest::qWaitForWindowExposed(list->window()))
            qFatal("the list of %s did not open", qPrintable(box->objectName()));
        for (int i = 0; i < box->count(); ++i) {
            const QModelIndex index = box->model()->index(i, box->modelColumn());
            Add(tag + QStringLiteral(" list item \"%1\"").arg(box->itemText(i)), box->itemText(i), list->font(),
                {list->sizeHintForIndex(index).width(), list->viewport()->width()});
        }
        box->hidePopup();
    }

private:
    QSet<QString> tags_;
};

} // namespace

class TextFitTest : public QObject {
    Q_OBJECT

private:
    RecordingMessages messages_;

private slots:
    void initTestCase()
    {
        SetMessages(&messages_);
        SetCurrentNumberFormat(NumberFormat{".", ","});
        CreateWindows();
    }
    void cleanupTestCase()
    {
        DestroyWindows();
        SetMessages(nullptr);
    }

    void textsFit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("needed");
        QTest::addColumn<int>("available");
        QTest::addColumn<QString>("exception");
        Rows rows;

        for (QWidget* window : std::initializer_list<QWidget*>{mainWindow(), resultsWindow(), deviceDialog(), pointNameDialog(),
                                                               reportWindow(), deleteAllDialog(), aboutDialog()})
            rows.AddWindow(window, QStringLiteral("first"));

        // "Расчет" on a small transformer and a long thin line fills the main and the results
        // window with values above 10 000; the device's texts are set to their longest.
        for (const auto& [name, text] : {std::pair{"TransPowerComboBox", "25"}, std::pair{"FfLine1ComboBox", "2.5"},
                                         std::pair{"FnLine1ComboBox", "2.5"}, std::pair{"LengthLine1Edit", "900"}}) {
            QWidget* field = mainWindow()->findChild<QWidget*>(QLatin1String(name));
            if (auto* box = qobject_cast<QComboBox*>(field))
                box->setEditText(QString::fromUtf8(text));
            else
                qobject_cast<QLineEdit*>(field)->setText(QString::fromUtf8(text));
        }
        mainWindow()->findChild<QPushButton*>(QStringLiteral("StartButton"))->click();
        if (!messages_.entries.empty() || Calc().Rsum < 10000)
            qFatal("the long line did not give values above 10 000");
        resultsWindow()->setTypeDD(QStringLiteral("Плавкий предохранитель (ППН)"));
        resultsWindow()->setToknom(QStringLiteral("Iном=1000 А"));
        resultsWindow()->setKZ(QStringLiteral("Kз=1.25"));
        resultsWindow()->setTokSR(QStringLiteral("Iср=12500 А"));
        resultsWindow()->setTimeSR(QStringLiteral("Тср > 0,4 с"));
        resultsWindow()->setStatusDD(QStringLiteral("Выполните расчет тока однофазного короткого замыкания"));
        mainWindow()->setStatusDD(QStringLiteral("Выполните расчет тока однофазного короткого замыкания"));
        for (int page = 0; page < 3; ++page) {
            resultsWindow()->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(page);
            rows.AddWindow(resultsWindow(), QStringLiteral("calculated page %1").arg(page + 1));
        }
        rows.AddWindow(mainWindow(), QStringLiteral("calculated"));

        // The grid's usual texts, each in its column: names of eight characters, values of
        // 10 000 and more with either regional setting, both trip times.
        struct GridText {
            int column;
            const char* what;
            const char* text;
        };
        const GridText gridTexts[] = {
            {0, "name of eight characters", "ТП-12345"},
            {0, "name of eight letters", "Щит-Ввод"},
            {3, "value above ten thousand", "12,345.68"},
            {6, "value above a hundred thousand", "123,456.80"},
            {8, "value above ten thousand, Russian separators", "98\u00A0765,43"},
            {9, "current", "123456"},
            {10, "trip current", "12500"},
            {11, "trip time 5 s", "Тср > 5 с"},
            {11, "trip time 0.4 s", "Тср < 0,4 с"},
            {11, "trip time above 0.4 s", "Тср > 0,4 с"},
            {7, "value of ten million", "1.234568E07"},
        };
        ReportModel& report = reportWindow()->model();
        for (int row = 0; row < int(std::size(gridTexts)); ++row)
            report.EditTable().SetCell(gridTexts[row].column, row, gridTexts[row].text);
        report.TableChanged();
        reportWindow()->show();
        if (!QTest::qWaitForWindowExposed(reportWindow()))
            qFatal("the report window did not show");
        QTableView* grid = reportWindow()->ReportStringGrid;
        const bool stringGrid = qobject_cast<ReportGridDelegate*>(grid->itemDelegate()) != nullptr;
        for (int row = 0; row < int(std::size(gridTexts)); ++row) {
            const GridText& cell = gridTexts[row];
            const QString text = QString::fromUtf8(cell.text);
            const QRect place = grid->visualRect(grid->model()->index(row, cell.column));
            // A grid that draws its cells otherwise (with wide margins and "…") gets no row.
            const int available = stringGrid ? ReportGridDelegate::textRect(place).width() : 0;
            rows.Add(QStringLiteral("report grid, %1 \"%2\"").arg(QString::fromUtf8(cell.what), text), text,
                     grid->font(), {QFontMetrics(grid->font()).horizontalAdvance(text), available});
        }
        reportWindow()->hide();
    }

    void textsFit()
    {
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(int, needed);
        QFETCH(int, available);
        QFETCH(QString, exception);
        if (!exception.isEmpty())
            QSKIP(qPrintable(exception));
        QVERIFY2(needed <= available, qPrintable(QStringLiteral("\"%1\" in %2 needs %3 px, has %4")
                                                     .arg(text, family)
                                                     .arg(needed)
                                                     .arg(available)));
    }
};

QTEST_MAIN(TextFitTest)
#include "TextFitTest.moc"
