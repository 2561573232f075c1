#include "connect/qtnetwork/qt_web_opener.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <utility>

#include "connect/http_answer_head.h"
#include "connect/redirect_rule.h"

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

AddressSpace SpaceOf(const QHostAddress& address) {
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    if (isIpv4) return SpaceOfIpv4(ipv4);
    const Q_IPV6ADDR ipv6 = address.toIPv6Address();
    std::array<std::uint8_t, 16> bytes{};
    std::copy(std::begin(ipv6.c), std::end(ipv6.c), bytes.begin());
    return SpaceOfIpv6(bytes);
}

// What this opener can ask: plain HTTP to a named host.
bool IsPlainHttp(const QUrl& url) {
    return url.isValid() && url.scheme() == QLatin1String("http") && !url.host().isEmpty();
}

// One open from its first GET to its answer: a socket per connection (a
// redirect leads to a new one) and one deadline for them all. Every signal
// it listens to is connected with it as the context, so nothing reaches it
// once it has been told to stop.
class Exchange final : public QObject {
public:
    Exchange(QUrl address, int timeoutMs, WebOpener::OpenDone done)
        : address_(std::move(address)), agent_(address_.toEncoded()), done_(std::move(done)) {
        deadline_.setSingleShot(true);
        deadline_.setTimerType(Qt::PreciseTimer);
        connect(&deadline_, &QTimer::timeout, this, [this] { Finish(OpenResult::Failed); });
        deadline_.start(timeoutMs);
        // Even a refusal on the spot is told from the loop, never from
        // inside StartOpen.
        QTimer::singleShot(0, this, [this] {
            if (IsPlainHttp(address_)) {
                AskNext();
            } else {
                Finish(OpenResult::Failed);
            }
        });
    }

    // Nothing more of this open reaches the caller; its socket closes.
    void Stop() {
        done_ = nullptr;
        deadline_.stop();
        DropSocket();
    }

private:
    // One GET on a fresh socket.
    void AskNext() {
        DropSocket();
        received_.clear();
        head_ = {};
        proxy_ = ProxyFor(address_);
        socket_ = new QTcpSocket(this);
        // Qt's own buffer stays as small as what we are willing to read.
        socket_->setReadBufferSize(qint64(kMaxAnswerHeadBytes));
        QString host = address_.host();
        quint16 port = quint16(address_.port(80));
        if (IsHttpProxy(proxy_)) {
            host = proxy_.hostName();
            port = proxy_.port();
            socket_->setProxy(QNetworkProxy::NoProxy);
        } else if (proxy_.type() == QNetworkProxy::Socks5Proxy) {
            socket_->setProxy(proxy_);
        } else {
            socket_->setProxy(QNetworkProxy::NoProxy);
        }
        connect(socket_, &QTcpSocket::connected, this, [this] {
            if (!MayAskPeer()) {
                Finish(OpenResult::Opened);
                return;
            }
            socket_->write(RequestFor(address_, agent_, proxy_));
        });
        connect(socket_, &QTcpSocket::readyRead, this, [this] { Judge(false); });
        // A host that hangs up (or a connection that breaks) after part of
        // a redirect's head has said all it will.
        connect(socket_, &QTcpSocket::errorOccurred, this, [this] { Judge(true); });
        connect(socket_, &QTcpSocket::disconnected, this, [this] { Judge(true); });
        socket_->connectToHost(host, port);
    }

    // The first connection reaches the check's host and tells which space it
    // is in; a redirect's connection is asked nothing unless it reached the
    // same space (a name is only known by where it led). The redirect that
    // led here is then the answer.
    bool MayAskPeer() {
        const AddressSpace peer = SpaceOf(socket_->peerAddress());
        if (redirectsFollowed_ == 0) {
            hostSpace_ = peer;
            return true;
        }
        return MayFollowRedirect({hostSpace_}, {peer});
    }

    // Reads what the bound still allows and judges it.
    void Judge(bool connectionEnded) {
        if (!socket_ || head_.kind != AnswerHeadKind::NeedMore) return;  // decided already
        const qint64 room = qint64(kMaxAnswerHeadBytes) + 2 - received_.size();
        received_ += socket_->read(std::max<qint64>(room, 0));
        head_ = JudgeAnswerHead(std::string_view(received_.constData(), std::size_t(received_.size())),
                                connectionEnded);
        switch (head_.kind) {
            case AnswerHeadKind::Answered: Finish(OpenResult::Opened); return;
            case AnswerHeadKind::Redirect: FollowRedirect(); return;
            case AnswerHeadKind::NeedMore:
                if (connectionEnded) Finish(OpenResult::Failed);
                return;
            default: Finish(OpenResult::Failed); return;
        }
    }

    void FollowRedirect() {
        const QUrl next = address_.resolved(QUrl::fromEncoded(QByteArray::fromStdString(head_.location)));
        // A redirect to a secure (or any other) address is not followed: we
        // speak no TLS. The host has answered in HTTP, which is all the
        // check asks; nearly every large site sends its plain address on to
        // its secure one, so counting that as no answer would call a working
        // line down. WinINet goes on to the secure address and opens it, so
        // both openers agree wherever that site answers. An address that
        // cannot be read counts the same way.
        if (!IsPlainHttp(next)) {
            Finish(OpenResult::Opened);
            return;
        }
        // Through a proxy the check cannot see where an address leads, so
        // no redirect is followed there; an address given as such is judged
        // before any connection is made to it.
        QHostAddress literal;
        if (proxy_.type() != QNetworkProxy::NoProxy || ProxyFor(next).type() != QNetworkProxy::NoProxy ||
            (literal.setAddress(next.host()) && !MayFollowRedirect({hostSpace_}, {SpaceOf(literal)}))) {
            Finish(OpenResult::Opened);
            return;
        }
        if (redirectsFollowed_ == kMaxRedirectsFollowed) {
            Finish(OpenResult::Failed);
            return;
        }
        ++redirectsFollowed_;
        address_ = next;
        AskNext();
    }

    // The answer, once; the caller may drop this open from inside `done`,
    // so nothing of it is touched after the call.
    void Finish(OpenResult result) {
        if (!done_) return;
        const WebOpener::OpenDone done = std::exchange(done_, nullptr);
        deadline_.stop();
        DropSocket();
        done(result);
    }

    // Closed at once; deleted once Qt has finished the signal that may be
    // on the stack.
    void DropSocket() {
        if (!socket_) return;
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
        socket_ = nullptr;
    }

    QUrl address_;
    const QByteArray agent_;
    WebOpener::OpenDone done_;
    QTimer deadline_;
    QPointer<QTcpSocket> socket_;
    QNetworkProxy proxy_;
    QByteArray received_;
    AnswerHead head_;
    int redirectsFollowed_ = 0;
    AddressSpace hostSpace_ = AddressSpace::Public;  // set by the first connection
};

// Dropping it stops the exchange, which goes once Qt is done with it (it
// may be dropped from inside the exchange's own answer).
class PendingOpen final : public Pending {
public:
    explicit PendingOpen(Exchange* exchange) : exchange_(exchange) {}
    ~PendingOpen() override {
        if (!exchange_) return;
        exchange_->Stop();
        exchange_->deleteLater();
    }

private:
    QPointer<Exchange> exchange_;
};

}  // namespace

QtWebOpener::QtWebOpener(int timeoutMs) : timeoutMs_(std::clamp(timeoutMs, 1, kMaxTimeoutMs)) {}

PendingPtr QtWebOpener::StartOpen(const std::string& url, OpenDone done) {
    auto* exchange = new Exchange(QUrl(QString::fromStdString(url)), timeoutMs_, std::move(done));
    return std::make_unique<PendingOpen>(exchange);
}

}  // namespace kolt
