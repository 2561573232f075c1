#include "connect/qt/qt_web_opener.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace kolt {

namespace {

// The headers in are those of a status line that is not a redirect still
// to be followed. A connection closed before any status line has none.
bool IsFinalAnswer(const QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) return false;
    const int code = status.toInt();
    const bool redirect = code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
    return !(redirect && reply.hasRawHeader("Location"));
}

}  // namespace

QtWebOpener::QtWebOpener(int timeoutMs) : timeoutMs_(std::clamp(timeoutMs, 1, kMaxTimeoutMs)) {}

QNetworkAccessManager& QtWebOpener::Manager() {
    // Made at the first open, not at start-up: the network stack and the
    // proxy look-up cost memory a user who never presses Start need not pay.
    if (!manager_) {
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        manager_ = std::make_unique<QNetworkAccessManager>();
    }
    return *manager_;
}

OpenResult QtWebOpener::Open(const std::string& url) {
    QNetworkRequest request(QUrl(QString::fromStdString(url)));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // The agent name is the address itself, as the check has always sent it.
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(url));
    // Redirects are followed, within the same time-out, as the system's own
    // opener on Windows follows them: the site has answered only when the
    // address it sends us to answers too.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);

    QNetworkReply* reply = Manager().get(request);
    bool challenged = false;
    bool finalAnswer = false;
    ++opensInProgress_;
    {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Each response's headers come in here, those of a redirect on the
        // way included; a hop that fails or stays silent brings none.
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
            if (!IsFinalAnswer(*reply)) return;
            finalAnswer = true;
            loop.quit();
        });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A 401 goes to the credentials question instead of the headers
        // signal; it is an answer all the same.
        QObject::connect(manager_.get(), &QNetworkAccessManager::authenticationRequired, &loop,
                         [&](QNetworkReply* asking, QAuthenticator*) {
                             if (asking != reply) return;
                             challenged = true;
                             loop.quit();
                         });
        deadline.start(timeoutMs_);
        // Returns at once, or as soon as it is running, when the application
        // is told to quit (QCoreApplication::exit ends every event loop).
        if (!reply->isFinished()) loop.exec();
    }

    const bool answered = challenged || finalAnswer;

    // Deleted now rather than later: a long run may not get back to the main
    // loop for hours. The loop has returned, so no signal of the reply is
    // being delivered.
    reply->disconnect();
    reply->abort();
    delete reply;
    // An aborted reply leaves its connection parked in the cache, still
    // taking in the body; let go of it, the next open is minutes away. Not
    // while an outer open (this one ran inside its wait) still needs its own.
    if (--opensInProgress_ == 0) manager_->clearConnectionCache();

    return answered ? OpenResult::Opened : OpenResult::Failed;
}

}  // namespace kolt
