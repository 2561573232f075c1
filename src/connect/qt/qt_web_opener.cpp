#include "connect/qt/qt_web_opener.h"

#include <QEventLoop>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "connect/http_status_line.h"

namespace kolt {

namespace {

// The system's proxy for the address: none, SOCKS, or an HTTP proxy.
QNetworkProxy ProxyFor(const QUrl& url) {
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
    return proxies.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : proxies.first();
}

bool IsHttpProxy(const QNetworkProxy& proxy) {
    return proxy.type() == QNetworkProxy::HttpProxy || proxy.type() == QNetworkProxy::HttpCachingProxy;
}

QByteArray RequestFor(const QUrl& url, const QNetworkProxy& proxy) {
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) host = "[" + host + "]";  // an IPv6 literal
    if (url.port() > 0) host += ":" + QByteArray::number(url.port());
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty()) path = "/";
    if (url.hasQuery()) path += "?" + url.query(QUrl::FullyEncoded).toLatin1();
    // An HTTP proxy is asked for the whole address.
    const QByteArray target = IsHttpProxy(proxy) ? "http://" + host + path : path;
    QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    // The agent name is the address itself.
    request += "User-Agent: " + url.toEncoded() + "\r\n";
    request += "Accept: */*\r\nCache-Control: no-cache\r\nPragma: no-cache\r\nConnection: close\r\n";
    if (IsHttpProxy(proxy) && !proxy.user().isEmpty()) {
        request += "Proxy-Authorization: Basic " +
                   (proxy.user() + QLatin1Char(':') + proxy.password()).toUtf8().toBase64() + "\r\n";
    }
    return request + "\r\n";
}

}  // namespace

QtWebOpener::QtWebOpener(int timeoutMs) : timeoutMs_(std::clamp(timeoutMs, 1, kMaxTimeoutMs)) {}

OpenResult QtWebOpener::Open(const std::string& url) {
    const QUrl address(QString::fromStdString(url));
    if (!address.isValid() || address.scheme() != QLatin1String("http") || address.host().isEmpty())
        return OpenResult::Failed;
    const QNetworkProxy proxy = ProxyFor(address);

    // On this stack: closed and gone whichever way the wait ends.
    QTcpSocket socket;
    // Qt's own buffer stays as small as what we are willing to read.
    socket.setReadBufferSize(qint64(kMaxBytesBeforeStatusLine));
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

    bool answered = false;
    QByteArray received;
    {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&socket, &QTcpSocket::connected, &socket,
                         [&] { socket.write(RequestFor(address, proxy)); });
        QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
            const qint64 room = qint64(kMaxBytesBeforeStatusLine) + 2 - received.size();
            received += socket.read(std::max<qint64>(room, 0));
            switch (JudgeAnswerStart(std::string_view(received.constData(), std::size_t(received.size())))) {
                case AnswerStart::NeedMore: return;
                case AnswerStart::Answered: answered = true; break;
                case AnswerStart::NotHttp: break;
            }
            loop.quit();
        });
        QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
        QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
        deadline.start(timeoutMs_);
        socket.connectToHost(host, port);
        // Returns at once, or as soon as it is running, when the application
        // is told to quit (QCoreApplication::exit ends every event loop).
        loop.exec();
        // Nothing more of this exchange may reach the loop's lambdas.
        socket.disconnect();
    }
    socket.abort();
    return answered ? OpenResult::Opened : OpenResult::Failed;
}

}  // namespace kolt
