#include "connect/qt/qt_web_opener.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <initializer_list>

#include "connect/http_answer_head.h"

namespace kolt {

namespace {

QString FirstSet(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const QString value = qEnvironmentVariable(name).trimmed();
        if (!value.isEmpty()) return value;
    }
    return {};
}

// no_proxy: hosts, and domains with or without a leading dot, reached
// directly; "*" for all.
bool ReachedDirectly(const QString& host) {
    const QStringList entries = FirstSet({"no_proxy", "NO_PROXY"}).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString entry : entries) {
        entry = entry.trimmed();
        if (entry == QLatin1String("*")) return true;
        if (entry.startsWith(QLatin1Char('.'))) entry.remove(0, 1);
        if (entry.isEmpty()) continue;
        if (host.compare(entry, Qt::CaseInsensitive) == 0 ||
            host.endsWith(QLatin1Char('.') + entry, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The proxy for the address as the session names it: http_proxy (else
// all_proxy), an http:// or socks5:// address, unless no_proxy lists the
// host. Not QNetworkProxyFactory::systemProxyForQuery: where Qt is built
// with libproxy, that starts a lookup thread that stays for the life of the
// process, and loads libproxy's own plugins, for a check made once in 80 s.
QNetworkProxy ProxyFor(const QUrl& url) {
    const QString named = FirstSet({"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"});
    if (named.isEmpty() || ReachedDirectly(url.host())) return QNetworkProxy(QNetworkProxy::NoProxy);
    const QUrl proxy = QUrl(named.contains(QLatin1String("://")) ? named : QStringLiteral("http://") + named);
    const QString scheme = proxy.scheme().toLower();
    QNetworkProxy::ProxyType type = QNetworkProxy::NoProxy;
    int defaultPort = 0;
    if (scheme == QLatin1String("http")) {
        type = QNetworkProxy::HttpProxy;
        defaultPort = 80;
    } else if (scheme == QLatin1String("socks5") || scheme == QLatin1String("socks5h")) {
        type = QNetworkProxy::Socks5Proxy;
        defaultPort = 1080;
    }
    if (type == QNetworkProxy::NoProxy || proxy.host().isEmpty()) return QNetworkProxy(QNetworkProxy::NoProxy);
    return QNetworkProxy(type, proxy.host(), quint16(proxy.port(defaultPort)), proxy.userName(QUrl::FullyDecoded),
                         proxy.password(QUrl::FullyDecoded));
}

bool IsHttpProxy(const QNetworkProxy& proxy) {
    return proxy.type() == QNetworkProxy::HttpProxy || proxy.type() == QNetworkProxy::HttpCachingProxy;
}

// `agent` is the address the open began with: one session, one agent
// name, also for the addresses a redirect leads to.
QByteArray RequestFor(const QUrl& url, const QByteArray& agent, const QNetworkProxy& proxy) {
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) host = "[" + host + "]";  // an IPv6 literal
    if (url.port() > 0) host += ":" + QByteArray::number(url.port());
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty()) path = "/";
    if (url.hasQuery()) path += "?" + url.query(QUrl::FullyEncoded).toLatin1();
    // An HTTP proxy is asked for the whole address.
    const QByteArray target = IsHttpProxy(proxy) ? "http://" + host + path : path;
    QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    request += "User-Agent: " + agent + "\r\n";
    request += "Accept: */*\r\nCache-Control: no-cache\r\nPragma: no-cache\r\nConnection: close\r\n";
    if (IsHttpProxy(proxy) && !proxy.user().isEmpty()) {
        request += "Proxy-Authorization: Basic " +
                   (proxy.user() + QLatin1Char(':') + proxy.password()).toUtf8().toBase64() + "\r\n";
    }
    return request + "\r\n";
}

// What this opener can ask: plain HTTP to a named host.
bool IsPlainHttp(const QUrl& url) {
    return url.isValid() && url.scheme() == QLatin1String("http") && !url.host().isEmpty();
}

// One GET on a socket of its own, waiting in a nested event loop (the
// window keeps painting and taking clicks) until the head of the answer
// decides, the connection fails, the deadline passes or the application is
// told to quit; the last three leave the head undecided (NeedMore). At most
// kMaxAnswerHeadBytes (and a line end) are read, and the socket is closed
// and gone on every way out.
AnswerHead AskOnce(const QUrl& address, const QByteArray& agent, const QDeadlineTimer& deadline) {
    const qint64 timeLeftMs = deadline.remainingTime();
    if (timeLeftMs <= 0) return {};
    const QNetworkProxy proxy = ProxyFor(address);

    // On this stack: closed and gone whichever way the wait ends.
    QTcpSocket socket;
    // Qt's own buffer stays as small as what we are willing to read.
    socket.setReadBufferSize(qint64(kMaxAnswerHeadBytes));
    QString host = address.host();
    quint16 port = quint16(address.port(80));
    if (IsHttpProxy(proxy)) {
        host = proxy.hostName();
        port = proxy.port();
        socket.setProxy(QNetworkProxy::NoProxy);
    } else if (proxy.type() == QNetworkProxy::Socks5Proxy) {
        socket.setProxy(proxy);
    } else {
        socket.setProxy(QNetworkProxy::NoProxy);
    }

    AnswerHead head;
    QByteArray received;
    {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Reads what the bound still allows and judges it; the loop ends as
        // soon as the head decides, or when the connection has ended.
        const auto judge = [&](bool connectionEnded) {
            if (head.kind != AnswerHeadKind::NeedMore) return;  // decided already
            const qint64 room = qint64(kMaxAnswerHeadBytes) + 2 - received.size();
            received += socket.read(std::max<qint64>(room, 0));
            head = JudgeAnswerHead(std::string_view(received.constData(), std::size_t(received.size())),
                                   connectionEnded);
            if (head.kind != AnswerHeadKind::NeedMore || connectionEnded) loop.quit();
        };
        QObject::connect(&socket, &QTcpSocket::connected, &socket,
                         [&] { socket.write(RequestFor(address, agent, proxy)); });
        QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] { judge(false); });
        // A host that hangs up (or a connection that breaks) after part of
        // a redirect's head has said all it will.
        QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, [&] { judge(true); });
        QObject::connect(&socket, &QTcpSocket::disconnected, &loop, [&] { judge(true); });
        timer.start(int(std::min<qint64>(timeLeftMs, kWebOpenMaxTimeoutMs)));
        socket.connectToHost(host, port);
        // Returns at once, or as soon as it is running, when the application
        // is told to quit (QCoreApplication::exit ends every event loop).
        loop.exec();
        // Nothing more of this exchange may reach the loop's lambdas.
        socket.disconnect();
    }
    socket.abort();
    return head;
}

}  // namespace

QtWebOpener::QtWebOpener(int timeoutMs) : timeoutMs_(std::clamp(timeoutMs, 1, kMaxTimeoutMs)) {}

OpenResult QtWebOpener::Open(const std::string& url) {
    QUrl address(QString::fromStdString(url));
    if (!IsPlainHttp(address)) return OpenResult::Failed;
    const QByteArray agent = address.toEncoded();
    // One time-out for the whole open, redirects included.
    const QDeadlineTimer deadline(timeoutMs_);
    for (int redirectsFollowed = 0;; ++redirectsFollowed) {
        const AnswerHead head = AskOnce(address, agent, deadline);
        if (head.kind == AnswerHeadKind::Answered) return OpenResult::Opened;
        if (head.kind != AnswerHeadKind::Redirect) return OpenResult::Failed;
        const QUrl next = address.resolved(QUrl::fromEncoded(QByteArray::fromStdString(head.location)));
        // A redirect to a secure (or any other) address is not followed: we
        // speak no TLS. The host has answered in HTTP, which is all the
        // check asks; nearly every large site sends its plain address on to
        // its secure one, so counting that as no answer would call a working
        // line down. WinINet goes on to the secure address and opens it, so
        // both openers agree wherever that site answers. An address that
        // cannot be read counts the same way.
        if (!IsPlainHttp(next)) return OpenResult::Opened;
        if (redirectsFollowed == kMaxRedirectsFollowed) return OpenResult::Failed;
        address = next;
    }
}

}  // namespace kolt
