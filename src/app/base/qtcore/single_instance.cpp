#include "app/base/qtcore/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kolt {

namespace {

constexpr int kWaitMs = 2000;
constexpr int kLockWaitMs = 5000;
// "activate", then " wayland=TOKEN" and " x11=ID" where the later copy has
// them, and a line feed.
constexpr QByteArrayView kActivate = "activate";
constexpr QByteArrayView kWaylandKey = "wayland=";
constexpr QByteArrayView kX11Key = "x11=";
// Launchers' tokens run to a hundred characters or so.
constexpr qint64 kLongestToken = 480;
constexpr qint64 kLongestMessage = 8 + 2 * (9 + kLongestToken) + 1;
constexpr int kPlacesToTry = 9;
const QString kSocketName = QStringLiteral("kolt-ruduzo.socket");
const QString kLockName = QStringLiteral("kolt-ruduzo.lock");
// Said whenever this copy cannot make sure it is the only one.
constexpr const char* kTwoMayRun = "another copy may be running beside this one, so two may ping at once";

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

// The socket's address. An address holds a path of at most 107 bytes; a
// longer one (a deep home or runtime folder) is reached through the folder
// itself, as /proc/self/fd/N/kolt-ruduzo.socket of a descriptor of the
// folder held while the address is in use. The socket stays where it
// always is, in the private folder, whose owner and mode are checked on
// that very descriptor.
class SocketAddress {
public:
    explicit SocketAddress(const QString& folder) {
        address_.sun_family = AF_UNIX;
        if (Fill(Native(folder + QLatin1Char('/') + kSocketName))) return;
        folderFd_ = open(Native(folder).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (folderFd_ < 0 || fstat(folderFd_, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & 077) != 0)
            return;
        const QByteArray viaFolder = "/proc/self/fd/" + QByteArray::number(folderFd_);
        // Without /proc there is no short way to the folder.
        if (stat(viaFolder.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            Fill(viaFolder + '/' + Native(kSocketName));
    }
    ~SocketAddress() {
        if (folderFd_ >= 0) close(folderFd_);
    }
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;

    // False when the socket cannot be reached at all.
    bool ok() const { return ok_; }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address_); }
    socklen_t size() const { return sizeof address_; }
    const char* path() const { return address_.sun_path; }

private:
    bool Fill(const QByteArray& name) {
        if (name.size() >= qsizetype(sizeof address_.sun_path)) return false;
        std::memcpy(address_.sun_path, name.constData(), std::size_t(name.size()));
        ok_ = true;
        return true;
    }

    sockaddr_un address_{};
    int folderFd_ = -1;
    bool ok_ = false;
};

// Waits up to `ms` for `events` on the descriptor.
bool WaitFor(int fd, short events, int ms) {
    pollfd entry{fd, events, 0};
    int n;
    do {
        n = poll(&entry, 1, ms);
    } while (n < 0 && errno == EINTR);
    return n > 0 && (entry.revents & events) != 0;
}

enum class Reach { Connected, NobodyThere, NoAnswer };

// Connects to the socket in `folder` within `ms`: NobodyThere when the file
// is missing or nobody listens on it (a killed copy's), NoAnswer when the
// listener does not take the connection in time. The descriptor is
// non-blocking; the caller closes it.
Reach ConnectTo(const QString& folder, int ms, int& fd) {
    fd = -1;
    const SocketAddress address(folder);
    if (!address.ok()) return Reach::NoAnswer;
    fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return Reach::NoAnswer;
    if (connect(fd, address.get(), address.size()) == 0) return Reach::Connected;
    if (errno == ENOENT || errno == ECONNREFUSED) return Reach::NobodyThere;
    // A full backlog: the listener is there but busy.
    if ((errno == EAGAIN || errno == EINPROGRESS) && WaitFor(fd, POLLOUT, ms)) {
        int error = 0;
        socklen_t length = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) return Reach::Connected;
        if (error == ECONNREFUSED) return Reach::NobodyThere;
    }
    return Reach::NoAnswer;
}

// A token goes over the channel and into the environment and the window
// system as it is: only printable ASCII without blanks passes.
bool IsPlainToken(QByteArrayView token) {
    if (token.isEmpty() || token.size() > kLongestToken) return false;
    return std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

QByteArray ActivationWord(const LaunchTokens& launch) {
    QByteArray word(kActivate.data(), kActivate.size());
    if (IsPlainToken(launch.xdgActivation)) word += ' ' + kWaylandKey.toByteArray() + launch.xdgActivation;
    if (IsPlainToken(launch.startupId)) word += ' ' + kX11Key.toByteArray() + launch.startupId;
    return word + '\n';
}

// The tokens of an activation word (without its line feed); false when it
// is no activation word at all.
bool ReadActivationWord(QByteArrayView word, LaunchTokens& launch) {
    const QList<QByteArray> parts = word.toByteArray().split(' ');
    if (parts.front() != kActivate) return false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray& part = parts[i];
        QByteArray* slot = part.startsWith(kWaylandKey) ? &launch.xdgActivation
                           : part.startsWith(kX11Key)   ? &launch.startupId
                                                        : nullptr;
        if (slot == nullptr) continue;  // a later kind of token
        const QByteArray value = part.mid(part.indexOf('=') + 1);
        if (IsPlainToken(value)) *slot = value;
    }
    return true;
}

}  // namespace

LaunchTokens LaunchTokens::FromEnvironment() {
    return {qgetenv("XDG_ACTIVATION_TOKEN"), qgetenv("DESKTOP_STARTUP_ID")};
}

// A later copy's connection: read until its word is complete, then closed.
struct SingleInstance::Peer {
    int fd = -1;
    QSocketNotifier* readable = nullptr;
    QTimer* silence = nullptr;
    QByteArray received;
};

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), requested_(folder.isEmpty() ? DefaultFolder() : folder), folder_(requested_) {}

SingleInstance::~SingleInstance() {
    while (!peers_.empty()) DropPeer(peers_.front());
    StopListening();
}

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

bool SingleInstance::BecomePrimary(const LaunchTokens& launch) {
    if (listenedOnce_) return true;
    folder_ = ChooseFolder(requested_);
    if (folder_.isEmpty()) {
        folder_ = requested_;
        qWarning("No private folder for the single-instance channel at %s: %s", qPrintable(requested_),
                 kTwoMayRun);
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
    if (NotifyPrimary(nobodyListens, launch)) return false;
    if (!locked || !nobodyListens) {
        qWarning("The single-instance channel at %s cannot be checked: %s", qPrintable(ServerName()), kTwoMayRun);
        return true;
    }
    if (!Listen()) qWarning("Cannot listen at %s: %s", qPrintable(ServerName()), kTwoMayRun);
    WatchFolder();
    return true;
}

bool SingleInstance::NotifyPrimary(bool& nobodyListens, const LaunchTokens& launch) const {
    // A socket that is not this user's own, or that others could reach, was
    // not made by a copy of ours: never speak to it, take its place.
    if (Exists(ServerName()) && !IsSocketOfOurs(ServerName())) {
        qWarning("%s is not ours; not trusted", qPrintable(ServerName()));
        nobodyListens = true;
        return false;
    }
    int fd = -1;
    const Reach reach = ConnectTo(folder_, kWaitMs, fd);
    bool told = false;
    if (reach == Reach::Connected && WaitFor(fd, POLLOUT, kWaitMs)) {
        // The word stays readable for the running copy after we close.
        const QByteArray word = ActivationWord(launch);
        told = send(fd, word.constData(), std::size_t(word.size()), MSG_NOSIGNAL) == word.size();
    }
    if (fd >= 0) close(fd);
    // Refused or missing: a socket file left by a killed copy, or none.
    nobodyListens = reach == Reach::NobodyThere;
    return told;
}

bool SingleInstance::Listen() {
    // Nobody answered on it, and we hold the lock: whatever is left at the
    // name is stale (or was never ours).
    StopListening();
    unlink(Native(ServerName()).constData());
    const SocketAddress address(folder_);
    if (!address.ok()) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // The folder is closed to others already; the socket is closed too.
    if (bind(fd, address.get(), address.size()) != 0 || chmod(address.path(), 0700) != 0 ||
        listen(fd, SOMAXCONN) != 0 ||
        !IsSocketOfOurs(ServerName(), &socketInode_)) {
        close(fd);
        return false;
    }
    listenFd_ = fd;
    listenedOnce_ = true;
    acceptNotifier_ = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(acceptNotifier_, &QSocketNotifier::activated, this, &SingleInstance::AcceptPeers);
    return true;
}

void SingleInstance::StopListening() {
    if (!IsListening()) return;
    delete acceptNotifier_;
    acceptNotifier_ = nullptr;
    close(listenFd_);
    listenFd_ = -1;
    // Our own socket file goes with us; one another copy has put there
    // since stays.
    quint64 inode = 0;
    if (IsSocketOfOurs(ServerName(), &inode) && inode == socketInode_) unlink(Native(ServerName()).constData());
}

void SingleInstance::AcceptPeers() {
    while (IsListening()) {
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED) return;
            // Out of descriptors: let the oldest peer go to make room; with
            // none to let go, stop listening (the socket file goes with it)
            // and listen afresh when the folder next changes.
            if (!peers_.empty()) {
                DropPeer(peers_.front());
                continue;
            }
            qWarning("Cannot accept at %s: %s", qPrintable(ServerName()), std::strerror(errno));
            StopListening();
            return;
        }
        // A crowd of connections that say nothing must not use up the
        // process's descriptors: the oldest goes. A real later copy says
        // its word at once, so it is never the oldest for long.
        if (int(peers_.size()) >= kMaxPeers) DropPeer(peers_.front());
        auto* peer = new Peer;
        peer->fd = fd;
        peer->readable = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
        peer->silence = new QTimer(this);
        peer->silence->setSingleShot(true);
        peers_.push_back(peer);
        connect(peer->silence, &QTimer::timeout, this, [this, peer] { DropPeer(peer); });
        connect(peer->readable, &QSocketNotifier::activated, this, [this, peer] { ReadWord(peer); });
        peer->silence->start(kSilentPeerMs);
        ReadWord(peer);
    }
}

void SingleInstance::ReadWord(Peer* peer) {
    char buffer[kLongestMessage + 1];
    const qsizetype room = kLongestMessage + 1 - peer->received.size();
    const ssize_t n = read(peer->fd, buffer, std::size_t(room));
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n <= 0) {  // hung up or broken before a whole word
        DropPeer(peer);
        return;
    }
    peer->received.append(buffer, n);
    const qsizetype end = peer->received.indexOf('\n');
    if (end < 0) {
        if (peer->received.size() > kLongestMessage) DropPeer(peer);
        return;
    }
    LaunchTokens launch;
    const bool activate = ReadActivationWord(QByteArrayView(peer->received).first(end), launch);
    DropPeer(peer);
    if (activate) emit activationRequested(launch);
}

void SingleInstance::DropPeer(Peer* peer) {
    const auto it = std::find(peers_.begin(), peers_.end(), peer);
    if (it == peers_.end()) return;  // dropped already
    peers_.erase(it);
    // Deleted later: this may run inside the notifier's or the timer's own
    // signal.
    peer->readable->setEnabled(false);
    peer->readable->deleteLater();
    peer->silence->stop();
    peer->silence->deleteLater();
    close(peer->fd);
    delete peer;
    // A descriptor is free again: a channel that had to close for want of
    // one can listen again now.
    if (!IsListening() && listenedOnce_) KeepListening();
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
    // Listening stops when accepting fails for want of descriptors, and the
    // socket file can be removed under us: either way later copies would no
    // longer find us. Listen afresh, under the lock, unless another copy has
    // taken the name meanwhile.
    quint64 inode = 0;
    if (IsListening() && IsSocketOfOurs(ServerName(), &inode) && inode == socketInode_) return;
    if (MakePrivateFolder(folder_) != Place::Ours) return;
    WatchFolder();
    QLockFile lock(folder_ + QLatin1Char('/') + kLockName);
    lock.setStaleLockTime(0);
    // Another copy holds the lock while it looks and listens; its unlock
    // changes the folder, which brings us back here.
    if (!lock.tryLock(0)) return;
    if (IsListening()) {
        delete acceptNotifier_;
        acceptNotifier_ = nullptr;
        close(listenFd_);  // its file is gone or another's: leave the name alone
        listenFd_ = -1;
    }
    if (IsSocketOfOurs(ServerName())) {
        int fd = -1;
        const Reach reach = ConnectTo(folder_, kWaitMs, fd);
        if (fd >= 0) close(fd);
        if (reach == Reach::Connected) return;  // another copy listens there now; it serves later copies
    }
    if (!Listen()) qWarning("Cannot listen again at %s", qPrintable(ServerName()));
}

}  // namespace kolt
