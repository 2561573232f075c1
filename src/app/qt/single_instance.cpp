#include "app/qt/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kolt {

namespace {

constexpr int kWaitMs = 2000;
constexpr int kLockWaitMs = 5000;
constexpr QByteArrayView kActivate = "activate\n";
constexpr qint64 kLongestMessage = 64;
constexpr int kPlacesToTry = 9;
const QString kSocketName = QStringLiteral("kolt-ruduzo.socket");
const QString kLockName = QStringLiteral("kolt-ruduzo.lock");

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// A real folder (not a link) of this user that nobody else may enter.
bool IsPrivateFolderOfOurs(const QString& path) {
    struct stat st {};
    return lstat(Native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

enum class Place { Ours, NotOurs, Unusable };

// Makes the folder ours and private. A folder of another user (or anything
// but a real folder) is not ours to use. A folder of ours that others could
// enter may hold what they planted: it is closed, then emptied of the
// socket and the lock before anything in it is believed.
Place MakePrivateFolder(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = Native(path);
    if (mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return Place::Unusable;
    struct stat st {};
    if (lstat(name.constData(), &st) != 0) return Place::Unusable;
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return Place::NotOurs;
    if ((st.st_mode & 0777) == 0700) return Place::Ours;
    if (chmod(name.constData(), 0700) != 0) return Place::Unusable;
    if ((st.st_mode & 077) != 0) {
        unlink(Native(path + QLatin1Char('/') + kSocketName).constData());
        unlink(Native(path + QLatin1Char('/') + kLockName).constData());
    }
    return Place::Ours;
}

// The first private place of ours: the folder asked for, or the next one
// after it. Every copy walks the same list, so they still meet.
QString ChooseFolder(const QString& requested) {
    for (int i = 1; i <= kPlacesToTry; ++i) {
        const QString candidate = i == 1 ? requested : requested + QLatin1Char('-') + QString::number(i);
        switch (MakePrivateFolder(candidate)) {
            case Place::Ours: return candidate;
            case Place::NotOurs:
                qWarning("%s belongs to someone else; looking further", qPrintable(candidate));
                continue;
            case Place::Unusable: return {};
        }
    }
    return {};
}

// The socket there is one of ours to speak to: a socket, this user's, and
// closed to others.
bool IsSocketOfOurs(const QString& path, quint64* inode = nullptr) {
    struct stat st {};
    if (lstat(Native(path).constData(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & 077) != 0)
        return false;
    if (inode != nullptr) *inode = quint64(st.st_ino);
    return true;
}

bool Exists(const QString& path) {
    struct stat st {};
    return lstat(Native(path).constData(), &st) == 0;
}

}  // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), requested_(folder.isEmpty() ? DefaultFolder() : folder), folder_(requested_) {}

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
    return folder_ + QLatin1Char('/') + kSocketName;
}

bool SingleInstance::BecomePrimary() {
    if (server_ != nullptr) return true;
    folder_ = ChooseFolder(requested_);
    if (folder_.isEmpty()) {
        folder_ = requested_;
        qWarning("No private folder for the single-instance channel at %s; running on our own",
                 qPrintable(requested_));
        return true;
    }

    // Two copies started together must not both find nobody and both
    // listen: the look and the listen happen under one lock. A copy killed
    // while holding it leaves a lock whose process is gone, which QLockFile
    // takes over.
    QLockFile lock(folder_ + QLatin1Char('/') + kLockName);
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
    WatchFolder();
    return true;
}

bool SingleInstance::NotifyPrimary(bool& nobodyListens) const {
    // A socket that is not this user's own, or that others could reach, was
    // not made by a copy of ours: never speak to it, take its place.
    if (Exists(ServerName()) && !IsSocketOfOurs(ServerName())) {
        qWarning("%s is not ours; not trusted", qPrintable(ServerName()));
        nobodyListens = true;
        return false;
    }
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
    // name is stale (or was never ours).
    QLocalServer::removeServer(ServerName());
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(ServerName()) || !IsSocketOfOurs(ServerName(), &socketInode_)) {
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::AcceptPeers);
    server_ = server;
    return true;
}

void SingleInstance::AcceptPeers() {
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
        // A crowd of connections that say nothing must not use up the
        // process's descriptors: the oldest goes. A real later copy says
        // its word at once, so it is never the oldest for long.
        if (int(peers_.size()) >= kMaxPeers) DropPeer(peers_.front());
        peers_.push_back(peer);
        QTimer::singleShot(kSilentPeerMs, peer, [this, peer] { DropPeer(peer); });
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] { ReadWord(peer); });
        connect(peer, &QLocalSocket::disconnected, this, [this, peer] { DropPeer(peer); });
        ReadWord(peer);
    }
}

void SingleInstance::ReadWord(QLocalSocket* peer) {
    if (!peer->canReadLine()) {
        if (peer->bytesAvailable() > kLongestMessage) DropPeer(peer);
        return;
    }
    const QByteArray line = peer->readLine(kLongestMessage + 1);
    DropPeer(peer);
    if (line == kActivate) emit activationRequested();
}

void SingleInstance::DropPeer(QLocalSocket* peer) {
    const auto it = std::find(peers_.begin(), peers_.end(), peer);
    if (it == peers_.end()) return;  // dropped already
    peers_.erase(it);
    peer->disconnect(this);
    peer->abort();
    peer->deleteLater();
    // A descriptor is free again: a server that had to close for want of
    // one (and found no descriptor to listen again) can now.
    if (server_ == nullptr || !server_->isListening()) KeepListening();
}

void SingleInstance::WatchFolder() {
    // The folder's changes arrive as events (inotify on Linux): the socket
    // file removed, or replaced by another copy's. Nothing is polled.
    if (folderWatch_ == nullptr) {
        folderWatch_ = new QFileSystemWatcher(this);
        connect(folderWatch_, &QFileSystemWatcher::directoryChanged, this, &SingleInstance::KeepListening);
    }
    // A removed folder drops out of the watch; it is made again and watched
    // afresh by KeepListening.
    if (!folderWatch_->directories().contains(folder_)) folderWatch_->addPath(folder_);
}

void SingleInstance::KeepListening() {
    // The server closes for good when accepting fails (out of descriptors),
    // and the socket file can be removed under it: either way later copies
    // would no longer find us. Listen afresh, under the lock, unless another
    // copy has taken the name meanwhile.
    quint64 inode = 0;
    if (server_ != nullptr && server_->isListening() && IsSocketOfOurs(ServerName(), &inode) &&
        inode == socketInode_)
        return;
    if (MakePrivateFolder(folder_) != Place::Ours) return;
    WatchFolder();
    QLockFile lock(folder_ + QLatin1Char('/') + kLockName);
    lock.setStaleLockTime(0);
    // Another copy holds the lock while it looks and listens; its unlock
    // changes the folder, which brings us back here.
    if (!lock.tryLock(0)) return;
    if (server_ != nullptr) {
        server_->disconnect(this);
        server_->close();
        delete server_;
        server_ = nullptr;
    }
    if (IsSocketOfOurs(ServerName())) {
        QLocalSocket probe;
        probe.connectToServer(ServerName());
        if (probe.waitForConnected(kWaitMs)) {
            probe.abort();
            return;  // another copy listens there now; it serves later copies
        }
    }
    if (!Listen()) qWarning("Cannot listen again at %s", qPrintable(ServerName()));
}

}  // namespace kolt
