// The Qt web opener against servers on 127.0.0.1 inside this process.
#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <vector>

#include "connect/qt/make_web_opener.h"
#include "connect/qt/qt_web_opener.h"
#include "hostile_web_host.h"

using kolt::OpenResult;
using kolt::QtWebOpener;

Q_DECLARE_METATYPE(OpenResult)
Q_DECLARE_METATYPE(kolt::test::Hostility)

namespace {

// Reads each request's header block, then answers it with `response` (or
// stays silent while it is empty), keeping the connection open after: the
// body it announces never comes in full, so only a client that stops at
// the headers can be done.
class LoopbackServer : public QObject {
public:
    QByteArray response;
    int connections = 0;
    int closedByClient = 0;

    LoopbackServer() {
        QVERIFY(server_.listen(QHostAddress(QHostAddress::LocalHost)));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                ++connections;
                sockets_.push_back(s);
                connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    request_ += s->readAll();
                    if (request_.contains("\r\n\r\n") && !response.isEmpty()) s->write(response);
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

    QString Url() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

private:
    QTcpServer server_;
    QByteArray request_;
    std::vector<QTcpSocket*> sockets_;  // children of the server
};

QByteArray Answer(const QByteArray& statusLine, const QByteArray& extraHeaders = {}) {
    return statusLine + "\r\nContent-Type: text/html\r\nContent-Length: 10000000\r\n" + extraHeaders +
           "\r\n<html>partial";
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
        // Followed, the redirect would end on a closed port and fail.
        QTest::newRow("302 not followed")
            << Answer("HTTP/1.1 302 Found",
                      QByteArray("Location: http://127.0.0.1:") + QByteArray::number(ClosedPort()) + "/\r\n");
        QTest::newRow("HTTP/1.0") << Answer("HTTP/1.0 200 OK");
    }
    void anyHttpAnswerOpensWithoutReadingTheBody() {
        QFETCH(QByteArray, response);
        LoopbackServer server;
        server.response = response;
        QtWebOpener opener(QtWebOpener::kMaxTimeoutMs);
        QCOMPARE(opener.Open(server.Url().toStdString()), OpenResult::Opened);
        QCOMPARE(server.connections, 1);
        // The announced body never came in full: the opener let go of it.
        QTRY_COMPARE(server.closedByClient, 1);
    }

    void closedPortFails() {
        const quint16 port = ClosedPort();
        QVERIFY(port != 0);
        QtWebOpener opener(QtWebOpener::kMaxTimeoutMs);
        QCOMPARE(opener.Open("http://127.0.0.1:" + std::to_string(port)), OpenResult::Failed);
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
        QCOMPARE(opener.Open(server.Url().toStdString()), OpenResult::Failed);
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
        QTimer::singleShot(100, [&] {
            inner = opener.Open(quick.Url().toStdString());
            QTimer::singleShot(100, [&] { slow.AnswerNow(Answer("HTTP/1.1 200 OK")); });
        });
        QCOMPARE(opener.Open(slow.Url().toStdString()), OpenResult::Opened);
        QCOMPARE(inner, OpenResult::Opened);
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
        QCOMPARE(opener.Open(host.Url()), expected);
        qInfo("%s: the check took %lld ms", QTest::currentDataTag(), took.elapsed());
        QCOMPARE(host.connections(), 1);
        QTRY_COMPARE(host.closedByClient(), 1);
        // Closed means closed: the host can push nothing more into us.
        const long long sent = host.bytesSent();
        QTest::qWait(300);
        QCOMPARE(host.bytesSent(), sent);
        QCOMPARE(host.connections(), 1);
    }

    // Last: once the application has been told to quit, every later event
    // loop in this thread returns at once.
    void quitDuringTheWaitEndsItAsFailed() {
        QVERIFY(kolt::RunEventsFor(10));
        LoopbackServer server;
        QtWebOpener opener(QtWebOpener::kMaxTimeoutMs);
        // If the wait went on past the quit, the answer coming later would
        // make the open succeed.
        QTimer::singleShot(100, [] { QCoreApplication::exit(0); });
        QTimer::singleShot(600, [&] { server.AnswerNow(Answer("HTTP/1.1 200 OK")); });
        QCOMPARE(opener.Open(server.Url().toStdString()), OpenResult::Failed);
        // A further open after the quit does not wait either.
        LoopbackServer answering;
        answering.response = Answer("HTTP/1.1 200 OK");
        QCOMPARE(opener.Open(answering.Url().toStdString()), OpenResult::Failed);
        // The pump a Windows open waits with tells the quit apart as well.
        QVERIFY(!kolt::RunEventsFor(10));
    }
};

QTEST_GUILESS_MAIN(TestWebOpener)
#include "test_web_opener.moc"
