// SPDX-License-Identifier: MIT
// "Схема сети..." of the report window: the button, its hint and help; the window drawn from
// the report's points and following the report; a report with nothing to draw; turning the
// sheets of a network that takes several; the sheet saved as PNG and SVG and read back, and
// copied; a point whose device does not trip drawn in the warning colour and in words.
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QXmlStreamReader>
#include <QtTest>
#include <map>

#include "common/RecordingMessages.h"
#include "network/NetworkDiagram.h"
#include "NetworkJobs.h"
#include "NetworkWindow.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/Help.h"
#include "platform/Hints.h"
#include "platform/Locale.h"
#include "platform/PictureDialogs.h"
#include "ProgramWindows.h"
#include "ScriptedDialog.h"
#include "WindowDriver.h"

using namespace zomir;
using namespace zomir::test;

namespace {

const QString kHint = QStringLiteral("Однолинейная схема сети по исходным данным точек отчета");
constexpr int kTopic = 45;
const QColor kWarning(kReachWarning.Red, kReachWarning.Green, kReachWarning.Blue);

NetworkWindow* OpenNetwork()
{
    Click(reportWindow(), "NetworkButton");
    auto* window = reportWindow()->findChild<NetworkWindow*>(QStringLiteral("NetworkForm"));
    if (!window)
        qFatal("the network window did not open");
    return window;
}

std::vector<const TextPrimitive*> Texts(const Picture& sheet)
{
    std::vector<const TextPrimitive*> texts;
    for (const Primitive& item : sheet.Items)
        if (const auto* text = std::get_if<TextPrimitive>(&item))
            texts.push_back(text);
    return texts;
}

// The text that starts with `start` on the sheet; null when there is none.
const TextPrimitive* TextStarting(const Picture& sheet, const std::string& start)
{
    for (const TextPrimitive* text : Texts(sheet))
        if (text->Text.rfind(start, 0) == 0)
            return text;
    return nullptr;
}

// The texts of an SVG document's text elements; an error when it does not parse.
QStringList SvgTexts(const QByteArray& bytes, QString& error)
{
    QStringList texts;
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("text"))
            texts << reader.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    if (reader.hasError())
        error = reader.errorString();
    return texts;
}

bool HasColour(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// A row as an okz file gives it: the cells alone.
void AddRowFromFile(const char* name)
{
    ReportModel& model = reportWindow()->model();
    int row = 0;
    while (!model.Table().Cell(0, row).empty())
        ++row;
    ReportRow read;
    read.Cells = {name, "1.60", "4.30", "0.50", "0.10", "15", "17.10", "4.40", "17.66", "13081", "660", "Тср < 5 с"};
    model.EditTable().SetRow(row, read);
    model.TableChanged();
}

} // namespace

class NetworkWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buttonHintAndHelp();
    void drawsTheReportsPointsAndFollowsIt();
    void nothingToDraw_data();
    void nothingToDraw();
    void failingPointInColourAndWords();
    void severalSheets();
    void saveSheet_data();
    void saveSheet();
    void saveFailureEndsInErrorBox();
    void copyPutsSheetOnClipboard();

private:
    RecordingMessages messages;
    ScriptedDialog pngDialog;
    ScriptedDialog svgDialog;
    const NumberFormat format{".", ","};
};

void NetworkWindowTest::init()
{
    messages = RecordingMessages{};
    pngDialog = ScriptedDialog{};
    svgDialog = ScriptedDialog{};
    SetMessages(&messages);
    // The report window alone on the screen, under the pointer.
    CreateWindows();
    Dialogs().setPictureDialog(PictureKind::Png, &pngDialog);
    Dialogs().setPictureDialog(PictureKind::Svg, &svgDialog);
    SetCurrentNumberFormat(format);
}

void NetworkWindowTest::cleanup()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        window->close();
    DestroyWindows();
    SetMessages(nullptr);
}

void NetworkWindowTest::buttonHintAndHelp()
{
    auto* button = Child<QPushButton>(reportWindow(), "NetworkButton");
    QCOMPARE(button->text(), QStringLiteral("Схема сети..."));
    QCOMPARE(Hint(button), kHint);
    // An empty report opens the window too, which says there is nothing to draw.
    QVERIFY(button->isEnabled());
    QCOMPARE(ResolveHelpContext(button), kTopic);
    QVERIFY(HelpTopicExists(HelpFile(reportWindow()), kTopic));

    reportWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(reportWindow()));
    QTest::mouseMove(button);
    QTRY_COMPARE(reportWindow()->StatusBar1->currentMessage(), kHint);

    // F1 in the window asks for the same topic of the report's help file.
    NetworkWindow* window = OpenNetwork();
    QApplication::setActiveWindow(window);
    QTRY_COMPARE(QApplication::activeWindow(), window);
    window->ZoomComboBox->setFocus();
    QTest::keyClick(window, Qt::Key_F1);
    QCOMPARE(LastHelpRequest().file, QStringLiteral("help 2.0.hlp"));
    QCOMPARE(LastHelpRequest().context, kTopic);
}

void NetworkWindowTest::drawsTheReportsPointsAndFollowsIt()
{
    QVERIFY(AddPoints(*reportWindow(), NewcomersJob(), format));
    NetworkWindow* window = OpenNetwork();
    QVERIFY(window->isVisible());
    QVERIFY(!window->isModal());
    QCOMPARE(window->windowTitle(), QStringLiteral("Схема сети"));
    QCOMPARE(window->sheets().size(), std::size_t(1));
    const Picture& sheet = window->sheets().front();
    QVERIFY(TextStarting(sheet, "Трансформатор 630 кВ·А, Y/Y-0"));
    // The main cable once, the three outgoing lines under it.
    QVERIFY(TextStarting(sheet, "Кабель с бумажной изоляцией, Алюминий, 185/95 мм² (фаза/ноль), параллельных проводов: 2"));
    for (const char* name : {"ЩР-1", "ЩР-2", "ЩО"})
        QVERIFY2(TextStarting(sheet, name), name);
    QCOMPARE(LabelText(window, "SummaryLabel"), QStringLiteral("Точек на схеме: 3"));
    for (const char* name : {"CopyButton", "SavePngButton", "SaveSvgButton"})
        QVERIFY2(Child<QPushButton>(window, name)->isEnabled(), name);

    // A point added while the window is open joins the diagram; a row deleted leaves it.
    JobPoint more = NewcomersJob().front();
    more.Name = "ЩР-4";
    more.Circuit.LengthLineText[1] = "60";
    QVERIFY(AddPoints(*reportWindow(), {more}, format));
    QVERIFY(TextStarting(window->sheets().front(), "ЩР-4"));
    QCOMPARE(LabelText(window, "SummaryLabel"), QStringLiteral("Точек на схеме: 4"));
    reportWindow()->model().SelectCell(0, 0);
    Click(reportWindow(), "DeleteReportButton");
    QVERIFY(!TextStarting(window->sheets().front(), "ЩР-1"));
    QVERIFY(TextStarting(window->sheets().front(), "ЩР-4"));

    // Closed, the window does not follow; opened again, it shows the report as it is.
    window->close();
    QVERIFY(AddPoints(*reportWindow(), {NewcomersJob().front()}, format));
    QVERIFY(!TextStarting(window->sheets().front(), "ЩР-1"));
    QCOMPARE(OpenNetwork(), window);
    QVERIFY(TextStarting(window->sheets().front(), "ЩР-1"));
}

void NetworkWindowTest::nothingToDraw_data()
{
    QTest::addColumn<bool>("rowFromFile");
    QTest::addColumn<QString>("sheetSays");
    QTest::addRow("empty report") << false << "В отчете нет точек с исходными данными расчета";
    QTest::addRow("rows from an okz file") << true << "Точки без исходных данных (на схеме не показаны): Из файла";
}

void NetworkWindowTest::nothingToDraw()
{
    QFETCH(bool, rowFromFile);
    QFETCH(QString, sheetSays);
    if (rowFromFile)
        AddRowFromFile("Из файла");
    NetworkWindow* window = OpenNetwork();
    QVERIFY(window->isVisible());
    QVERIFY(!window->hasPoints());
    QCOMPARE(LabelText(window, "SummaryLabel"),
             QStringLiteral("Нечего рисовать: в отчете нет точек с исходными данными расчета"));
    QCOMPARE(window->sheets().size(), std::size_t(1));
    QVERIFY(TextStarting(window->sheets().front(), sheetSays.toStdString()));
    for (const char* name : {"CopyButton", "SavePngButton", "SaveSvgButton"})
        QVERIFY2(!Child<QPushButton>(window, name)->isEnabled(), name);
    QVERIFY(messages.entries.empty());
}

void NetworkWindowTest::failingPointInColourAndWords()
{
    const std::vector<JobPoint> job = NewcomersJob();
    QVERIFY(AddPoints(*reportWindow(), job, format));
    NetworkWindow* window = OpenNetwork();
    const Picture& sheet = window->sheets().front();
    for (const JobPoint& point : job) {
        const bool fails = PointFailsToTrip(*CalculatedDetails(point, format));
        const std::string name = point.Name + (fails ? std::string(" — ") + kNotTripping : std::string());
        const TextPrimitive* text = TextStarting(sheet, point.Name);
        QVERIFY2(text, point.Name.c_str());
        QCOMPARE(QString::fromStdString(text->Text), QString::fromStdString(name));
        QCOMPARE(text->Colour == kReachWarning, fails);
        // The verdict under the name in the same colour.
        const TextPrimitive* verdict = TextStarting(sheet, fails ? "Несрабатывание" : "Срабатывание");
        QVERIFY(verdict);
        QCOMPARE(verdict->Colour == kReachWarning, fails);
    }
    // The job holds a point whose breaker is too large for its line.
    QVERIFY(PointFailsToTrip(*CalculatedDetails(job.back(), format)));
}

void NetworkWindowTest::severalSheets()
{
    QVERIFY(AddPoints(*reportWindow(), Building(200), format));
    NetworkWindow* window = OpenNetwork();
    const int count = static_cast<int>(window->sheets().size());
    QVERIFY(count > 1);
    QCOMPARE(window->SheetComboBox->count(), count);
    QCOMPARE(window->SheetComboBox->itemText(count - 1), QStringLiteral("Лист %1 из %1").arg(count));
    QCOMPARE(LabelText(window, "SummaryLabel"), QStringLiteral("Точек на схеме: 200"));
    QCOMPARE(window->currentSheet(), 0);
    QVERIFY(!window->PreviousSheetButton->isEnabled());

    // Every point on some sheet, once: its name alone, or with the words of a failing device.
    std::map<std::string, int> drawn;
    for (const Picture& sheet : window->sheets())
        for (const TextPrimitive* text : Texts(sheet))
            ++drawn[text->Text.substr(0, text->Text.find(" — "))];
    for (const JobPoint& point : Building(200))
        QVERIFY2(drawn[point.Name] == 1, point.Name.c_str());
    QTest::mouseClick(window->NextSheetButton, Qt::LeftButton);
    QCOMPARE(window->currentSheet(), 1);
    QCOMPARE(window->SheetComboBox->currentIndex(), 1);
    QVERIFY(window->PreviousSheetButton->isEnabled());
    // Page Down and Page Up turn the sheets while the whole sheet is in view.
    QTest::keyClick(window, Qt::Key_PageDown);
    QCOMPARE(window->currentSheet(), 2);
    QTest::keyClick(window, Qt::Key_PageUp);
    QCOMPARE(window->currentSheet(), 1);
    window->SheetComboBox->setCurrentIndex(count - 1);
    emit window->SheetComboBox->activated(count - 1);
    QCOMPARE(window->currentSheet(), count - 1);
    QVERIFY(!window->NextSheetButton->isEnabled());

    // The sheet shown is the one saved, under a name that says which.
    const QTemporaryDir folder;
    svgDialog.names = {CoreFileName(folder.filePath("лист.svg"))};
    Click(window, "SaveSvgButton");
    QCOMPARE(svgDialog.offered, std::vector<std::string>{CoreFileName(QStringLiteral("Схема сети, лист %1.svg").arg(count))});
    QFile file(folder.filePath("лист.svg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString error;
    const QStringList texts = SvgTexts(file.readAll(), error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(texts.contains(QStringLiteral("%1, лист %2 из %2").arg(QString::fromUtf8(kNetworkTitle)).arg(count)));

    // The report shrinks to one sheet: the last sheet shown goes, the first one shows.
    DeleteAllReportRows(reportWindow()->model());
    QCOMPARE(window->sheets().size(), std::size_t(1));
    QCOMPARE(window->currentSheet(), 0);
    QCOMPARE(window->SheetComboBox->count(), 1);
    QVERIFY(!window->NextSheetButton->isEnabled());
}

void NetworkWindowTest::saveSheet_data()
{
    QTest::addColumn<bool>("png");
    QTest::addRow("png") << true;
    QTest::addRow("svg") << false;
}

void NetworkWindowTest::saveSheet()
{
    QFETCH(bool, png);
    const std::vector<JobPoint> job = NewcomersJob();
    QVERIFY(AddPoints(*reportWindow(), job, format));
    NetworkWindow* window = OpenNetwork();
    ScriptedDialog& dialog = png ? pngDialog : svgDialog;
    const QTemporaryDir folder;
    const QString fileName = folder.filePath(png ? "схема.png" : "схема.svg");
    dialog.names = {CoreFileName(fileName)};
    Click(window, png ? "SavePngButton" : "SaveSvgButton");
    QCOMPARE(dialog.offered,
             std::vector<std::string>{CoreFileName(QStringLiteral("Схема сети.%1").arg(png ? "png" : "svg"))});
    QVERIFY2(messages.entries.empty(), messages.entries.empty() ? "" : messages.entries[0].text.c_str());

    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    const Picture& sheet = window->sheets().front();
    if (png) {
        QImage image;
        QVERIFY(image.loadFromData(bytes, "PNG"));
        // Twice the sheet's size, so that it stays sharp.
        QCOMPARE(image.size(), QSize(2 * static_cast<int>(std::ceil(sheet.Width)),
                                     2 * static_cast<int>(std::ceil(sheet.Height))));
        QVERIFY(HasColour(image, kWarning));
    } else {
        QString error;
        const QStringList texts = SvgTexts(bytes, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(bytes.contains(QByteArrayLiteral("width=\"1123\"")));
        for (const JobPoint& point : job) {
            const QString name = QString::fromStdString(point.Name);
            QVERIFY2(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith(name); }),
                     qPrintable(name));
        }
        QVERIFY(texts.contains(QStringLiteral("ЩО — ") + QString::fromUtf8(kNotTripping)));
    }

    // A cancelled dialog writes nothing.
    QVERIFY(QFile::remove(fileName));
    Click(window, png ? "SavePngButton" : "SaveSvgButton");
    QCOMPARE(dialog.shown(), 2);
    QVERIFY(!QFile::exists(fileName));
}

void NetworkWindowTest::saveFailureEndsInErrorBox()
{
    QVERIFY(AddPoints(*reportWindow(), NewcomersJob(), format));
    NetworkWindow* window = OpenNetwork();
    pngDialog.names = {"/nonexistent-folder/схема.png"};
    Click(window, "SavePngButton");
    QCOMPARE(messages.entries.size(), std::size_t(1));
    QCOMPARE(messages.entries.front().kind, RecordingMessages::Kind::Error);
    QCOMPARE(messages.entries.front().text, std::string("File not found"));
}

void NetworkWindowTest::copyPutsSheetOnClipboard()
{
    // A job where every device trips has nothing in the warning colour; the newcomer's has.
    for (const bool withFailing : {false, true}) {
        QApplication::clipboard()->clear();
        std::vector<JobPoint> job = NewcomersJob();
        if (!withFailing)
            job.pop_back();
        DeleteAllReportRows(reportWindow()->model());
        QVERIFY(AddPoints(*reportWindow(), job, format));
        NetworkWindow* window = OpenNetwork();
        Click(window, "CopyButton");
        const QImage image = QApplication::clipboard()->image();
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), window->sheetImage(0, 2).size());
        QVERIFY(HasColour(image, Qt::black));
        QCOMPARE(HasColour(image, kWarning), withFailing);
    }
}

QTEST_MAIN(NetworkWindowTest)
#include "NetworkWindowTest.moc"
