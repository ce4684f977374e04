// SPDX-License-Identifier: MIT
#include "ResultsWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "Look.h"
#include "note/WindowTexts.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Hints.h"

namespace zomir {

namespace {

// Client size of the fixed window. Positions below are written against it: the tab widget takes y
// 8 to 243, the lower block starts at 250 and the Close button ends at 445 of 452.
constexpr int kClientWidth = 474;
constexpr int kClientHeight = 452;
constexpr int kHelpTopic = 36;
// Step between rows on the line and device pages. Value labels there are 17 high, which leaves 2
// pixels between neighbours; the panel heights are computed from this step too.
constexpr int kRowHeight = 19;

const FontSpec kCaptionFont{"Times New Roman", 11};
const FontSpec kStatusFont{"Arial", 9, true};

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// Object name of a value label in a numbered row, counted from 1: prefix "RLine" and row 1 give
// "RLine1Label".
QString RowName(const char* prefix, int row)
{
    return QStringLiteral("%1%2Label").arg(QLatin1String(prefix)).arg(row);
}

// The page is created without a parent; addTab() reparents it, so the tab widget owns and deletes
// it. Tabs stand in the order of these calls.
QWidget* MakePage(QTabWidget* pages, const char* name, const QString& title)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    SetHelpContext(page, kHelpTopic);
    pages->addTab(page, title);
    return page;
}

} // namespace

// Builds the window once, with placeholder texts in the value labels. The tab widget has to exist
// before the three page builders run, because MakePage adds to PageControl1. The label pointers
// set by the builders are later used without null checks.
ResultsWindow::ResultsWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ResultForm"));
    setWindowTitle(QStringLiteral("Результаты расчета"));
    // CustomizeWindowHint drops the default title bar controls, so just the listed ones remain:
    // title, system menu and close button, with no minimize or maximize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(MakeFont(kWindowFont));
    setFixedSize(kClientWidth, kClientHeight);
    // HelpTopicPath turns this file name and topic 36 into ":/help/help_2.0-36.html": the
    // extension goes and the space becomes an underscore.
    SetHelpFile(this, QStringLiteral("help 2.0.hlp"));
    SetHelpContext(this, kHelpTopic);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 8, kClientWidth - 16, 236);
    SetHelpContext(PageControl1, kHelpTopic);
    createTransformerPage();
    createLinePage();
    createDevicePage();
    PageControl1->setCurrentIndex(0);
    createLowerBlock();

    CloseButton = new QPushButton(QStringLiteral("Закрыть"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    // Centred by integer division: (474 - 75) / 2 = 199.
    CloseButton->setGeometry((kClientWidth - 75) / 2, 420, 75, 25);
    CloseButton->setDefault(true);
    SetHint(CloseButton, QStringLiteral("Закрыть окно"));
    // accept() hides the dialog without destroying it, so the labels keep their texts for the next
    // showing.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

    InstallHelpKey(this);
}

// The captions sit on the page and the values in the white panel, whose top is at page y 6. A
// value at panel y 5 is therefore at page y 11, beside the caption at 10. The row at 48 is a
// heading for the three below it and has no value.
QWidget* ResultsWindow::createTransformerPage()
{
    QWidget* page = MakePage(PageControl1, "TransformerTabSheet", QStringLiteral("Трансформатор"));
    const int valueX = 262;
    MakeCaption(page, QStringLiteral("Номинальная мощность:"), 8, 10, kCaptionFont, kMaroon);
    MakeCaption(page, QStringLiteral("Схема соединения обмоток:"), 8, 29, kCaptionFont, kMaroon);
    MakeCaption(page, QStringLiteral("Сопротивление току однофазного КЗ:"), 8, 48, kCaptionFont, kMaroon);
    MakeCaption(page, QStringLiteral("активное:"), 150, 67, kCaptionFont, kMaroon);
    MakeCaption(page, QStringLiteral("индуктивное:"), 150, 86, kCaptionFont, kMaroon);
    MakeCaption(page, QStringLiteral("полное:"), 150, 105, kCaptionFont, kMaroon);

    QFrame* panel = MakeWhitePanel(page, QRect(valueX, 6, 180, 124));
    auto value = [panel](const char* name, const QString& text, int y) {
        return MakeValueLabel(panel, name, text, QRect(8, y, 164, 17));
    };
    StLabel = value("StLabel", QStringLiteral("Sном=___ кВ*А"), 5);
    WindKindLabel = value("WindKindLabel", QStringLiteral("Y/Y-0"), 24);
    RtLabel = value("RtLabel", QStringLiteral("Rт=___ мОм"), 62);
    XtLabel = value("XtLabel", QStringLiteral("Xт=___ мОм"), 81);
    ZtLabel = value("ZtLabel", QStringLiteral("Zт=___ мОм"), 100);

    MakeCaption(page, QStringLiteral("Примечание:"), 8, 148, {"MS Sans Serif", 8, true, true}, kBlue);
    MakeCaption(page, QStringLiteral("сопротивление указано суммарное на 3 фазы трансформатора"), 8, 166,
                {"MS Sans Serif", 8, false, true}, kNavy);
    return page;
}

QWidget* ResultsWindow::createLinePage()
{
    QWidget* page = MakePage(PageControl1, "LineTabSheet", QStringLiteral("Линия"));
    MakeCaption(page, QStringLiteral("Сопротивление линии"), 8, 4, kCaptionFont, kMaroon);
    // Left edges of the R, X and Z columns in page coordinates, shared by the headings, the
    // segment rows and the sums.
    const int columnX[3] = {96, 216, 336};
    const int columnWidth = 104;
    const QString headings[3][2] = {{QStringLiteral("Активное"), QStringLiteral("Rл, мОм")},
                                    {QStringLiteral("Индуктивное"), QStringLiteral("Xл, мОм")},
                                    {QStringLiteral("Полное"), QStringLiteral("Zл, мОм")}};
    for (int c = 0; c < 3; ++c)
        for (int line = 0; line < 2; ++line) {
            // The caption is made at x 0 first, since centring needs its finished width. A 60
            // pixel caption in column 0 moves to 96 + (104 - 60) / 2 = 118.
            QLabel* label = MakeCaption(page, headings[c][line], 0, 22 + 17 * line, kCaptionFont, kMaroon);
            label->move(columnX[c] + (columnWidth - label->width()) / 2, label->y());
        }

    // The height is written for 6 rows: 6 * 19 + 8 = 122. It has to grow along with kSegmentCount
    // if that ever exceeds 6, or the last rows are clipped.
    QFrame* panel = MakeWhitePanel(page, QRect(4, 60, 444, 6 * kRowHeight + 8));
    for (int i = 0; i < kSegmentCount; ++i) {
        // Arrays count segments from 0, captions and object names from 1: index 0 is "Линия 1:"
        // and "RLine1Label".
        const int row = i + 1;
        const int y = 4 + kRowHeight * i;
        MakeCaption(panel, QStringLiteral("Линия %1:").arg(row), 6, y, kCaptionFont, kMaroon);
        auto value = [&](const char* prefix, int column) {
            // The bytes behind qPrintable live just until this statement ends.
            QLabel* label = MakeValueLabel(panel, qPrintable(RowName(prefix, row)), QStringLiteral("---"),
                                           QRect(columnX[column] - 4, y, columnWidth, 17));
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return label;
        };
        RLineLabels[i] = value("RLine", 0);
        XLineLabels[i] = value("XLine", 1);
        ZLineLabels[i] = value("ZLine", 2);
    }

    // QRect::bottom() is top + height - 1, here 60 + 122 - 1 = 181, which puts the sums at y 187.
    // They follow the panel if its height changes.
    const int sumY = panel->geometry().bottom() + 6;
    MakeCaption(page, QStringLiteral("Суммарное:"), 8, sumY, kCaptionFont, kMaroon);
    auto sum = [&](const char* name, int column) {
        QLabel* label = MakeValueLabel(page, name, QStringLiteral("---"), QRect(columnX[column], sumY, columnWidth, 17));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    RLineLabel = sum("RLineLabel", 0);
    XLineLabel = sum("XLineLabel", 1);
    ZLineLabel = sum("ZLineLabel", 2);
    return page;
}

QWidget* ResultsWindow::createDevicePage()
{
    QWidget* page = MakePage(PageControl1, "DeviceTabSheet", QStringLiteral("Аппарат защиты"));
    const QString captions[5] = {QStringLiteral("Тип аппарата защиты:"), QStringLiteral("Номинальный ток:"),
                                 QStringLiteral("Коэффициент запаса:"), QStringLiteral("Ток срабатывания:"),
                                 QStringLiteral("Время срабатывания:")};
    for (int i = 0; i < 5; ++i)
        MakeCaption(page, captions[i], 8, 10 + kRowHeight * i, kCaptionFont, kMaroon);

    // The panel's top at 6 plus the 4 inside it equals the captions' start at 10, and both use the
    // same row step, so each value stays level with its caption.
    QFrame* panel = MakeWhitePanel(page, QRect(168, 6, 276, 5 * kRowHeight + 8));
    auto value = [panel](const char* name, int i) {
        return MakeValueLabel(panel, name, QStringLiteral("---"), QRect(8, 4 + kRowHeight * i, 262, 17));
    };
    TypeDDLabel = value("TypeDDLabel", 0);
    ToknomLabel = value("ToknomLabel", 1);
    KZLabel = value("KZLabel", 2);
    TokSRLabel = value("TokSRLabel", 3);
    TimeSRLabel = value("TimeSRLabel", 4);

    MakeSeparator(page, 4, 124, 444);
    MakeCaption(page, QStringLiteral("Состояние:"), 8, 134, kCaptionFont, kMaroon);
    StatusDDLabel = MakeValueLabel(page, "StatusDDLabel", QStringLiteral("в расчете не определен."),
                                   QRect(8, 156, 440, 18));
    StatusDDLabel->setFont(MakeFont(kStatusFont));
    return page;
}

// These widgets belong to the window and not to a page, so the loop resistances and the resulting
// current stay visible whichever tab is open.
void ResultsWindow::createLowerBlock()
{
    const int left = 8;
    MakeCaption(this, QStringLiteral("Переходное сопротивление контактов+сопротивление электрической"), left, 250,
                kCaptionFont, kMaroon);
    QLabel* arc = MakeCaption(this, QStringLiteral("дуги:"), left, 268, kCaptionFont, kMaroon);
    // Placed from the caption's actual right edge, so it follows the width of the text in the font
    // in use.
    RotherLabel = MakeValueLabel(this, "RotherLabel", QStringLiteral("Rпр="),
                                 QRect(arc->geometry().right() + 10, 269, 200, 17));
    MakeSeparator(this, 8, 290, kClientWidth - 16);
    MakeCaption(this, QStringLiteral("Сопротивление петли \"фаза-ноль\":"), left, 296, kCaptionFont, kMaroon);
    const QString rows[3] = {QStringLiteral("Активное:"), QStringLiteral("Индуктивное:"), QStringLiteral("Полное:")};
    for (int i = 0; i < 3; ++i)
        MakeCaption(this, rows[i], 40, 316 + 19 * i, kCaptionFont, kMaroon);
    // Value i is at window y 314 + 2 + 19 * i, the same as its caption's 316 + 19 * i; change both
    // together.
    QFrame* panel = MakeWhitePanel(this, QRect(150, 314, 200, 3 * 19 + 4));
    auto value = [panel](const char* name, const QString& text, int i) {
        return MakeValueLabel(panel, name, text, QRect(8, 2 + 19 * i, 186, 17));
    };
    RsumLabel = value("RsumLabel", QStringLiteral("Rф-н=___ мОм"), 0);
    XsumLabel = value("XsumLabel", QStringLiteral("Xф-н=___ мОм"), 1);
    ZsumLabel = value("ZsumLabel", QStringLiteral("Zф-н=___ мОм"), 2);
    MakeSeparator(this, 8, 380, kClientWidth - 16);
    IokzrezLabel = MakeValueLabel(this, "IokzrezLabel", QStringLiteral("Ток однофазного короткого замыкания равен --- А "),
                                  QRect(left, 388, kClientWidth - 2 * left, 20));
    IokzrezLabel->setFont(MakeFont(kStatusFont));
}

// Formatting is left to MakeCalculationTexts; this method copies its results into the labels. The
// winding scheme and the result line arrive as finished texts and are shown unchanged, so the
// caller must build them from the same calculation as the record.
void ResultsWindow::showCalculation(const CalcRecord& record, const QString& transPowerText, const QString& windKindText,
                                    const QString& resultLine, const NumberFormat& format)
{
    const CalculationTexts texts = MakeCalculationTexts(record, transPowerText.toStdString(), format);
    StLabel->setText(Text(texts.St));
    WindKindLabel->setText(windKindText);
    RtLabel->setText(Text(texts.Rt));
    XtLabel->setText(Text(texts.Xt));
    ZtLabel->setText(Text(texts.Zt));
    // The text arrays are indexed like the label arrays, by segment from 0.
    for (int i = 0; i < kSegmentCount; ++i) {
        RLineLabels[i]->setText(Text(texts.RLine[i]));
        XLineLabels[i]->setText(Text(texts.XLine[i]));
        ZLineLabels[i]->setText(Text(texts.ZLine[i]));
    }
    RLineLabel->setText(Text(texts.RLineSum));
    XLineLabel->setText(Text(texts.XLineSum));
    ZLineLabel->setText(Text(texts.ZLineSum));
    RotherLabel->setText(Text(texts.Rother));
    RsumLabel->setText(Text(texts.Rsum));
    XsumLabel->setText(Text(texts.Xsum));
    ZsumLabel->setText(Text(texts.Zsum));
    IokzrezLabel->setText(resultLine);
}

// This setter and the ones after it replace one label's text. It stays until the next call, even
// across a new showCalculation(), so the caller has to refresh it when the device changes.
void ResultsWindow::setTypeDD(const QString& text)
{
    TypeDDLabel->setText(text);
}

void ResultsWindow::setToknom(const QString& text)
{
    ToknomLabel->setText(text);
}

void ResultsWindow::setKZ(const QString& text)
{
    KZLabel->setText(text);
}

void ResultsWindow::setTokSR(const QString& text)
{
    TokSRLabel->setText(text);
}

void ResultsWindow::setTimeSR(const QString& text)
{
    TimeSRLabel->setText(text);
}

void ResultsWindow::setStatusDD(const QString& text)
{
    StatusDDLabel->setText(text);
}

// Runs at each showing, so a window the user had moved is centred again. The base class handles
// the event first.
void ResultsWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CenterOnScreen(this);
    // With the focus here, F1 climbs from the button to the window and finds its help topic.
    CloseButton->setFocus();
}

} // namespace zomir
