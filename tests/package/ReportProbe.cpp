// SPDX-License-Identifier: MIT
// A style plugin that lets a test look into a running, unmodified zomir executable through
// Qt's own plugin mechanism (`zomir -style zomirprobe …` with QT_PLUGIN_PATH set to its
// folder). Once the report window shows, it prints every box that comes up (title and text)
// and answers it with OK, then the report window's title and filled rows, and ends the program
// through its event loop. The style itself is Fusion.
#include <QAbstractItemModel>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleFactory>
#include <QStylePlugin>
#include <QTableView>
#include <cstdio>

namespace {

void Print(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

class ReportProbe : public QObject {
public:
    ReportProbe() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("ReportForm") && !started_) {
            started_ = true;
            lookLater();
        }
        return false;
    }

private:
    // Posted events run in the order posted: this look comes after what the program queued
    // before the window showed.
    void lookLater() { QMetaObject::invokeMethod(this, [this] { look(); }, Qt::QueuedConnection); }

    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            Print(QStringLiteral("box: %1: %2").arg(box->windowTitle(), box->text()));
            box->button(QMessageBox::Ok)->click();
            lookLater();
            return;
        }
        if (!modal || modal->objectName() != QLatin1String("ReportForm")) {
            Print(QStringLiteral("window: %1").arg(modal ? modal->objectName() : QStringLiteral("none")));
            QCoreApplication::exit(3);
            return;
        }
        Print(QStringLiteral("window: %1").arg(modal->windowTitle()));
        auto* grid = modal->findChild<QTableView*>(QStringLiteral("ReportStringGrid"));
        QAbstractItemModel* model = grid->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->data(model->index(r, c)).toString();
            if (!cells[0].isEmpty())
                Print(QStringLiteral("row %1: %2").arg(r + 1).arg(cells.join(QLatin1Char('|'))));
        }
        Print(QStringLiteral("rows: %1").arg(model->rowCount()));
        QCoreApplication::exit(0);
    }

    bool started_ = false;
};

} // namespace

class ReportProbePlugin : public QStylePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "ReportProbe.json")
public:
    QStyle* create(const QString& key) override
    {
        if (key.compare(QLatin1String("zomirprobe"), Qt::CaseInsensitive) != 0)
            return nullptr;
        static ReportProbe* probe = new ReportProbe;
        Q_UNUSED(probe);
        return QStyleFactory::create(QStringLiteral("Fusion"));
    }
};

#include "ReportProbe.moc"
