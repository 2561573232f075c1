// The main window under the offscreen platform, over fake services.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include "app/base/qt/app_resources.h"
#include "app/base/contrast_colour.h"
#include "app/qt/desktop_notifier.h"
#include "app/qt/form1.h"
#include "app/resume.h"
#include "app/start_at_login.h"
#include "app/tray_status.h"
#include "connect/qtnetwork/make_web_opener.h"
#include "app/qt/pinged_box.h"
#include "app/base/qtcore/single_instance.h"
#include "app/run_loop.h"
#include "app/base/settings_file.h"
#include "app/base/twips.h"
#include "fakes.h"

using namespace kolt;
using namespace kolt::test;

namespace {

// The start-at-login entry, kept in memory.
struct LoginEntry {
    // Whether the entry exists; tests clear it to act as if it were removed outside the program.
    bool there = false;
    // Counts every Set call, whichever value is passed.
    int sets = 0;
};
// A StartAtLogin over a LoginEntry owned by the test's Window, so the test reads and changes the
// same entry the form sees.
class FakeStartAtLogin : public StartAtLogin {
public:
    explicit FakeStartAtLogin(LoginEntry& entry) : entry_(entry) {}
    bool IsOn() const override { return entry_.there; }
    // Always reports success and records the call.
    bool Set(bool on) override {
        ++entry_.sets;
        entry_.there = on;
        return true;
    }

private:
    // Held by reference, so the LoginEntry must outlive this object; Window owns both the entry
    // and the form that asks for this fake.
    LoginEntry& entry_;
};

// Collects each notification as "summary|body" in the Window's list; for example,
// Notify("Connection lost", "why") adds "Connection lost|why".
class FakeNotifier : public DesktopNotifier {
public:
    explicit FakeNotifier(QStringList& notifications) : notifications_(notifications) {}
    void Notify(const QString& summary, const QString& body) override { notifications_ << summary + "|" + body; }

private:
    QStringList& notifications_;
};

// Bundles a harness, a Form1 built over its state and services, and the counters its hooks bump,
// so each test starts from a fresh window.
struct Window {
    Harness h;
    LoginEntry login;
    QStringList notifications;
    int ended = 0;
    int helpOpened = 0;
    // Declared last so it is destroyed first, before the harness, the login entry and the lists
    // its hooks point into.
    std::unique_ptr<Form1> form;

    explicit Window(bool useTray = false, std::function<bool()> canPopUpWithoutWindow = {}) {
        Form1Hooks hooks;
        // Ending the process is only counted, so the test process keeps running and can check it.
        hooks.endProcess = [this] { ++ended; };
        hooks.openHelp = [this] { ++helpOpened; };
        hooks.useTray = useTray;
        hooks.canPopUpWithoutWindow = std::move(canPopUpWithoutWindow);
        // Each hook captures this, so the fakes the form makes write straight into this Window's
        // fields.
        hooks.makeStartAtLogin = [this] { return std::make_unique<FakeStartAtLogin>(login); };
        hooks.makeNotifier = [this](QSystemTrayIcon*) { return std::make_unique<FakeNotifier>(notifications); };
        form = std::make_unique<Form1>(h.state, h.svc, std::move(hooks));
    }
    // Returns the first child of type T whose text equals the argument exactly, accelerator '&'
    // included, or nullptr if there is none.
    template <typename T>
    T* child(const QString& text) const {
        for (T* w : form->findChildren<T*>()) {
            if (w->text() == text) return w;
        }
        return nullptr;
    }
    // The palette's window colour: what was asked for, which can differ from what a style paints.
    QColor background(QWidget* w) const { return w->palette().color(QPalette::Window); }
};

// Separators become "-", so comparing the list also checks where they fall.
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
        w.form->BringToFront({});
        QVERIFY(!w.form->isMinimized());
        QVERIFY(w.form->isVisible());

        Window hidden;  // e.g. sent to the tray
        // A window that was never shown must come up too, not only a minimized one.
        hidden.form->BringToFront({});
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
        // The title is the product name padded with spaces to 40 characters, followed by one of
        // two site strings.
        QCOMPARE(caption.left(40), QStringLiteral("Orvenna's Ruduzo").leftJustified(40, QLatin1Char(' ')));
        QVERIFY(caption.mid(40) == QLatin1String(kMakerSite) || caption.mid(40) == QLatin1String(kMakerSecondSite));

        // Expected positions are in twips, converted below edge by edge with TwipsToPixels.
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
            // Each of x, y, width and height is converted on its own, so the expected rect follows
            // the same per-value rounding.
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
            // One pixel in from the top-right corner, away from text and check mark, must be the
            // yellow background.
            QCOMPARE(drawn.pixelColor(drawn.width() - 2, 1), yellow);
        }
        // The buttons keep their own colour.
        const QImage button = w.child<QPushButton>("&Start")->grab().toImage();
        // The pixel at the button's centre must not be yellow.
        QVERIFY(button.pixelColor(button.width() / 2, button.height() / 2) != yellow);
    }

    void disabledLogEventsStaysReadableOnEveryStatusColour() {
        Window w;
        w.form->LockLoggingChecked();
        QCheckBox* box = w.child<QCheckBox>("Log Events?");
        QVERIFY(!box->isEnabled());
        for (const Rgb colour : {colours::idle, colours::checking, colours::running, colours::ending}) {
            w.form->SetStatusColour(colour);
            // The caption's ink: what stands out most from the background,
            // right of the check mark's box.
            const QImage drawn = box->grab().toImage();
            // best keeps the highest contrast of any pixel against the status colour; the
            // caption's ink is what stands out most.
            double best = 1;
            for (int y = 0; y < drawn.height(); ++y) {
                // The left quarter is skipped, where the check mark's box is drawn, so only the
                // caption is measured.
                for (int x = drawn.width() / 4; x < drawn.width(); ++x) {
                    const QColor p = drawn.pixelColor(x, y);
                    best = std::max(best, Contrast(Rgb{p.red(), p.green(), p.blue()}, colour));
                }
            }
            QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("contrast %1 on %2,%3,%4")
                                                 .arg(best).arg(colour.r).arg(colour.g).arg(colour.b)));
        }
    }

    void menusAndTrayPopupCarryTheirItems() {
        Window w;
        QStringList titles;
        for (QAction* a : w.form->menuBar()->actions()) titles << a->text();
        // The menu bar's titles in order, with their access-key ampersands.
        QCOMPARE(titles, (QStringList{"&File", "S&Tatus", "&Help"}));
        QCOMPARE(ActionTexts(w.form->menuBar()->actions()[0]->menu()),
                 (QStringList{"&Start", "&History", "-", "Start at &Login", "&Resume When Back", "-", "E&XIT"}));
        QCOMPARE(ActionTexts(w.form->menuBar()->actions()[1]->menu()), (QStringList{"S&Tatus"}));
        QCOMPARE(ActionTexts(w.form->menuBar()->actions()[2]->menu()), (QStringList{"Hel&P", "&About"}));
        // The tray's Exit has a lowercase access key, unlike the File menu's E&XIT.
        QCOMPARE(ActionTexts(w.form->TrayMenu()), (QStringList{"S&Tatus", "&History", "&Restore", "-", "E&xit"}));

        // Each item tells what it does when the pointer rests on it.
        std::vector<const Menu*> menus{&kTrayPopUp};
        for (const Menu& menu : kMainMenuBar) menus.push_back(&menu);
        for (const Menu* menu : menus) {
            // Each menu is found by the object name in its layout table entry, so the table and
            // the built widgets must agree.
            auto* qmenu = w.form->findChild<QMenu*>(QString::fromUtf8(menu->name.data(), int(menu->name.size())));
            QVERIFY(qmenu != nullptr);
            QVERIFY(qmenu->toolTipsVisible());
            for (const MenuItem& item : menu->items) {
                // Items without a hint, such as separators, are not checked.
                if (item.hint.empty()) continue;
                const QString name = QString::fromUtf8(item.name.data(), int(item.name.size()));
                auto* action = w.form->findChild<QAction*>(name);
                QVERIFY2(action != nullptr, qPrintable(name));
                const QString hint = QString::fromUtf8(item.hint.data(), int(item.hint.size()));
                QCOMPARE(action->toolTip(), hint);
                // The same hint serves as both tooltip and status tip.
                QCOMPARE(action->statusTip(), hint);
            }
        }

        // The menu's Start is offered exactly when the button is.
        auto* menuStart = w.form->findChild<QAction*>("mnustart");
        auto* buttonStart = w.child<QPushButton>("&Start");
        // Trying false first catches a menu item that simply stays enabled by default.
        for (bool enabled : {false, true}) {
            w.form->SetStartEnabled(enabled);
            QCOMPARE(buttonStart->isEnabled(), enabled);
            QCOMPARE(menuStart->isEnabled(), enabled);
        }
    }

    void theMenuBarsStatusMakesTheTraysOpenWindowModal() {
        Harness h;
        QPointer<QDialog> made;
        Form1Hooks hooks;
        hooks.endProcess = [] {};
        hooks.useTray = false;
        // Each call of the hook records the new dialog in made; WA_DeleteOnClose makes close()
        // delete it, which nulls the QPointer.
        hooks.makeStatusWindow = [&made](QWidget* parent) {
            made = new QDialog(parent);
            made->setAttribute(Qt::WA_DeleteOnClose);
            return made.data();
        };
        Form1 form(h.state, h.svc, std::move(hooks));
        form.show();
        form.mnupopstatus_Click();  // from the tray: not modal, the run goes on
        QVERIFY(made && made->isVisible());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(h.state.runHolds, 0);
        QPointer<QDialog> first = made;
        // From the menu bar: the same window, now modal, holding the run
        // until it closes; the call returns at once (no loop of its own).
        form.mnuStatus_Click();
        QVERIFY(first && first->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(first.data()));
        // made is unchanged, so the hook was not called a second time: the open window was reused.
        QCOMPARE(made.data(), first.data());
        QCOMPARE(h.state.runHolds, 1);
        first->close();
        // Released from the loop, not from inside the window's closing.
        QCOMPARE(h.state.runHolds, 1);
        // A single step of the harness loop performs the release.
        h.loop.Step();
        QCOMPARE(h.state.runHolds, 0);
    }

    // A run waits while the menu bar's Status or About is open, and goes on
    // when it closes; the tray's Status does not hold it.
    void windowsFromTheMenuBarHoldTheRunUntilTheyClose_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("menu bar Status") << "status";
        QTest::newRow("About") << "about";
        QTest::newRow("tray Status") << "tray status";
    }
    void windowsFromTheMenuBarHoldTheRunUntilTheyClose() {
        QFETCH(QString, window);
        Harness h;
        QPointer<QDialog> made;
        Form1Hooks hooks;
        hooks.endProcess = [] {};
        hooks.useTray = false;
        const auto make = [&made](QWidget* parent) {
            made = new QDialog(parent);
            made->setAttribute(Qt::WA_DeleteOnClose);
            return made.data();
        };
        hooks.makeStatusWindow = make;
        hooks.makeAboutBox = make;
        // Eight targets, so the run has more addresses than the few pings checked here.
        h.svc.options.targets = TargetRange{0x7F000000u, 8};
        // Every ping times out, so the run keeps going instead of ending on answers.
        h.probe.statuses = {ipstatus::kReqTimedOut, ipstatus::kReqTimedOut, ipstatus::kReqTimedOut,
                            ipstatus::kReqTimedOut, ipstatus::kReqTimedOut, ipstatus::kReqTimedOut};
        Form1 form(h.state, h.svc, std::move(hooks));
        form.Form_Load();
        form.show();
        form.btnStart_Click();
        // Stops right after the first ping, so the window opens in the middle of the run.
        h.loop.RunUntil([&] { return h.probe.sent.size() == 1; });
        if (window == "status") form.mnuStatus_Click();
        if (window == "about") form.mnuabout_Click();
        if (window == "tray status") form.mnupopstatus_Click();
        QVERIFY(made && made->isVisible());
        // A held run sends nothing more while the loop runs; a free one sends more than three
        // pings.
        h.loop.RunFor(60);
        if (window == "tray status") {
            QVERIFY(h.probe.sent.size() > 3);
            return;
        }
        QCOMPARE(h.probe.sent.size(), std::size_t{1});
        made->close();
        // Once the window closes, the run goes on from where it waited and the hold is gone.
        h.loop.RunUntil([&] { return h.probe.sent.size() == 3; });
        QCOMPARE(h.state.runHolds, 0);
    }

    // The run's message boxes: modal, open without a loop of their own, and
    // the answer comes from the event loop; dropping the question closes
    // the box unanswered.
    void theRunsMessageBoxAnswersThroughTheLoop() {
        Window w;
        w.form->show();
        std::optional<int> answered;
        // The flags are combined as a bit mask; the callback receives the answer later.
        PendingPtr question = w.form->AskMessageBox("Really?", "Kolt Ruduzo", mb::kYesNo | mb::kIconQuestion,
                                                    [&](int a) { answered = a; });
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        QCOMPARE(box->text(), QStringLiteral("Really?"));
        QCOMPARE(box->icon(), QMessageBox::Question);
        // No answer yet while the box is open: AskMessageBox returned without waiting.
        QVERIFY(!answered);
        box->button(QMessageBox::No)->click();
        // QTRY because the answer arrives through the event loop after the click.
        QTRY_VERIFY(answered.has_value());
        QCOMPARE(*answered, answer::kNo);
        question.reset();

        answered.reset();
        question = w.form->AskMessageBox("Gone?", "Kolt Ruduzo", mb::kOk, [&](int a) { answered = a; });
        QPointer<QMessageBox> second = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(second);
        // Dropping the handle while the box is still open closes it; answered stays empty because
        // an unanswered box calls nothing.
        question.reset();
        QTRY_VERIFY(second.isNull());
        QVERIFY(!answered);
    }

    // The tray popup's Exit in the middle of a run: the run ends where it
    // waits, the process ends, and the window shows no more.
    void exitFromTheTrayDuringARunEndsEverything() {
        Window w;
        w.form->Form_Load();
        InitWebHostsForTest(w);
        w.form->show();
        w.h.probe.statuses = {ipstatus::kReqTimedOut, ipstatus::kReqTimedOut, ipstatus::kReqTimedOut};
        // Each echo takes 500 ms, so Exit comes while one is under way; echoesUnderWay then checks
        // that none is left.
        w.h.probe.echoMs = 500;
        w.form->btnStart_Click();
        w.h.loop.RunUntil([&] { return w.h.probe.sent.size() == 2; });
        w.form->mnupopend_Click();
        QCOMPARE(w.ended, 1);
        QVERIFY(!w.h.state.run);
        QCOMPARE(w.h.probe.echoesUnderWay, 0);
        // After the process end, neither BringToFront nor show brings the window back.
        QVERIFY(!w.form->isVisible());
        w.form->BringToFront({});  // a second copy asking for the window
        w.form->show();
        QVERIFY(!w.form->isVisible());
        // No timer is left armed in the harness loop.
        QCOMPARE(w.h.loop.Armed(), std::size_t{0});
    }

    void restoreBringsBackTheTraysStatusWindowWithTheMainOne() {
        Harness h;
        QPointer<QDialog> made;
        Form1Hooks hooks;
        hooks.endProcess = [] {};
        hooks.makeStatusWindow = [&made](QWidget* parent) {
            made = new QDialog(parent);
            made->setAttribute(Qt::WA_DeleteOnClose);
            return made.data();
        };
        Form1 form(h.state, h.svc, std::move(hooks));
        form.hide();  // in the tray
        form.mnupopstatus_Click();
        QVERIFY(made && made->isVisible());
        // A window manager that minimizes a window's dialogs along with it.
        made->showMinimized();
        form.mnupoprestore_Click();
        QVERIFY(form.isVisible());
        QVERIFY(made && made->isVisible());
        // Restore also un-minimizes the status dialog, not only the main window.
        QVERIFY(!made->isMinimized());
    }

    // The tray host asks for the menu (a StatusNotifierItem host that draws
    // none calls ContextMenu; an X11 tray passes the right click on): the
    // popup opens where a popup may open with no window of the program's
    // shown, and the window comes back where not (Wayland). A left or a
    // middle click does nothing either way.
    void theTrayHostsRequestForTheMenu_data() {
        QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
        QTest::addColumn<bool>("canPopUp");
        QTest::addColumn<bool>("popupOpens");
        QTest::addColumn<bool>("windowBack");
        // A Context request opens the popup where a popup may open; elsewhere it brings the window
        // back instead.
        QTest::newRow("menu, X11") << QSystemTrayIcon::Context << true << true << false;
        QTest::newRow("menu, Wayland") << QSystemTrayIcon::Context << false << false << true;
        for (const bool canPopUp : {true, false}) {
            const char* where = canPopUp ? "X11" : "Wayland";
            // addRow formats the row name, for example "left click, X11".
            QTest::addRow("left click, %s", where) << QSystemTrayIcon::Trigger << canPopUp << false << false;
            QTest::addRow("double click, %s", where) << QSystemTrayIcon::DoubleClick << canPopUp << false << false;
            QTest::addRow("middle click, %s", where) << QSystemTrayIcon::MiddleClick << canPopUp << false << false;
        }
    }
    void theTrayHostsRequestForTheMenu() {
        QFETCH(QSystemTrayIcon::ActivationReason, reason);
        QFETCH(bool, canPopUp);
        QFETCH(bool, popupOpens);
        QFETCH(bool, windowBack);
        // The row fixes canPopUp; the hook returns it each time the form asks.
        Window w(true, [canPopUp] { return canPopUp; });
        w.form->Form_Load();
        w.form->hide();  // in the tray
        w.form->TrayIcon()->show();
        emit w.form->TrayIcon()->activated(reason);
        QCOMPARE(w.form->TrayMenu()->isVisible(), popupOpens);
        QCOMPARE(w.form->isVisible(), windowBack);
        // The tray icon is hidden when the window comes back and stays shown otherwise.
        QCOMPARE(w.form->TrayIcon()->isVisible(), !windowBack);
        if (popupOpens) {
            // Asked again while it is open (an X11 tray has opened it and
            // passes the click on): it stays as it is.
            emit w.form->TrayIcon()->activated(reason);
            QVERIFY(w.form->TrayMenu()->isVisible());
            QVERIFY(!w.form->isVisible());
            w.form->TrayMenu()->hide();
        }
    }

    void aLongRemarkWrapsAtWordsWithoutAHorizontalBar() {
        Window w;
        w.form->Form_Load();
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        auto* box = w.form->findChild<PingedBox*>();
        // The 30 x's make one long word, and the whole remark is longer than the box is wide.
        const std::string remark = "12/05/2001 14:03:07 - 203.0.113.9 - " + std::string(30, 'x') +
                                   " CLYDE, the router at the end of this line is taking the long way round today";
        w.form->PrependMessageLine(remark);
        // With no horizontal bar, wrapping is the only way the line can fit.
        QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        const QTextBlock first = box->document()->firstBlock();
        QVERIFY2(first.layout()->lineCount() > 1, "the long line is not wrapped");
        // Every piece of it is inside the box's width, cut only between words.
        for (int i = 0; i < first.layout()->lineCount(); ++i) {
            const QTextLine line = first.layout()->lineAt(i);
            QVERIFY(line.naturalTextWidth() <= box->viewport()->width());
            if (i + 1 < first.layout()->lineCount()) {
                const int end = line.textStart() + line.textLength();
                // The character just before each break is a space, so lines are cut only after
                // whole words.
                QCOMPARE(first.text().at(end - 1), QLatin1Char(' '));
            }
        }
    }

    void fileMenuOptionsShowWhatIsThereAndStoreTheChoice() {
        Window w;
        // The settings file already has Resume When Back on before loading, so the menu must show
        // it checked.
        WriteIniValue(w.h.svc.settingsPath, "Ruduzo", "ResumeWhenBack", "1");
        w.form->Form_Load();
        QMenu* file = w.form->menuBar()->actions()[0]->menu();
        QAction* startAtLogin = nullptr;
        QAction* resume = nullptr;
        for (QAction* a : file->actions()) {
            if (a->text() == QStringLiteral("Start at &Login")) startAtLogin = a;
            if (a->text() == QStringLiteral("&Resume When Back")) resume = a;
        }
        QVERIFY(startAtLogin && startAtLogin->isCheckable() && !startAtLogin->isChecked());
        QVERIFY(resume && resume->isCheckable() && resume->isChecked());  // read from the file

        startAtLogin->trigger();
        QVERIFY(w.login.there);
        QVERIFY(startAtLogin->isChecked());
        w.login.there = false;  // removed outside the program
        // Opening the menu rereads the entry, so the check mark follows the change made outside.
        emit file->aboutToShow();
        QVERIFY(!startAtLogin->isChecked());

        resume->trigger();
        QVERIFY(!w.h.state.resumeWhenBack);
        // The choice is stored in the settings file as "0", not only in the state.
        QCOMPARE(ReadIniValue(w.h.svc.settingsPath, "Ruduzo", "ResumeWhenBack"), std::string("0"));
    }

    void trayIconAndTooltipFollowTheStatus() {
        Window w(true);
        // Before any status is shown, the tooltip is just "Pinging".
        QCOMPARE(w.form->TrayIcon()->toolTip(), QStringLiteral("Pinging"));
        TrayStatus status;
        status.state = TrayState::Answered;
        status.hasLastPing = true;
        status.lastTime = "14:03:07";
        status.lastAddress = "127.0.0.9";
        status.lastRemark = "Ping - Hello!";
        status.pings = 4;
        w.form->ShowTrayStatus(status);
        // Three lines: the state text, the last ping as "time - address - remark", and the ping
        // count.
        QCOMPARE(w.form->TrayIcon()->toolTip(),
                 QStringLiteral("Pinging\n14:03:07 - 127.0.0.9 - Ping - Hello!\n4 pings since Start"));
        // Icons are compared by their pixels at 22x22, because QIcon has no equality operator.
        const auto image = [](const QIcon& icon) { return icon.pixmap(22, 22).toImage(); };
        QCOMPARE(image(w.form->TrayIcon()->icon()), image(TrayStateIcon(TrayState::Answered)));
        // Each state has its own picture; pinging is the application icon.
        QCOMPARE(image(TrayStateIcon(TrayState::Pinging)), image(ApplicationIcon()));
        const QList<TrayState> states{TrayState::Pinging, TrayState::Checking, TrayState::Answered,
                                      TrayState::Unanswered};
        // Each pair of states is compared once, so all four pictures must differ from each other.
        for (int i = 0; i < states.size(); ++i) {
            QVERIFY(!image(TrayStateIcon(states[i])).isNull());
            for (int j = i + 1; j < states.size(); ++j)
                QVERIFY(image(TrayStateIcon(states[i])) != image(TrayStateIcon(states[j])));
        }
    }

    void notificationsGoOutUnlessTheWindowIsInFrontAndTheResumeTimerWaits() {
        Window w;
        w.form->Form_Load();
        // Never shown, so not in front, and the notification goes out.
        QVERIFY(!w.form->MainWindowInFront());  // not shown
        w.form->ShowDesktopNotification("Connection lost", "why");
        QCOMPARE(w.notifications, (QStringList{"Connection lost|why"}));

        QVERIFY(!w.form->ResumeCheckScheduled());

        // Due now: the check starts a run by itself.
        InitWebHostsForTest(w);
        SetResumeWhenBack(w.form->context(), true);
        // Setting the next check to now makes it due at once.
        w.h.state.resume.nextCheck = w.h.clock.now();
        ResumeCheckDue(w.form->context());
        w.h.loop.RunUntil([&] { return !w.h.state.run; });
        QVERIFY(!w.h.web.urls.empty());
        QVERIFY(w.h.state.connectionDown);  // ended on five answers, waiting again
        QVERIFY(w.form->ResumeCheckScheduled());
        // The run that found the connection back sent the "Connection back" notice with its fixed
        // body.
        QVERIFY(w.notifications.contains(QStringLiteral("Connection back|") + kBackNotificationBody));
    }

    void f1OpensTheHelp() {
        Window w;
        w.form->show();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()) || QTest::qWaitForWindowExposed(w.form.get()));
        QTest::keyClick(w.form.get(), Qt::Key_F1);
        QCOMPARE(w.helpOpened, 1);
        // F2 opens nothing, so only F1 is bound to help.
        QTest::keyClick(w.form.get(), Qt::Key_F2);
        QCOMPARE(w.helpOpened, 1);
    }

    void messageBoxKeepsTheNewestLinesOnTopUpToItsCapacity() {
        // Shown and hidden (in the tray) the box must hold the same lines.
        for (bool shown : {true, false}) {
            Window w;
            if (shown) w.form->show();
            auto* box = w.form->findChild<PingedBox*>();
            // A starting line, which is pushed out by the prepends below.
            w.form->SetMessageText("12/05/2001 14:03:07-Started");
            for (int i = 0; i < PingedBox::kCapacityLines + 100; ++i)
                w.form->PrependMessageLine("line " + std::to_string(i));
            // MessageText separates lines with "\r\n", while the box shows "\n".
            const QStringList lines = QString::fromStdString(w.form->MessageText()).split(QStringLiteral("\r\n"));
            QCOMPARE(lines.size(), PingedBox::kCapacityLines);
            QCOMPARE(lines.first(), QStringLiteral("line %1").arg(PingedBox::kCapacityLines + 99));
            QCOMPARE(lines.last(), QStringLiteral("line 100"));
            w.form->show();
            // Once shown, the box holds the same lines even if they were added while it was
            // hidden.
            QCOMPARE(box->toPlainText().split(QLatin1Char('\n')), lines);

            w.form->SetMessageText("Are you connected to the internet?");
            // Appending continues the last line: "  No" joins the question, then "\r\n" starts a
            // new one.
            w.form->AppendMessageText("  No\r\nThere is no active internet connection.");
            QCOMPARE(box->toPlainText(),
                     QStringLiteral("Are you connected to the internet?  No\nThere is no active internet connection."));
            QCOMPARE(w.form->MessageText(),
                     std::string("Are you connected to the internet?  No\r\nThere is no active internet connection."));

            // The bottom line replaced, shown or hidden, in the box as in the text.
            w.form->AppendMessageText("\r\nThe connection will be checked again at 06:45:20.");
            // In the hidden case the replacement happens while the window is in the tray.
            if (!shown) w.form->hide();
            // Only the last line, the "checked again" one, is replaced.
            w.form->ReplaceLastMessageLine("Resume When Back is off: no further checks.");
            w.form->show();
            QCOMPARE(box->toPlainText(), QStringLiteral("Are you connected to the internet?  No\nThere is no active "
                                                        "internet connection.\nResume When Back is off: no further checks."));
            QCOMPARE(w.form->MessageText(), std::string("Are you connected to the internet?  No\r\nThere is no active "
                                                        "internet connection.\r\nResume When Back is off: no further checks."));
        }
    }

    void aRunWithoutATrayEndsAfterFiveSuccessesWithTheNotice() {
        Window w;  // no tray: the window is minimized instead of hidden
        w.form->Form_Load();
        InitWebHostsForTest(w);
        w.form->show();
        bool wasMinimized = false;
        // With no queued statuses the pings answer, so the run ends after five.
        w.h.probe.statuses.clear();
        w.form->btnStart_Click();
        // Polled on every step, because the window is minimized only while the run lasts.
        w.h.loop.RunUntil([&] {
            wasMinimized = wasMinimized || w.form->isMinimized();
            return !w.h.state.run;
        });
        QVERIFY(wasMinimized);
        QCOMPARE(w.h.probe.sent.size(), std::size_t{5});
        QVERIFY(w.form->isVisible());
        QVERIFY(!w.form->isMinimized());
        QCOMPARE(w.form->StatusColour(), colours::idle);
        QVERIFY(QString::fromStdString(w.form->MessageText()).contains("There is no active internet connection."));
        QVERIFY(w.child<QPushButton>("&Start")->isEnabled());
        // The name box is hidden once the run has ended.
        QVERIFY(!w.form->findChild<QLineEdit*>()->isVisible());
    }

    void aClosedLoopbackPortAnswersNoAndKeepsTheWindowOut() {
        // The real web opener against a loopback port nobody listens on.
        QTcpServer probe;
        // Listening picks a free port; closing right after leaves a port with nothing on it.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 closedPort = probe.serverPort();
        probe.close();
        auto opener = MakeWebOpener(5000);
        Window w;
        // Services are built by hand so the real web opener takes the fake's place; the rest comes
        // from the harness.
        Services services{w.h.loop, w.h.clock, w.h.random, w.h.probe, *opener, w.h.log, w.h.svc.settingsPath,
                          w.h.svc.logPath, {}, {}};
        services.options.webHosts = {"127.0.0.1:" + std::to_string(closedPort)};
        Form1Hooks hooks;
        hooks.useTray = false;
        hooks.endProcess = [] {};
        Form1 form(w.h.state, services, std::move(hooks));
        form.Form_Load();
        form.show();
        form.btnStart_Click();
        // A real connection attempt, so up to ten seconds are allowed.
        QTRY_VERIFY_WITH_TIMEOUT(!w.h.state.run, 10000);

        const QStringList lines = QString::fromStdString(form.MessageText()).split(QStringLiteral("\r\n"));
        QVERIFY(lines.first().endsWith(QStringLiteral(" IS OFFLINE.  Please report this to www.orvenna.example.com  No")));
        QCOMPARE(lines.at(1), QStringLiteral("There is no active internet connection."));
        QCOMPARE(form.StatusColour(), colours::idle);
        QVERIFY(form.isVisible());
        QVERIFY(!form.isMinimized());
        // No ping goes out: the run ends on the failed web check before pinging.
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
        // Logging is on, so exiting writes the line checked at the end.
        w.h.state.loggingOn = true;
        w.form->btnExit_Click();
        QCOMPARE(w.form->MessageText(), std::string("Bye"));
        QCOMPARE(w.form->StatusColour(), colours::ending);
        QCOMPARE(w.ended, 0);  // "Bye" stays a moment, the event loop going on
        // Nothing starts any more: the menus, as they open, offer only the
        // tray's Exit, and the button says the same.
        for (QMenu* menu : w.form->findChildren<QMenu*>()) emit menu->aboutToShow();
        for (const char* name : {"mnustart", "mnuexit", "mnuStatus2", "mnuabout", "mnuResumeWhenBack"})
            QVERIFY2(!w.form->findChild<QAction*>(name)->isEnabled(), name);
        QVERIFY(w.form->findChild<QAction*>("mnupopend")->isEnabled());
        QVERIFY(!w.child<QPushButton>("&Start")->isEnabled());
        // Start after Exit starts no run.
        w.form->btnStart_Click();
        QVERIFY(!w.h.state.run);
        w.h.loop.RunUntil([&] { return w.ended == 1; });
        QCOMPARE(w.ended, 1);
        QVERIFY(w.h.state.unloading);
        QVERIFY(!w.form->isVisible());
        // mid(19) skips the "MM/DD/YYYY HH:MM:SS" timestamp, which is 19 characters.
        QCOMPARE(QString::fromStdString(w.h.log.lines.back()).mid(19),
                 QStringLiteral("-Kolt Ruduzo-User ended the pinger process"));
    }

private:
    // Gives the harness a range of eight targets, so a run started afterwards has addresses to
    // ping.
    static void InitWebHostsForTest(Window& w) {
        w.h.svc.options.targets = TargetRange{0x7F000000u, 8};
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
