// The main window under the offscreen platform, over fake services.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTcpServer>
#include <QtTest>

#include "app/qt/form1.h"
#include "connect/qt/make_web_opener.h"
#include "app/qt/pinged_box.h"
#include "app/run_loop.h"
#include "app/base/settings_file.h"
#include "app/base/twips.h"
#include "fakes.h"

using namespace kolt;
using namespace kolt::test;

namespace {

struct Window {
    Harness h;
    int ended = 0;
    int helpOpened = 0;
    std::unique_ptr<Form1> form;

    explicit Window(bool useTray = false) {
        Form1Hooks hooks;
        hooks.endProcess = [this] { ++ended; };
        hooks.openHelp = [this] { ++helpOpened; };
        hooks.useTray = useTray;
        // Waits move the fake clock and let the window run meanwhile.
        hooks.waitUntil = [this](Seconds deadline) {
            QCoreApplication::processEvents();
            if (h.clock.now() < deadline) h.clock.ms = deadline * 1000;
        };
        form = std::make_unique<Form1>(h.state, h.svc, std::move(hooks));
    }
    template <typename T>
    T* child(const QString& text) const {
        for (T* w : form->findChildren<T*>()) {
            if (w->text() == text) return w;
        }
        return nullptr;
    }
    QColor background(QWidget* w) const { return w->palette().color(QPalette::Window); }
};

QStringList ActionTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // What a second copy's activation request does to the running window.
    void bringToFrontRestoresAMinimizedWindow() {
        Window w;
        w.form->showMinimized();
        QVERIFY(w.form->isMinimized());
        w.form->BringToFront();
        QVERIFY(!w.form->isMinimized());
        QVERIFY(w.form->isVisible());

        Window hidden;  // e.g. sent to the tray
        hidden.form->BringToFront();
        QVERIFY(hidden.form->isVisible());
    }

    void loadsYellowWithItsControlsInPlace() {
        Window w;
        WriteIniValue(w.h.svc.settingsPath, "Ruduzo", "HumanName", "Ann");
        w.form->Form_Load();
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));

        QCOMPARE(w.form->frameGeometry().size(), QSize(553, 256));
        const QString caption = w.form->windowTitle();
        QCOMPARE(caption.left(40), QStringLiteral("Orvenna's Ruduzo").leftJustified(40, QLatin1Char(' ')));
        QVERIFY(caption.mid(40) == QLatin1String(kMakerSite) || caption.mid(40) == QLatin1String(kMakerSecondSite));

        const struct {
            QWidget* widget;
            QRect twips;
        } controls[] = {
            {w.form->findChild<PingedBox*>(), {15, 0, 8145, 2655}},
            {w.child<QPushButton>("&Start"), {120, 2760, 735, 375}},
            {w.child<QPushButton>("E&XIT"), {7440, 2760, 735, 375}},
            {w.child<QCheckBox>("Log Events?"), {1800, 2820, 1455, 255}},
            {w.child<QLabel>("Your Name:"), {3480, 2820, 1335, 255}},
        };
        for (const auto& c : controls) {
            QVERIFY(c.widget != nullptr);
            QCOMPARE(c.widget->geometry(), QRect(TwipsToPixels(c.twips.x()), TwipsToPixels(c.twips.y()),
                                                 TwipsToPixels(c.twips.width()), TwipsToPixels(c.twips.height())));
        }
        auto* name = w.form->findChild<QLineEdit*>();
        QCOMPARE(name->text(), QStringLiteral("Ann"));
        QCOMPARE(name->toolTip(), QStringLiteral("Will only be in the above status window"));
        QCOMPARE(w.child<QCheckBox>("Log Events?")->toolTip(), QStringLiteral("Checked = Yes"));

        const QColor yellow(255, 255, 0);
        QCOMPARE(w.background(w.form->centralWidget()), yellow);
        // What is drawn, not only what is asked for: styles paint check boxes their own way.
        for (QWidget* surface : {static_cast<QWidget*>(w.child<QCheckBox>("Log Events?")),
                                 static_cast<QWidget*>(w.child<QLabel>("Your Name:"))}) {
            const QImage drawn = surface->grab().toImage();
            QCOMPARE(drawn.pixelColor(drawn.width() - 2, 1), yellow);
        }
        // The buttons keep their own colour.
        const QImage button = w.child<QPushButton>("&Start")->grab().toImage();
        QVERIFY(button.pixelColor(button.width() / 2, button.height() / 2) != yellow);
    }

    void menusAndTrayPopupCarryTheirItems() {
        Window w;
        QStringList titles;
        for (QAction* a : w.form->menuBar()->actions()) titles << a->text();
        QCOMPARE(titles, (QStringList{"&File", "S&Tatus", "&Help"}));
        QCOMPARE(ActionTexts(w.form->menuBar()->actions()[0]->menu()), (QStringList{"&Start", "E&XIT"}));
        QCOMPARE(ActionTexts(w.form->menuBar()->actions()[1]->menu()), (QStringList{"S&Tatus"}));
        QCOMPARE(ActionTexts(w.form->menuBar()->actions()[2]->menu()), (QStringList{"Hel&P", "&About"}));
        QCOMPARE(ActionTexts(w.form->TrayMenu()), (QStringList{"S&Tatus", "&Restore", "-", "E&xit"}));
    }

    void f1OpensTheHelp() {
        Window w;
        w.form->show();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()) || QTest::qWaitForWindowExposed(w.form.get()));
        QTest::keyClick(w.form.get(), Qt::Key_F1);
        QCOMPARE(w.helpOpened, 1);
        QTest::keyClick(w.form.get(), Qt::Key_F2);
        QCOMPARE(w.helpOpened, 1);
    }

    void messageBoxKeepsTheNewestLinesOnTopUpToItsCapacity() {
        // Shown and hidden (in the tray) the box must hold the same lines.
        for (bool shown : {true, false}) {
            Window w;
            if (shown) w.form->show();
            auto* box = w.form->findChild<PingedBox*>();
            w.form->SetMessageText("12/05/2001 14:03:07-Started");
            for (int i = 0; i < PingedBox::kCapacityLines + 100; ++i)
                w.form->PrependMessageLine("line " + std::to_string(i));
            const QStringList lines = QString::fromStdString(w.form->MessageText()).split(QStringLiteral("\r\n"));
            QCOMPARE(lines.size(), PingedBox::kCapacityLines);
            QCOMPARE(lines.first(), QStringLiteral("line %1").arg(PingedBox::kCapacityLines + 99));
            QCOMPARE(lines.last(), QStringLiteral("line 100"));
            w.form->show();
            QCOMPARE(box->toPlainText().split(QLatin1Char('\n')), lines);

            w.form->SetMessageText("Are you connected to the internet?");
            w.form->AppendMessageText("  No\r\nThere is no active internet connection.");
            QCOMPARE(box->toPlainText(),
                     QStringLiteral("Are you connected to the internet?  No\nThere is no active internet connection."));
            QCOMPARE(w.form->MessageText(),
                     std::string("Are you connected to the internet?  No\r\nThere is no active internet connection."));
        }
    }

    void aRunWithoutATrayEndsAfterFiveSuccessesWithTheNotice() {
        Window w;  // no tray: the window is minimized instead of hidden
        w.form->Form_Load();
        InitWebHostsForTest(w);
        w.form->show();
        bool wasMinimized = false;
        w.h.view.onProcessEvents = nullptr;
        QTimer probe;
        connect(&probe, &QTimer::timeout, [&] { wasMinimized = wasMinimized || w.form->isMinimized(); });
        probe.start(0);
        w.h.probe.statuses.clear();
        w.form->btnStart_Click();
        QVERIFY(wasMinimized);
        QCOMPARE(w.h.probe.sent.size(), std::size_t{5});
        QVERIFY(w.form->isVisible());
        QVERIFY(!w.form->isMinimized());
        QCOMPARE(w.form->StatusColour(), colours::idle);
        QVERIFY(QString::fromStdString(w.form->MessageText()).contains("There is no active internet connection."));
        QVERIFY(w.child<QPushButton>("&Start")->isEnabled());
        QVERIFY(!w.form->findChild<QLineEdit*>()->isVisible());
    }

    void aClosedLoopbackPortAnswersNoAndKeepsTheWindowOut() {
        // The real web opener against a loopback port nobody listens on.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 closedPort = probe.serverPort();
        probe.close();
        auto opener = MakeWebOpener(5000);
        Window w;
        Services services{w.h.clock, w.h.random, w.h.probe, *opener, w.h.log, w.h.svc.settingsPath,
                          w.h.svc.logPath, {}, {}};
        services.options.webHosts = {"127.0.0.1:" + std::to_string(closedPort)};
        Form1Hooks hooks;
        hooks.useTray = false;
        hooks.endProcess = [] {};
        Form1 form(w.h.state, services, std::move(hooks));
        form.Form_Load();
        form.show();
        form.btnStart_Click();

        const QStringList lines = QString::fromStdString(form.MessageText()).split(QStringLiteral("\r\n"));
        QVERIFY(lines.first().endsWith(QStringLiteral(" IS OFFLINE.  Please report this to www.orvenna.example.com  No")));
        QCOMPARE(lines.at(1), QStringLiteral("There is no active internet connection."));
        QCOMPARE(form.StatusColour(), colours::idle);
        QVERIFY(form.isVisible());
        QVERIFY(!form.isMinimized());
        QVERIFY(w.h.probe.sent.empty());
        QVERIFY(form.findChild<QPushButton*>(QString(), Qt::FindChildrenRecursively) != nullptr);
        for (QPushButton* b : form.findChildren<QPushButton*>()) {
            if (b->text() == QStringLiteral("&Start")) QVERIFY(b->isEnabled());
        }
    }

    void exitSaysByeOnRedThenEnds() {
        Window w;
        w.form->Form_Load();
        w.form->show();
        w.h.state.loggingOn = true;
        w.form->btnExit_Click();
        QCOMPARE(w.form->MessageText(), std::string("Bye"));
        QCOMPARE(w.form->StatusColour(), colours::ending);
        QCOMPARE(w.ended, 1);
        QVERIFY(w.h.state.unloading);
        QVERIFY(!w.form->isVisible());
        QCOMPARE(QString::fromStdString(w.h.log.lines.back()).mid(19),
                 QStringLiteral("-Kolt Ruduzo-User ended the pinger process"));
    }

private:
    static void InitWebHostsForTest(Window& w) {
        w.h.svc.options.targets = TargetRange{0x7F000000u, 8};
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
