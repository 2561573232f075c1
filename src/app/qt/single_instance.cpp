#include "app/qt/single_instance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kolt {

namespace {

constexpr int kWaitMs = 2000;
constexpr int kLockWaitMs = 5000;
constexpr QByteArrayView kActivate = "activate\n";
constexpr qint64 kLongestMessage = 64;

// A real folder (not a link) of this user that nobody else may enter.
bool IsPrivateFolderOfOurs(const QString& path) {
    struct stat st {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

bool MakePrivateFolder(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    if (mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
    return (st.st_mode & 0777) == 0700 || chmod(name.constData(), 0700) == 0;
}

}  // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), folder_(folder.isEmpty() ? DefaultFolder() : folder) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DefaultFolder() {
    // Not Qt's runtime location: without a usable $XDG_RUNTIME_DIR it
    // falls back to a name in /tmp, which another user could take first.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolderOfOurs(runtime)) return runtime + QStringLiteral("/kolt-ruduzo");
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/kolt-ruduzo");
}

QString SingleInstance::ServerName() const {
    return folder_ + QStringLiteral("/kolt-ruduzo.socket");
}

bool SingleInstance::BecomePrimary() {
    if (server_ != nullptr) return true;
    if (!MakePrivateFolder(folder_)) {
        qWarning("No private folder for the single-instance channel at %s; running on our own",
                 qPrintable(folder_));
        return true;
    }

    // Two copies started together must not both find nobody and both
    // listen: the look and the listen happen under one lock. A copy killed
    // while holding it leaves a lock whose process is gone, which QLockFile
    // takes over.
    QLockFile lock(folder_ + QStringLiteral("/kolt-ruduzo.lock"));
    lock.setStaleLockTime(0);
    const bool locked = lock.tryLock(kLockWaitMs);

    bool nobodyListens = false;
    if (NotifyPrimary(nobodyListens)) return false;
    if (!locked || !nobodyListens) {
        qWarning("The single-instance channel at %s cannot be checked; running on our own",
                 qPrintable(ServerName()));
        return true;
    }
    if (!Listen()) qWarning("Cannot listen at %s; running on our own", qPrintable(ServerName()));
    return true;
}

bool SingleInstance::NotifyPrimary(bool& nobodyListens) const {
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    if (!socket.waitForConnected(kWaitMs)) {
        // Refused: a socket file left by a killed copy.
        nobodyListens = socket.error() == QLocalSocket::ServerNotFoundError ||
                        socket.error() == QLocalSocket::ConnectionRefusedError;
        return false;
    }
    socket.write(kActivate.data(), kActivate.size());
    socket.waitForBytesWritten(kWaitMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kWaitMs);
    return true;
}

bool SingleInstance::Listen() {
    // Nobody answered on it, and we hold the lock: whatever is left at the
    // name is stale.
    QLocalServer::removeServer(ServerName());
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(ServerName())) {
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket* peer = server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (!peer->canReadLine()) {
                    if (peer->bytesAvailable() > kLongestMessage) peer->abort();
                    return;
                }
                const QByteArray line = peer->readLine(kLongestMessage + 1);
                peer->disconnectFromServer();
                if (line == kActivate) emit activationRequested();
            });
        }
    });
    server_ = server;
    return true;
}

}  // namespace kolt
