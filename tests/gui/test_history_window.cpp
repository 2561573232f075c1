// The History window without a display: the outage drawn, listed and
// counted against the day, new records followed while it is open, the
// range chosen; opened from the File menu it leaves the run going and
// stays open through a trip to the tray.
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app/qt/form1.h"
#include "app/run_loop.h"
#include "connect/web_hosts.h"
#include "fakes.h"
#include "recorded_history.h"
#include "history/file_recorder.h"
#include "history/qt/frm_history.h"
#include "history/qt/timeline_plot.h"

using namespace kolt;
using namespace kolt::test;

namespace {

QString Plain(const QPlainTextEdit* edit) { return edit->toPlainText(); }

void SaveShot(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("KOLT_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    QVERIFY(image.save(folder + "/" + name));
}

}  // namespace

class HistoryWindowTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheOutageDrawnListedAndTheDayBelowFull();
    void followsNewRecordsWhileOpen();
    void theRangeChoiceChangesBinsAndLabels();
    void fromTheFileMenuTheRunGoesOnAndTheWindowStays();
};

void HistoryWindowTest::showsTheOutageDrawnListedAndTheDayBelowFull() {
    RecordedMorning m;
    QPointer<FrmHistory> window = new FrmHistory(&m.recorder, m.path, m.clock);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("Ruduzo History"));

    auto* outages = window->findChild<QPlainTextEdit*>("ctlOutages");
    auto* uptime = window->findChild<QPlainTextEdit*>("ctlUptime");
    auto* summary = window->findChild<QLabel*>("lblSummary");
    QVERIFY(outages && uptime && summary);
    QCOMPARE(Plain(outages), QStringLiteral("09/09/2001 10:00:00 to 09/09/2001 10:12:00, 12 min"));
    // Up from 08:00 to 10:00 and from 10:12 to 11:30 (the last ping's minute
    // is written once the next begins).
    QVERIFY2(Plain(uptime).startsWith(QStringLiteral("09/09/2001  94.28%, down 12 min\n09/08/2001  not watched")),
             qPrintable(Plain(uptime)));
    QCOMPARE(summary->text(), QStringLiteral("Up 94.28% of the time watched; 1 outage."));

    // The outage in red in the band, over the time it lasted.
    TimelinePlot* plot = window->plot();
    const QImage drawn = plot->grab().toImage();
    SaveShot(window->grab().toImage(), "history-window-qt.png");
    const history::PlotGeometry g = plot->Geometry();
    int reds = 0;
    for (const history::PlotRect& r : g.rects) {
        if (!(r.colour == history::plot_colours::kDown)) continue;
        ++reds;
        const QColor centre = drawn.pixelColor(r.left + r.width / 2, r.top + r.height / 2);
        QCOMPARE(centre, QColor(220, 0, 0));
        // 12 minutes of 24 hours across the band: 12/1440 of its width.
        QVERIFY(std::abs(r.width - g.band.width * 12 / 1440) <= 1);
    }
    QCOMPARE(reds, 1);
    // Green before it, grey before the run; the share's line in navy.
    const int y = g.band.top + g.band.height / 2;
    bool green = false;
    bool grey = false;
    int navy = 0;
    for (int x = g.band.left + 2; x < g.band.left + g.band.width - 2; ++x) {
        const QColor c = drawn.pixelColor(x, y);
        green = green || c == QColor(0, 190, 0);
        grey = grey || c == QColor(200, 200, 200);
    }
    for (int x = g.chart.left; x < g.chart.left + g.chart.width; ++x) {
        for (int yy = g.chart.top; yy < g.chart.top + g.chart.height; ++yy) {
            const QColor c = drawn.pixelColor(x, yy);
            navy += c.blue() > 100 && c.red() < 60 && c.green() < 60;
        }
    }
    QVERIFY(green);
    QVERIFY(grey);
    QVERIFY2(navy > 100, qPrintable(QString::number(navy)));
    // Every label of time inside the plot.
    for (const history::PlotText& t : g.texts) {
        QVERIFY(t.x >= 0 && t.x <= plot->width());
        QVERIFY(t.y >= 0 && t.y + plot->fontMetrics().height() <= plot->height());
    }
    window->close();
    QTRY_VERIFY(window.isNull());
}

void HistoryWindowTest::followsNewRecordsWhileOpen() {
    RecordedMorning m;
    QPointer<FrmHistory> window = new FrmHistory(&m.recorder, m.path, m.clock);
    window->show();
    auto* outages = window->findChild<QPlainTextEdit*>("ctlOutages");
    m.clock.Advance(30);
    m.recorder.Checked("www.example.com", false);
    m.recorder.RunEnded(RunEndReason::CheckFailed);
    m.clock.Advance(90);
    QTRY_COMPARE(window->view().listed.size(), std::size_t{2});
    QVERIFY2(Plain(outages).startsWith(QStringLiteral("since 09/09/2001 11:30:")), qPrintable(Plain(outages)));
    QCOMPARE(window->findChild<QLabel*>("lblSummary")->text().endsWith(QStringLiteral("2 outages.")), true);
    delete window.data();
}

void HistoryWindowTest::theRangeChoiceChangesBinsAndLabels() {
    RecordedMorning m;
    QPointer<FrmHistory> window = new FrmHistory(&m.recorder, m.path, m.clock);
    window->show();
    QCOMPARE(window->view().bins.size(), std::size_t{1440});
    auto* week = window->findChild<QRadioButton*>("optWeek");
    QVERIFY(week);
    week->click();
    QCOMPARE(window->range(), history::HistoryRange::Week);
    QCOMPARE(window->view().bins.size(), std::size_t{168});
    // The days along the bottom, today's midnight among them.
    const history::PlotGeometry g = window->plot()->Geometry();
    QStringList labels;
    for (const history::PlotText& t : g.texts) labels << QString::fromStdString(t.text);
    QVERIFY2(labels.contains(QStringLiteral("09/09")), qPrintable(labels.join(',')));
    // The 8 days it touches.
    QCOMPARE(Plain(window->findChild<QPlainTextEdit*>("ctlUptime")).count(QLatin1Char('\n')), 7);
    SaveShot(window->grab().toImage(), "history-window-qt-week.png");
    window->findChild<QRadioButton*>("optMonth")->click();
    QCOMPARE(window->view().bins.size(), std::size_t{720});
    // Keyboard: Alt+H picks 24 hours again; Esc closes.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_H, Qt::AltModifier);
    QTRY_COMPARE(window->range(), history::HistoryRange::Day);  // an access key clicks a moment later
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(window.isNull());
}

void HistoryWindowTest::fromTheFileMenuTheRunGoesOnAndTheWindowStays() {
    Harness h;
    RecordedMorning m;
    h.svc.history = &m.recorder;
    Form1Hooks hooks;
    hooks.endProcess = [] {};
    hooks.useTray = false;
    QPointer<QDialog> made;
    hooks.makeHistoryWindow = [&](QWidget*) {
        made = new FrmHistory(&m.recorder, m.path, m.clock);
        return made.data();
    };
    Form1 form(h.state, h.svc, std::move(hooks));
    h.LoadForRun([&form] { form.Form_Load(); });
    h.probe.statuses.assign(100, ipstatus::kReqTimedOut);
    form.show();
    btnStart_Click(form.context());
    h.loop.RunUntil([&] { return h.probe.sent.size() >= 1; });

    QAction* item = form.findChild<QAction*>("mnuHistory");
    QVERIFY(item);
    item->trigger();
    QVERIFY(made && made->isVisible());
    QCOMPARE(static_cast<FrmHistory*>(made.data())->view().listed.size(), std::size_t{1});  // the outage
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(h.state.runHolds, 0);
    // The run goes on, to the tray and back, and the window stays.
    h.loop.RunUntil([&] { return h.probe.sent.size() >= 4; });
    form.CloseSecondaryWindows();
    QVERIFY(made && made->isVisible());
    // From the tray popup: the same window comes forward.
    QPointer<QDialog> first = made;
    form.findChild<QAction*>("mnupophistory")->trigger();
    QCOMPARE(made.data(), first.data());
    EndRun(form.context());
}

QTEST_MAIN(HistoryWindowTest)
#include "test_history_window.moc"
