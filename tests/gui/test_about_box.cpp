// The About box without a display, a browser or a network: every action
// that would leave the box is a fake.
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "about/about_texts.h"
#include "about/qt/frm_about.h"
#include "about/qt/link_label.h"
#include "app/base/app_state.h"
#include "app/base/config.h"
#include "app/base/qtcore/qt_event_loop.h"
#include "app/base/twips.h"
#include "fakes.h"

using namespace kolt;

namespace {

struct Recorder;

// The connection test answers from the event loop, as the real one does.
Task<void> AnswerLinkCheck(EventLoop& loop, Recorder& rec, std::function<void(bool)> done);

struct Recorder {
    std::vector<std::string> urlTests;  // scheme + host
    std::vector<std::string> browsed;
    struct Message {
        std::string text;
        std::string caption;
    };
    std::vector<Message> messages;
    int helps = 0;
    int launches = 0;
    bool connected = false;
    bool toolFound = false;
    bool cursorWasHourglass = false;
    int answered = 0;  // connection tests that have answered
    std::function<void()> duringUrlTest;

    AboutActions Actions(EventLoop& loop) {
        AboutActions a;
        a.startLinkCheck = [this, &loop](const std::string& scheme, const std::string& host,
                                         std::function<void(bool)> done) {
            urlTests.push_back(scheme + host);
            return StartJob(AnswerLinkCheck(loop, *this, std::move(done)));
        };
        a.openInBrowser = [this](const std::string& host) { browsed.push_back(host); };
        a.openHelp = [this] { ++helps; };
        a.launchSysInfo = [this] {
            ++launches;
            return toolFound;
        };
        a.showMessage = [this](const std::string& text, const std::string& caption) {
            messages.push_back({text, caption});
        };
        return a;
    }
};

Task<void> AnswerLinkCheck(EventLoop& loop, Recorder& rec, std::function<void(bool)> done) {
    co_await Await<Done>([&loop](Await<Done>::Report report) {
        return loop.After(0, [report] { report(Done{}); });
    });
    rec.cursorWasHourglass =
        QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    if (rec.duringUrlTest) rec.duringUrlTest();
    ++rec.answered;
    done(rec.connected);
}

void SendMouse(QWidget* w, QEvent::Type type) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, w->mapToGlobal(at), button, type == QEvent::MouseMove ? Qt::NoButton : held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

void Click(QWidget* w) {
    SendMouse(w, QEvent::MouseButtonPress);
    SendMouse(w, QEvent::MouseButtonRelease);
}

}  // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsItsTexts();
    void controlsSitAtTheirPlaces_data();
    void controlsSitAtTheirPlaces();
    void linksChangeColourUnderTheMouse();
    void linkOpensTheSiteOnlyWhenConnected_data();
    void linkOpensTheSiteOnlyWhenConnected();
    void linkStillWarnsWhenTheTestClosedTheBox();
    void closingTheBoxDropsItsLinkTest();
    void f1FromAnyControlOpensHelp();
    void enterAndEscapeClose_data();
    void enterAndEscapeClose();
    void sysInfoSaysWhenThereIsNoTool();
    void theWholeLogoAnswersClicks();
    void itsMessagesBelongToItWithThePlainStyle();
    void itIsPlacedWhollyOnTheScreen();

private:
    FrmAbout* Open();
    QtEventLoop loop_;
    Recorder rec_;
    test::FakeRandom random_;
    QPointer<FrmAbout> box_;
};

void AboutBoxTest::init() {
    rec_ = Recorder{};
    random_ = test::FakeRandom{};
}

void AboutBoxTest::cleanup() { delete box_.data(); }

FrmAbout* AboutBoxTest::Open() {
    box_ = new FrmAbout(rec_.Actions(loop_), random_);
    box_->show();
    box_->activateWindow();
    if (!QTest::qWaitForWindowActive(box_)) qWarning("About box never became active");
    return box_;
}

void AboutBoxTest::showsItsTexts() {
    FrmAbout* box = Open();
    QCOMPARE(box->windowTitle(), QString("About"));
    QCOMPARE(box->findChild<QLabel*>("lblTitle")->text(), QString("Orvenna's Ruduzo"));
    QCOMPARE(box->findChild<QLabel*>("lblVersion")->text(), QString("Version: December 12, 2001"));
    QCOMPARE(box->findChild<QLabel*>("lblURLs01")->text(), QString(kMakerSite));
    QCOMPARE(box->findChild<QLabel*>("lblURLs02")->text(), QString(kMakerSecondSite));
    QCOMPARE(box->findChild<QLabel*>("Label1")->text(), QString("Description:"));
    QCOMPARE(box->findChild<QLabel*>("lblDiscl")->text(), QString("Disclaimer:"));
    QCOMPARE(box->findChild<QPushButton*>("cmdSysInfo")->text(), QString("&System Info..."));
    QVERIFY(box->findChild<QPushButton*>("cmdOK")->isDefault());

    // Five command lines joined by a bare CR, shown one under the other.
    const std::string summary = CommandSummary();
    QCOMPARE(std::count(summary.begin(), summary.end(), '\r'), 4);
    QCOMPARE(std::count(summary.begin(), summary.end(), '\n'), 0);
    const QStringList shown = box->findChild<QLabel*>("lblDescription")->text().split('\n');
    QCOMPARE(shown, (QStringList{"START     - start the pinger", "STATUS   - display the number of pings",
                                 "HELP         - online help", "RESTORE - display the main pinger screen",
                                 "EXIT          - stops the pinger"}));

    // Four paragraphs, each opened by four blanks and closed by an empty line.
    const QString disclaimer = QString::fromStdString(DisclaimerText());
    QVERIFY(disclaimer.endsWith("\r\n\r\n"));
    const QStringList paragraphs = disclaimer.chopped(4).split("\r\n\r\n");
    QCOMPARE(paragraphs.size(), 4);
    // The program is MIT-licensed (LICENSE): the box must grant what the licence grants.
    QVERIFY(paragraphs.at(0).contains("MIT License"));
    QVERIFY(paragraphs.at(1).contains("change") && !paragraphs.at(1).contains("may not"));
    for (const QString& p : paragraphs) {
        QVERIFY2(p.startsWith("    ") && p.at(4) != ' ' && !p.contains('\r'), qPrintable(p));
    }
    const QString boxText = box->findChild<QPlainTextEdit*>("lblDisclaimer")->toPlainText();
    QCOMPARE(boxText.split("\n\n", Qt::SkipEmptyParts), paragraphs);

    QCOMPARE(box->findChild<QLabel*>("picIcon")->pixmap().size(), QSize(68, 63));
    QVERIFY(!box->windowIcon().isNull());
}

void AboutBoxTest::controlsSitAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("picIcon") << "picIcon" << QRect(0, 0, 945, 855);
    QTest::newRow("lblTitle") << "lblTitle" << QRect(90, 240, 5085, 480);
    QTest::newRow("lblVersion") << "lblVersion" << QRect(120, 960, 4965, 945);
    QTest::newRow("lblURLs01") << "lblURLs01" << QRect(360, 1920, 2055, 255);
    QTest::newRow("lblURLs02") << "lblURLs02" << QRect(2760, 1920, 1935, 255);
    QTest::newRow("Label1") << "Label1" << QRect(120, 2280, 1455, 255);
    QTest::newRow("lblDescription") << "lblDescription" << QRect(240, 2640, 4605, 1050);
    QTest::newRow("lblDiscl") << "lblDiscl" << QRect(120, 3840, 975, 255);
    QTest::newRow("lblDisclaimer") << "lblDisclaimer" << QRect(120, 4080, 4815, 1125);
    QTest::newRow("cmdSysInfo") << "cmdSysInfo" << QRect(1080, 5400, 1245, 345);
    QTest::newRow("cmdOK") << "cmdOK" << QRect(2685, 5385, 1260, 345);
}

void AboutBoxTest::controlsSitAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    FrmAbout* box = Open();
    QCOMPARE(box->size(), QSize(TwipsToPixels(5130), TwipsToPixels(5865)));
    auto* w = box->findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->geometry(), QRect(TwipsToPixels(twips.x()), TwipsToPixels(twips.y()), TwipsToPixels(twips.width()),
                                  TwipsToPixels(twips.height())));
}

void AboutBoxTest::linksChangeColourUnderTheMouse() {
    FrmAbout* box = Open();
    for (const char* name : {"lblURLs01", "lblURLs02"}) {
        auto* link = box->findChild<LinkLabel*>(name);
        QCOMPARE(link->TextColour(), QColor(0, 0, 255));

        random_.script = {0.0f, 0.9999f, 0.5f, 0.25f};
        SendMouse(link, QEvent::MouseMove);
        QCOMPARE(link->TextColour(), QColor(1, 255, 0));  // red drawn first
        SendMouse(link, QEvent::MouseMove);
        QCOMPARE(link->TextColour(), QColor(128, 64, 0));  // a fresh pair on every move

        SendMouse(link, QEvent::MouseButtonPress);
        QCOMPARE(link->TextColour(), QColor(255, 0, 0));
        SendMouse(link, QEvent::MouseButtonRelease);
        QCOMPARE(link->TextColour(), QColor(0, 128, 255));
    }
}

void AboutBoxTest::linkOpensTheSiteOnlyWhenConnected_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("connected");
    for (const bool connected : {true, false}) {
        const char* state = connected ? " online" : " offline";
        QTest::newRow(qPrintable(QString("first link") + state)) << "lblURLs01" << kMakerSite << connected;
        QTest::newRow(qPrintable(QString("second link") + state)) << "lblURLs02" << kMakerSecondSite << connected;
        QTest::newRow(qPrintable(QString("logo") + state)) << "picIcon" << kMakerSecondSite << connected;
    }
}

void AboutBoxTest::linkOpensTheSiteOnlyWhenConnected() {
    QFETCH(QString, control);
    QFETCH(QString, host);
    QFETCH(bool, connected);
    rec_.connected = connected;
    FrmAbout* box = Open();
    Click(box->findChild<QWidget*>(control));
    QTRY_COMPARE(rec_.answered, 1);

    QCOMPARE(rec_.urlTests, std::vector<std::string>{"http://" + host.toStdString()});
    QVERIFY2(rec_.cursorWasHourglass, "hourglass while the address is tried");
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    if (connected) {
        QCOMPARE(rec_.browsed, std::vector<std::string>{host.toStdString()});
        QVERIFY(rec_.messages.empty());
    } else {
        QVERIFY(rec_.browsed.empty());
        QCOMPARE(rec_.messages.size(), std::size_t(1));
        QCOMPARE(rec_.messages[0].text, std::string(kCheckConnection));
        QCOMPARE(rec_.messages[0].caption, std::string(" "));
    }
}

void AboutBoxTest::linkStillWarnsWhenTheTestClosedTheBox() {
    // A failing test closes the secondary windows before it answers.
    rec_.duringUrlTest = [this] {
        box_->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    FrmAbout* box = Open();
    Click(box->findChild<QWidget*>("lblURLs02"));
    QTRY_COMPARE(rec_.answered, 1);
    QVERIFY(box_.isNull());
    QCOMPARE(rec_.messages.size(), std::size_t(1));
    QCOMPARE(rec_.messages[0].text, std::string(kCheckConnection));
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void AboutBoxTest::closingTheBoxDropsItsLinkTest() {
    // The box goes while its test still waits: nothing of the test is heard
    // of again, and the pointer is itself once more.
    rec_.connected = false;
    FrmAbout* box = Open();
    Click(box->findChild<QWidget*>("lblURLs01"));
    QCOMPARE(rec_.urlTests.size(), std::size_t(1));
    QVERIFY(QGuiApplication::overrideCursor() != nullptr);
    delete box;
    QTest::qWait(50);
    QCOMPARE(rec_.answered, 0);
    QVERIFY(rec_.messages.empty());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void AboutBoxTest::f1FromAnyControlOpensHelp() {
    FrmAbout* box = Open();
    int expected = 0;
    for (const char* name : {"cmdOK", "cmdSysInfo", "lblDisclaimer"}) {
        auto* w = box->findChild<QWidget*>(name);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_F1);
        QCOMPARE(rec_.helps, ++expected);
    }
    QVERIFY(box->isVisible());
}

void AboutBoxTest::enterAndEscapeClose_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    for (const char* name : {"cmdOK", "cmdSysInfo", "lblDisclaimer"}) {
        QTest::newRow(qPrintable(QString("Esc on ") + name)) << name << int(Qt::Key_Escape);
        QTest::newRow(qPrintable(QString("Enter on ") + name)) << name << int(Qt::Key_Return);
    }
}

void AboutBoxTest::enterAndEscapeClose() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    FrmAbout* box = Open();
    auto* w = box->findChild<QWidget*>(focus);
    w->setFocus();
    QTest::keyClick(w, Qt::Key(key));
    QTRY_VERIFY(box_.isNull());  // closed and gone
    QCOMPARE(rec_.launches, 0);
}

void AboutBoxTest::sysInfoSaysWhenThereIsNoTool() {
    for (const bool found : {true, false}) {
        rec_.toolFound = found;
        rec_.messages.clear();
        FrmAbout* box = Open();
        QTest::mouseClick(box->findChild<QPushButton*>("cmdSysInfo"), Qt::LeftButton);
        if (found) {
            QVERIFY(rec_.messages.empty());
        } else {
            QCOMPARE(rec_.messages.size(), std::size_t(1));
            QCOMPARE(rec_.messages[0].text, std::string("System Information Is Unavailable At This Time"));
            QCOMPARE(rec_.messages[0].caption, std::string(kAppTitle));
        }
        delete box;
    }
    QCOMPARE(rec_.launches, 2);
}

void AboutBoxTest::theWholeLogoAnswersClicks() {
    FrmAbout* box = Open();
    QWidget* logo = box->findChild<QWidget*>("picIcon");
    // Points all over the logo, most of them under the title's box.
    const QPoint points[] = {{2, 2}, {logo->width() - 2, 2}, {logo->width() / 2, logo->height() / 2},
                             {logo->width() - 2, logo->height() - 2}, {2, logo->height() - 2}};
    const std::vector<std::string> secondSiteTested{"http://" + std::string(kMakerSecondSite)};
    for (const QPoint& at : points) {
        rec_.urlTests.clear();
        const QPoint inBox = logo->mapTo(box, at);
        QTest::mouseClick(box->childAt(inBox) ? box->childAt(inBox) : box, Qt::LeftButton, {},
                          box->childAt(inBox) ? box->childAt(inBox)->mapFrom(box, inBox) : inBox);
        QCOMPARE(rec_.urlTests, secondSiteTested);
        // One test at a time: the next click waits for this one's answer.
        const int answered = rec_.answered;
        QTRY_COMPARE(rec_.answered, answered + 1);
    }
}

void AboutBoxTest::itsMessagesBelongToItWithThePlainStyle() {
    AboutActions actions = rec_.Actions(loop_);
    actions.showMessage = nullptr;  // the box's own message boxes
    box_ = new FrmAbout(std::move(actions), random_);
    box_->show();
    QVERIFY(QTest::qWaitForWindowExposed(box_));
    struct Seen {
        bool shown = false;
        QWidget* parent = nullptr;
        QMessageBox::Icon icon = QMessageBox::Critical;
        bool hasWindowIcon = false;
        QString text;
        QString title;
    } seen;
    // The messages open without a loop of their own: look once they are up.
    const auto look = [&seen] {
        auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (message == nullptr) return false;
        seen = {true, message->parentWidget(), message->icon(), !message->windowIcon().isNull(), message->text(),
                message->windowTitle()};
        message->accept();
        return true;
    };
    box_->StartSysInfo();  // no tool: the unavailable message
    QTRY_VERIFY(seen.shown || look());
    QVERIFY(seen.shown);
    QCOMPARE(seen.parent, box_.data());
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QVERIFY(seen.hasWindowIcon);
    QCOMPARE(seen.text, QString(kSysInfoUnavailable));
    QCOMPARE(seen.title, QString(kAppTitle));

    // Offline: the link's warning, also from the box.
    seen = {};
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    Click(box_->findChild<QWidget*>("lblURLs01"));
    QTRY_VERIFY(seen.shown || look());
    QVERIFY(seen.shown);
    QCOMPARE(seen.parent, box_.data());
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.text, QString(kCheckConnection));
    QCOMPARE(seen.title, QString(" "));
}

void AboutBoxTest::itIsPlacedWhollyOnTheScreen() {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    box_ = new FrmAbout(rec_.Actions(loop_), random_);
    box_->move(area.right() - 50, area.bottom() - 50);  // as if centred on a window low in the corner
    box_->show();
    QVERIFY(QTest::qWaitForWindowExposed(box_));
    QTRY_VERIFY2(area.contains(box_->frameGeometry()), qPrintable(QString("frame %1,%2 %3x%4 outside the screen")
                                                                      .arg(box_->frameGeometry().x())
                                                                      .arg(box_->frameGeometry().y())
                                                                      .arg(box_->frameGeometry().width())
                                                                      .arg(box_->frameGeometry().height())));
}

QTEST_MAIN(AboutBoxTest)
#include "test_about_box.moc"

