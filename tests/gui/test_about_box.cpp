// The About box without a display, a browser or a network: every action
// that would leave the box is a fake.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "about/about_texts.h"
#include "about/qt/frm_about.h"
#include "about/qt/link_label.h"
#include "app/base/app_state.h"
#include "app/base/config.h"
#include "app/base/twips.h"
#include "fakes.h"

using namespace kolt;

namespace {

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
    std::function<void()> duringUrlTest;

    AboutActions Actions() {
        AboutActions a;
        a.tryOpenUrl = [this](const std::string& scheme, const std::string& host) {
            urlTests.push_back(scheme + host);
            cursorWasHourglass =
                QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
            if (duringUrlTest) duringUrlTest();
            return connected;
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
    void f1FromAnyControlOpensHelp();
    void enterAndEscapeClose_data();
    void enterAndEscapeClose();
    void sysInfoSaysWhenThereIsNoTool();

private:
    FrmAbout* Open();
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
    box_ = new FrmAbout(rec_.Actions(), random_);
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
    QVERIFY(box_.isNull());
    QCOMPARE(rec_.messages.size(), std::size_t(1));
    QCOMPARE(rec_.messages[0].text, std::string(kCheckConnection));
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

QTEST_MAIN(AboutBoxTest)
#include "test_about_box.moc"
