// One copy of the program per user: a later copy hands over to the running
// one and ends.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <deque>

class QFileSystemWatcher;
class QSocketNotifier;

namespace kolt {

// What a launcher hands the program it starts so that its window may take
// the focus from the user's click: Wayland's activation token
// ($XDG_ACTIVATION_TOKEN) and the X11 startup id ($DESKTOP_STARTUP_ID). A
// later copy passes them on to the running one, whose window is the one
// the user asked for.
struct LaunchTokens {
    QByteArray xdgActivation;
    QByteArray startupId;

    // Read before the application object exists: Qt's X11 platform takes
    // the startup id out of the environment as it starts.
    static LaunchTokens FromEnvironment();
    bool operator==(const LaunchTokens&) const = default;
};

// The channel between copies is a Unix-domain socket, spoken through the
// system calls and the event loop's socket notifiers rather than Qt
// Network, which the program would otherwise load at start for this alone.
// Only this user can reach it: it lives in a folder of the user's own
// with no access for anyone else, and its name is never built from $USER,
// which may be unset. A folder path too long for a socket address (108
// bytes) is reached through a descriptor of the folder (/proc/self/fd),
// never through a shorter place elsewhere or an abstract name, which every
// user of the network namespace could take first. Where the channel cannot
// be had, the copy says plainly that two copies may run.
//
// Nothing found in the folder is trusted unless it is this user's and
// closed to others: a folder of another user is passed over for the next
// private place, an open folder of ours is closed and emptied first, and a
// socket of another user is never spoken to. The running copy holds at most
// kMaxPeers connections, closes any that has not said its word within
// kSilentPeerMs, and listens again should its socket be lost. It learns of
// that loss from the folder itself (a removed socket file, a server that
// closed on a failed accept and so removed its file): no timer wakes the
// program while it waits.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxPeers = 16;
    static constexpr int kSilentPeerMs = 1000;

    // `folder` holds the socket and its lock file; empty means the default
    // (see DefaultFolder). It is created when missing and kept at mode 0700.
    explicit SingleInstance(const QString& folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True: this is the first copy and now listens for later ones. False:
    // another copy runs and has been asked to come to the front; this copy
    // should end at once without showing a window. Where no private channel
    // can be had at all, the copy runs on its own (true) rather than not at
    // all.
    // `launch` goes to the running copy with the request.
    bool BecomePrimary(const LaunchTokens& launch = {});

    // $XDG_RUNTIME_DIR/kolt-ruduzo when that folder is the user's own
    // and closed to others, else kolt-ruduzo in the user's cache folder.
    static QString DefaultFolder();

    // The folder in use: the one asked for, or (Unix) the next private
    // place after it ("<folder>-2", "-3", ...) when another user owns it.
    const QString& folder() const { return folder_; }
    // The socket's path.
    QString ServerName() const;
    // Connections from later copies held right now.
    int peersHeld() const { return int(peers_.size()); }

signals:
    // A later copy asked for the window: restore, show, raise, activate.
    // Delivered from the event loop, so connecting before it runs loses
    // nothing. `launch` holds what the later copy's launcher gave it (a
    // token that is not plain printable text is left out).
    void activationRequested(const kolt::LaunchTokens& launch);

private:
    struct Peer;

    bool NotifyPrimary(bool& nobodyListens, const LaunchTokens& launch) const;
    bool Listen();
    void StopListening();
    bool IsListening() const { return listenFd_ >= 0; }
    void AcceptPeers();
    void ReadWord(Peer* peer);
    void DropPeer(Peer* peer);
    void KeepListening();
    void WatchFolder();

    QString requested_;
    QString folder_;
    int listenFd_ = -1;
    bool listenedOnce_ = false;
    QSocketNotifier* acceptNotifier_ = nullptr;
    QFileSystemWatcher* folderWatch_ = nullptr;
    std::deque<Peer*> peers_;  // oldest first
    quint64 socketInode_ = 0;           // of the socket file we listen on
};

}  // namespace kolt
