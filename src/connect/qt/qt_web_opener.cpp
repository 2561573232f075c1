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
    // A redirect is an answer too; following it could only lead elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    QNetworkReply* reply = Manager().get(request);
    bool challenged = false;
    ++opensInProgress_;
    {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, &QEventLoop::quit);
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
        if (!reply->isFinished() && !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            loop.exec();
    }

    // A status code is there only once a status line came back.
    const bool answered =
        challenged || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();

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
