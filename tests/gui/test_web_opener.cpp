// The Qt web opener against servers on 127.0.0.1 inside this process.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <QHash>
#include <memory>
#include <optional>
#include <vector>

#include "connect/http_answer_head.h"
#include "connect/qtnetwork/make_web_opener.h"
#include "connect/qtnetwork/qt_web_opener.h"
#include "connect/qt/web_module.h"
#include "app/base/qtcore/qt_event_loop.h"
#include "hostile_web_host.h"

using kolt::OpenResult;
using kolt::QtWebOpener;

Q_DECLARE_METATYPE(OpenResult)
Q_DECLARE_METATYPE(kolt::test::Hostility)

namespace {

// Reads each request's header block, then answers it with the response for
// its path (or `response`; silence while that is empty), keeping the
// connection open after: the body it announces never comes in full, so only
// a client that stops at the headers can be done.
class LoopbackServer : public QObject {
public:
    QByteArray response;
    QHash<QByteArray, QByteArray> responseForPath;  // by the request line's target
    int answerDelayMs = 0;  // answers this long after the request is in
    int connections = 0;
    int closedByClient = 0;
    bool closeAfterAnswer = false;  // hang up once the request is in (and answered, if at all)

    // Each connection's request header block, in order.
    QByteArray Request(int connection = 0) const { return requests_.value(connection); }
    QByteArray LastRequest() const { return requests_.isEmpty() ? QByteArray() : requests_.last(); }

    LoopbackServer() {
        QVERIFY(server_.listen(QHostAddress(QHostAddress::LocalHost)));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                ++connections;
                sockets_.push_back(s);
                auto request = std::make_shared<QByteArray>();
                connect(s, &QTcpSocket::readyRead, this, [this, s, request] {
                    const bool answered = request->contains("\r\n\r\n");
                    *request += s->readAll();
                    if (answered || !request->contains("\r\n\r\n")) return;
                    requests_.push_back(*request);
                    const QByteArray answer = responseForPath.value(request->split(' ').value(1), response);
                    const auto reply = [this, s, answer] {
                        if (!answer.isEmpty()) s->write(answer);
                        if (closeAfterAnswer) s->disconnectFromHost();
                    };
                    if (answerDelayMs > 0)
                        QTimer::singleShot(answerDelayMs, s, reply);
                    else
                        reply();
                });
                connect(s, &QTcpSocket::disconnected, this, [this] { ++closedByClient; });
            }
        });
    }

    // Answers every connection still waiting.
    void AnswerNow(const QByteArray& r) {
        response = r;
        for (QTcpSocket* s : sockets_) s->write(r);
    }

    quint16 Port() const { return server_.serverPort(); }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

private:
    QTcpServer server_;
    QList<QByteArray> requests_;
    std::vector<QTcpSocket*> sockets_;  // children of the server
};

QByteArray Answer(const QByteArray& statusLine, const QByteArray& extraHeaders = {}) {
    return statusLine + "\r\nContent-Type: text/html\r\nContent-Length: 10000000\r\n" + extraHeaders +
           "\r\n<html>partial";
}

// Starts the open and runs the event loop until its answer is in. The open
// is dropped from inside its own answer, as the run drops what it awaited.
OpenResult OpenAndWait(kolt::WebOpener& opener, const std::string& url) {
    std::optional<OpenResult> result;
    QEventLoop loop;
    kolt::PendingPtr open;
    open = opener.StartOpen(url, [&](OpenResult r) {
        open.reset();
        result = r;
        loop.quit();
    });
    if (!result) loop.exec();
    return result.value_or(OpenResult::SessionFailed);
}

// A loopback port nobody listens on.
quint16 ClosedPort() {
    QTcpServer s;
    if (!s.listen(QHostAddress(QHostAddress::LocalHost))) return 0;
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

}  // namespace

class TestWebOpener : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The opener honours the system proxy; here every request must go
        // straight to the loopback servers.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
    }

    void anyHttpAnswerOpensWithoutReadingTheBody_data() {
        QTest::addColumn<QByteArray>("response");
        QTest::newRow("200") << Answer("HTTP/1.1 200 OK");
        QTest::newRow("404") << Answer("HTTP/1.1 404 Not Found");
        QTest::newRow("500") << Answer("HTTP/1.1 500 Internal Server Error");
        // Qt takes in a 401's whole body before it tells of the challenge.
        QTest::newRow("401") << QByteArray(
            "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"x\"\r\nContent-Length: 0\r\n\r\n");
        QTest::newRow("HTTP/1.0") << Answer("HTTP/1.0 200 OK");
    }
    void anyHttpAnswerOpensWithoutReadingTheBody() {
        QFETCH(QByteArray, response);
        LoopbackServer server;
        server.response = response;
        QtWebOpener opener(QtWebOpener::kMaxTimeoutMs);
        QCOMPARE(OpenAndWait(opener, server.Url().toStdString()), OpenResult::Opened);
        QCOMPARE(server.connections, 1);
        // The announced body never came in full: the opener let go of it.
        QTRY_COMPARE(server.closedByClient, 1);
    }

    void theAgentNameIsTheAddress() {
        LoopbackServer server;
        server.response = Answer("HTTP/1.1 200 OK");
        QtWebOpener opener(QtWebOpener::kMaxTimeoutMs);
        QCOMPARE(OpenAndWait(opener, server.Url().toStdString()), OpenResult::Opened);
        QVERIFY2(server.Request().contains("\r\nUser-Agent: " + server.Url().toLatin1() + "\r\n"),
                 server.Request().constData());
    }

    void aConnectionClosedBeforeAStatusLineFails_data() {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("half a status line") << QByteArray("HTT");
    }
    void aConnectionClosedBeforeAStatusLineFails() {
        QFETCH(QByteArray, sent);
        LoopbackServer server;
        server.response = sent;
        server.closeAfterAnswer = true;
        QtWebOpener opener(QtWebOpener::kMaxTimeoutMs);
        QCOMPARE(OpenAndWait(opener, server.Url().toStdString()), OpenResult::Failed);
    }

    void closedPortFails() {
        const quint16 port = ClosedPort();
        QVERIFY(port != 0);
        QtWebOpener opener(QtWebOpener::kMaxTimeoutMs);
        QCOMPARE(OpenAndWait(opener, "http://127.0.0.1:" + std::to_string(port)), OpenResult::Failed);
    }

    void timeOutIsCappedAndNeverZero_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("used");
        QTest::newRow("default") << QtWebOpener::kDefaultTimeoutMs << 15000;
        QTest::newRow("too long") << 600000 << 30000;
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("negative") << -5 << 1;
    }
    void timeOutIsCappedAndNeverZero() {
        QFETCH(int, asked);
        QFETCH(int, used);
        QCOMPARE(QtWebOpener(asked).timeoutMs(), used);
    }

    void silentServerFailsAtTheTimeOutWhileEventsGoOn() {
        LoopbackServer server;  // accepts, never answers
        QtWebOpener opener(1500);
        bool timerFired = false;
        QTimer::singleShot(200, [&] { timerFired = true; });
        QCOMPARE(OpenAndWait(opener, server.Url().toStdString()), OpenResult::Failed);
        QVERIFY(timerFired);
        QCOMPARE(server.connections, 1);
    }

    // The window may ask for a link while a check waits.
    void anOpenInsideAWaitingOpenLeavesItAlone() {
        LoopbackServer slow;
        LoopbackServer quick;
        quick.response = Answer("HTTP/1.1 200 OK");
        QtWebOpener opener(QtWebOpener::kMaxTimeoutMs);
        OpenResult inner = OpenResult::Failed;
        kolt::PendingPtr innerOpen;
        QTimer::singleShot(100, [&] {
            innerOpen = opener.StartOpen(quick.Url().toStdString(), [&](OpenResult r) {
                inner = r;
                QTimer::singleShot(100, [&] { slow.AnswerNow(Answer("HTTP/1.1 200 OK")); });
            });
        });
        QCOMPARE(OpenAndWait(opener, slow.Url().toStdString()), OpenResult::Opened);
        QCOMPARE(inner, OpenResult::Opened);
    }

    // A redirect leads to a new connection, and the answer there is the
    // answer; every connection is let go of.
    void redirectsAreFollowedToTheirAnswer_data() {
        QTest::addColumn<QByteArray>("statusLine");
        for (const char* line : {"HTTP/1.1 301 Moved Permanently", "HTTP/1.1 302 Found", "HTTP/1.1 303 See Other",
                                 "HTTP/1.1 307 Temporary Redirect", "HTTP/1.0 308 Permanent Redirect"})
            QTest::newRow(line) << QByteArray(line);
    }
    void redirectsAreFollowedToTheirAnswer() {
        QFETCH(QByteArray, statusLine);
        LoopbackServer target;
        target.response = Answer("HTTP/1.1 200 OK");
        LoopbackServer first;
        first.response = Answer(statusLine, "Location: " + target.Url().toLatin1() + "/home?x=1\r\n");
        QtWebOpener opener(QtWebOpener::kMaxTimeoutMs);
        QCOMPARE(OpenAndWait(opener, first.Url().toStdString()), OpenResult::Opened);
        QCOMPARE(first.connections, 1);
        QCOMPARE(target.connections, 1);
        QVERIFY2(target.Request().startsWith("GET /home?x=1 HTTP/1.1\r\n"), target.Request().constData());
        // One session, one agent name: the address the open began with.
        QVERIFY2(target.Request().contains("\r\nUser-Agent: " + first.Url().toLatin1() + "\r\n"),
                 target.Request().constData());
        QTRY_COMPARE(first.closedByClient, 1);
        QTRY_COMPARE(target.closedByClient, 1);
    }

    void relativeLocationsAreFollowedFromTheAddressTheyCameFrom_data() {
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<QByteArray>("requestTarget");
        QTest::newRow("absolute path") << QByteArray("/next") << QByteArray("/next");
        QTest::newRow("relative path") << QByteArray("next") << QByteArray("/dir/next");
        QTest::newRow("up a level") << QByteArray("../up") << QByteArray("/up");
        QTest::newRow("query only") << QByteArray("?q=1") << QByteArray("/dir/page?q=1");
        QTest::newRow("scheme-relative") << QByteArray("//127.0.0.1:%PORT%/other") << QByteArray("/other");
    }
    void relativeLocationsAreFollowedFromTheAddressTheyCameFrom() {
        QFETCH(QByteArray, location);
        QFETCH(QByteArray, requestTarget);
        LoopbackServer server;
        location.replace("%PORT%", QByteArray::number(server.Port()));
        server.responseForPath["/dir/page"] = Answer("HTTP/1.1 302 Found", "Location: " + location + "\r\n");
        server.responseForPath[requestTarget] = Answer("HTTP/1.1 200 OK");
        QtWebOpener opener(QtWebOpener::kMaxTimeoutMs);
        QCOMPARE(OpenAndWait(opener, (server.Url() + "/dir/page").toStdString()), OpenResult::Opened);
        QCOMPARE(server.connections, 2);
        QVERIFY2(server.LastRequest().startsWith("GET " + requestTarget + " HTTP/1.1\r\n"),
                 server.LastRequest().constData());
        QTRY_COMPARE(server.closedByClient, 2);
    }

    // A name is judged by where it leads: "localhost" stays in loopback.
    void aRedirectByNameWithinTheSpaceIsFollowed() {
        LoopbackServer target;
        target.response = Answer("HTTP/1.1 200 OK");
        LoopbackServer first;
        first.response = Answer("HTTP/1.1 302 Found", "Location: http://localhost:" +
                                                          QByteArray::number(target.Port()) + "/home\r\n");
        QtWebOpener opener(QtWebOpener::kMaxTimeoutMs);
        QCOMPARE(OpenAndWait(opener, first.Url().toStdString()), OpenResult::Opened);
        QCOMPARE(target.connections, 1);
        QVERIFY2(target.Request().startsWith("GET /home HTTP/1.1\r\n"), target.Request().constData());
    }

    // A chain no longer than the cap is followed to its end; one longer,
    // or a loop, ends as no answer.
    void theRedirectChainIsCapped_data() {
        QTest::addColumn<int>("redirects");
        QTest::addColumn<OpenResult>("expected");
        QTest::newRow("as many as the cap") << kolt::kMaxRedirectsFollowed << OpenResult::Opened;
        QTest::newRow("one more than the cap") << kolt::kMaxRedirectsFollowed + 1 << OpenResult::Failed;
        QTest::newRow("a loop on itself") << -1 << OpenResult::Failed;
    }
    void theRedirectChainIsCapped() {
        QFETCH(int, redirects);
        QFETCH(OpenResult, expected);
        LoopbackServer server;
        if (redirects < 0) {
            server.response = Answer("HTTP/1.1 302 Found", "Location: " + server.Url().toLatin1() + "/\r\n");
        } else {
            // /h0 -> /h1 -> ... -> /hN, which answers.
            for (int i = 0; i < redirects; ++i) {
                server.responseForPath["/h" + QByteArray::number(i)] =
                    Answer("HTTP/1.1 307 Temporary Redirect", "Location: /h" + QByteArray::number(i + 1) + "\r\n");
            }
            server.responseForPath["/h" + QByteArray::number(redirects)] = Answer("HTTP/1.1 200 OK");
        }
        QtWebOpener opener(QtWebOpener::kMaxTimeoutMs);
        QCOMPARE(OpenAndWait(opener, (server.Url() + "/h0").toStdString()), expected);
        QCOMPARE(server.connections, 1 + kolt::kMaxRedirectsFollowed);
        QTRY_COMPARE(server.closedByClient, server.connections);
    }

    // What a redirect leads to must answer too, within the open's one
    // time-out.
    void aRedirectToNoAnswerFails_data() {
        QTest::addColumn<bool>("targetListens");
        QTest::newRow("to a closed port") << false;
        QTest::newRow("to a host that never answers") << true;
    }
    void aRedirectToNoAnswerFails() {
        QFETCH(bool, targetListens);
        LoopbackServer silent;
        const quint16 port = targetListens ? silent.Port() : ClosedPort();
        QVERIFY(port != 0);
        LoopbackServer first;
        first.response = Answer("HTTP/1.1 302 Found",
                                "Location: http://127.0.0.1:" + QByteArray::number(port) + "/\r\n");
        QtWebOpener opener(1500);
        QElapsedTimer took;
        took.start();
        QCOMPARE(OpenAndWait(opener, first.Url().toStdString()), OpenResult::Failed);
        qInfo("%s: the open took %lld ms (time-out 1500 ms)", QTest::currentDataTag(), took.elapsed());
        QCOMPARE(first.connections, 1);
        QCOMPARE(silent.connections, targetListens ? 1 : 0);
        QTRY_COMPARE(first.closedByClient, 1);
        QTRY_COMPARE(silent.closedByClient, silent.connections);
    }

    // The redirect's target answers 2.7 s after the open began: past the
    // open's 2 s time-out, but within a time-out that started over at the
    // redirect (1.2 s + 2 s).
    void theTimeOutCoversTheRedirectsToo() {
        LoopbackServer target;
        target.response = Answer("HTTP/1.1 200 OK");
        target.answerDelayMs = 1500;
        LoopbackServer first;
        first.response = Answer("HTTP/1.1 302 Found", "Location: " + target.Url().toLatin1() + "/\r\n");
        first.answerDelayMs = 1200;
        QtWebOpener opener(2000);
        QCOMPARE(OpenAndWait(opener, first.Url().toStdString()), OpenResult::Failed);
        QCOMPARE(target.connections, 1);
        QTRY_COMPARE(target.closedByClient, 1);
    }

    // A redirect that cannot or need not be followed: the host has answered.
    void aRedirectNotFollowedIsTheAnswer_data() {
        QTest::addColumn<QByteArray>("response");
        QTest::newRow("no Location") << Answer("HTTP/1.1 302 Found");
        QTest::newRow("an empty Location") << Answer("HTTP/1.1 301 Moved Permanently", "Location:\r\n");
        QTest::newRow("to a secure address")
            << Answer("HTTP/1.1 301 Moved Permanently", "Location: https://127.0.0.1:%PORT%/\r\n");
        QTest::newRow("to another scheme") << Answer("HTTP/1.1 302 Found", "Location: ftp://127.0.0.1:%PORT%/\r\n");
        QTest::newRow("to an address without a host") << Answer("HTTP/1.1 302 Found", "Location: http:///x\r\n");
        QTest::newRow("Location past the bound")
            << Answer("HTTP/1.1 302 Found", "X-Pad: " + QByteArray(int(kolt::kMaxAnswerHeadBytes), 'p') +
                                                "\r\nLocation: http://127.0.0.1:%PORT%/\r\n");
        QTest::newRow("not a redirect status")
            << Answer("HTTP/1.1 300 Multiple Choices", "Location: http://127.0.0.1:%PORT%/\r\n");
        // 0.0.0.0 is "this" network, not loopback, yet a connection to it
        // reaches this machine's loopback servers: one made would show, and
        // nothing can leave the machine.
        QTest::newRow("into another space")
            << Answer("HTTP/1.1 302 Found", "Location: http://0.0.0.0:%PORT%/cgi-bin/admin?action=factory_reset\r\n");
        QTest::newRow("into another space, IPv4-mapped")
            << Answer("HTTP/1.1 307 Temporary Redirect", "Location: http://[::ffff:0.0.0.0]:%PORT%/\r\n");
    }
    void aRedirectNotFollowedIsTheAnswer() {
        QFETCH(QByteArray, response);
        LoopbackServer elsewhere;  // where the Location points: never asked
        elsewhere.response = Answer("HTTP/1.1 200 OK");
        LoopbackServer server;
        server.response = response.replace("%PORT%", QByteArray::number(elsewhere.Port()));
        QtWebOpener opener(QtWebOpener::kMaxTimeoutMs);
        QCOMPARE(OpenAndWait(opener, server.Url().toStdString()), OpenResult::Opened);
        QCOMPARE(server.connections, 1);
        QTRY_COMPARE(server.closedByClient, 1);
        QCOMPARE(elsewhere.connections, 0);
    }

    // Hosts that never stop sending, or stop after the status line: each
    // check ends by what it read, within the bound of bytes, and afterwards
    // the connection is closed and nothing of it goes on reading.
    void hostileHostsEndTheCheckAndNothingOfItGoesOn_data() {
        using kolt::test::Hostility;
        QTest::addColumn<Hostility>("hostility");
        QTest::addColumn<OpenResult>("expected");
        QTest::newRow("endless headers") << Hostility::EndlessHeaders << OpenResult::Opened;
        QTest::newRow("endless garbage") << Hostility::EndlessGarbage << OpenResult::Failed;
        QTest::newRow("endless body") << Hostility::EndlessBody << OpenResult::Opened;
        QTest::newRow("status line then silence") << Hostility::StatusThenSilence << OpenResult::Opened;
        QTest::newRow("redirect, endless headers") << Hostility::RedirectThenEndlessHeaders << OpenResult::Opened;
    }
    void hostileHostsEndTheCheckAndNothingOfItGoesOn() {
        QFETCH(kolt::test::Hostility, hostility);
        QFETCH(OpenResult, expected);
        kolt::test::HostileWebHost host(hostility);
        QVERIFY(host.port() != 0);
        // Far longer than any case needs, so a check that does not end by
        // what it read shows as a long run (bench/bench_hostile_web_hosts
        // prints the figures).
        QtWebOpener opener(QtWebOpener::kMaxTimeoutMs);
        QElapsedTimer took;
        took.start();
        QCOMPARE(OpenAndWait(opener, host.Url()), expected);
        qInfo("%s: the check took %lld ms", QTest::currentDataTag(), took.elapsed());
        QCOMPARE(host.connections(), 1);
        QTRY_COMPARE(host.closedByClient(), 1);
        // Closed means closed: the host can push nothing more into us.
        const long long sent = host.bytesSent();
        QTest::qWait(300);
        QCOMPARE(host.bytesSent(), sent);
        QCOMPARE(host.connections(), 1);
    }

    // Every answer comes from the event loop, never from inside StartOpen,
    // also for an address the opener cannot ask at all.
    void theAnswerNeverComesFromInsideTheCall() {
        QtWebOpener opener(QtWebOpener::kMaxTimeoutMs);
        bool answered = false;
        kolt::PendingPtr open = opener.StartOpen("https://127.0.0.1/", [&](OpenResult) { answered = true; });
        QVERIFY(!answered);
        QTRY_VERIFY(answered);
    }

    // Dropping the open (Exit during a check) ends it where it waits: the
    // answer coming later reaches nobody, and the connection is closed.
    void droppingTheOpenEndsItSilently() {
        LoopbackServer server;
        QtWebOpener opener(QtWebOpener::kMaxTimeoutMs);
        bool answered = false;
        kolt::PendingPtr open = opener.StartOpen(server.Url().toStdString(), [&](OpenResult) { answered = true; });
        QTRY_COMPARE(server.connections, 1);
        open.reset();
        server.AnswerNow(Answer("HTTP/1.1 200 OK"));
        QTRY_COMPARE(server.closedByClient, 1);
        QTest::qWait(300);
        QVERIFY(!answered);
        // The opener itself goes on: a later open answers.
        LoopbackServer answering;
        answering.response = Answer("HTTP/1.1 200 OK");
        QCOMPARE(OpenAndWait(opener, answering.Url().toStdString()), OpenResult::Opened);
    }

    // The desktop program's opener is this one, loaded from its module at
    // the first open from the first place that holds it.
    void theModuleOpenerAnswersAsTheLinkedOne() {
        LoopbackServer server;
        server.response = Answer("HTTP/1.1 200 OK");
        kolt::QtEventLoop loop;
        auto opener = kolt::MakeModuleWebOpener(
            loop, {"/nonexistent/" + std::string(kolt::kWebModuleName), KOLT_WEB_MODULE_FILE}, {},
            QtWebOpener::kMaxTimeoutMs);
        QCOMPARE(OpenAndWait(*opener, server.Url().toStdString()), OpenResult::Opened);
        QCOMPARE(server.connections, 1);
        QCOMPARE(OpenAndWait(*opener, "http://127.0.0.1:" + std::to_string(ClosedPort())), OpenResult::Failed);
    }

    // Without the module the program goes on: every open fails as one
    // without a session, answered from the loop, and the reason is told.
    void withoutTheModuleEveryOpenFailsFromTheLoop() {
        LoopbackServer server;
        server.response = Answer("HTTP/1.1 200 OK");
        kolt::QtEventLoop loop;
        std::vector<std::string> told;
        auto opener = kolt::MakeModuleWebOpener(loop, {"/nonexistent/" + std::string(kolt::kWebModuleName)},
                                                [&told](const std::string& reason) { told.push_back(reason); });
        for (int open = 0; open < 2; ++open) {
            bool answered = false;
            kolt::PendingPtr pending =
                opener->StartOpen(server.Url().toStdString(), [&](OpenResult) { answered = true; });
            QVERIFY(!answered);
            pending.reset();
            QCOMPARE(OpenAndWait(*opener, server.Url().toStdString()), OpenResult::SessionFailed);
        }
        QCOMPARE(server.connections, 0);
        // Told once, naming the module and where it was looked for.
        QCOMPARE(told.size(), std::size_t{1});
        QVERIFY2(told[0].find("koltpinger-web.so could not be loaded") != std::string::npos, told[0].c_str());
        QVERIFY2(told[0].find("/nonexistent/") != std::string::npos, told[0].c_str());
    }
};

QTEST_GUILESS_MAIN(TestWebOpener)
#include "test_web_opener.moc"
