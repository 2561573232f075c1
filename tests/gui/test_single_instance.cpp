// One copy per user: hand-over, stale sockets, races between copies, and
// a channel folder nobody else can enter.
#include <QApplication>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <cstdio>

#include "app/base/qtcore/single_instance.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using kolt::SingleInstance;

namespace {

// main compares argv[1] with this flag and needs exactly three arguments;
// copiesStartedTogetherElectOnePrimary starts this same executable with the flag and the folder,
// so argv[2] in RunChild is always the channel folder.
constexpr const char* kChildFlag = "--child";

// A copy of the program reduced to its start. Says "ready", starts on a
// line from stdin (so all copies start as one), prints "primary" or
// "secondary"; a primary then prints "activated" for each later copy and
// ends when its stdin closes.
int RunChild(int argc, char** argv) {
    // Created before the SingleInstance so that the instance has an application and event loop to
    // run in once exec() starts; a core application is enough because the child shows no window.
    QCoreApplication app(argc, argv);
    SingleInstance instance(QString::fromLocal8Bit(argv[2]));
    std::printf("ready\n");
    // stdout is a pipe to the parent test, so each line is flushed at once; the parent blocks on
    // readLine until it sees "ready" and only then sends the go line.
    std::fflush(stdout);
    char go[8];
    // Blocks until the parent writes "go\n" (three bytes, within the eight read). End of file or
    // an error means the parent is gone, and the child exits with 1 without ever trying to become
    // primary.
    if (read(0, go, sizeof go) <= 0) return 1;
    // Every copy is held at the read above until all are ready, so these calls happen at nearly
    // the same moment; that is the race the parent checks.
    const bool primary = instance.BecomePrimary();
    std::printf("%s\n", primary ? "primary" : "secondary");
    std::fflush(stdout);
    // A secondary ends at once with exit code 0, which the parent later checks along with the
    // primary's.
    if (!primary) return 0;
    // Each hand-over prints one line; the parent keeps reading until it has counted one
    // "activated" per other copy.
    QObject::connect(&instance, &SingleInstance::activationRequested, [] {
        std::printf("activated\n");
        std::fflush(stdout);
    });
    // Watches stdin so that the primary notices when the parent closes its write channel; without
    // it exec() would never return and the parent's waitForFinished would time out.
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[64];
        // A read of 0 (end of file after closeWriteChannel) or -1 quits the loop; any bytes that
        // do arrive are drained and ignored.
        if (read(0, buf, sizeof buf) <= 0) app.quit();
    });
    return app.exec();
}

#ifdef Q_OS_UNIX
// Gives the permission bits, including setuid, setgid and sticky, of the path itself without
// following a symlink, or -1 if it cannot be examined. A folder at 0700 gives 0700; tests compare
// with 0700 directly or mask with 077 to see that group and others have no bits.
int ModeOf(const QString& path) {
    struct stat st {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// What a killed copy leaves: a socket file nobody listens on.
bool LeaveStaleSocket(const QString& path) {
    // bind creates the socket file; closing the descriptor right after listen leaves that file on
    // disk with no listener behind it.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd, 1) == 0;
    close(fd);
    // True only when bind and listen both worked and the file is still there after the close, i.e.
    // a socket path that refuses connections.
    return bound && QFileInfo::exists(path);
}

// What another user could leave: a socket that listens, mode 0700. Keeps
// it open; Connections() tells whether anybody spoke to it.
class PlantedSocket {
public:
    explicit PlantedSocket(const QString& path) {
        // Non-blocking, so the accept loop in Connections() returns -1 once the queue is empty
        // instead of waiting forever.
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
        // The backlog of 8 holds any connection attempts until Connections() drains them; ok_ is
        // false if bind, listen or chmod fails.
        ok_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd_, 8) == 0 &&
              chmod(QFile::encodeName(path).constData(), 0700) == 0;
    }
    ~PlantedSocket() { close(fd_); }
    bool ok() const { return ok_; }
    // Accepts and closes every queued connection until accept fails, and returns how many there
    // were. Each call counts only attempts since the previous call, so the test can check before
    // and after a later copy runs.
    int Connections() {
        int n = 0;
        for (int peer; (peer = accept(fd_, nullptr, nullptr)) >= 0; ++n) close(peer);
        return n;
    }

private:
    int fd_ = -1;
    bool ok_ = false;
};

// A crowd of connections that never say a word, from a child process so
// that it is the running copy, not this one, whose descriptors are counted.
class IdleCrowd {
public:
    IdleCrowd(const QString& path, int count) {
        int ready[2];
        if (pipe(ready) != 0) return;
        // The child inherits the lowered soft limit set by a DescriptorLimit in the test, so it
        // raises its own soft limit to the hard maximum; with 1024 inherited, 1100 connections
        // would otherwise not fit.
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            rlimit limit{};
            getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = limit.rlim_max;
            setrlimit(RLIMIT_NOFILE, &limit);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
            int connected = 0;
            // Stops at the first socket or connect that fails; the descriptors are deliberately
            // kept open so that every connection stays idle on the primary's side.
            for (int i = 0; i < count; ++i) {
                const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
                if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) break;
                ++connected;
            }
            // Reports the count through the pipe, then pause() keeps the process and all its
            // connections alive until the destructor kills it.
            if (write(ready[1], &connected, sizeof connected) != sizeof connected) _exit(1);
            pause();
            // _exit skips the exit handlers and destructors copied from the test process by fork.
            _exit(0);
        }
        close(ready[1]);
        fd_ = ready[0];
        // Non-blocking, so Connected() can be polled inside a QTRY loop without stalling it.
        fcntl(fd_, F_SETFL, O_NONBLOCK);
    }
    // SIGKILL drops all of the child's connections at once; waitpid reaps it so no zombie is left.
    ~IdleCrowd() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    // How many connected, once all have tried; -1 before.
    int Connected() {
        int n = -1;
        // The value arrives only once. Later reads fail with EAGAIN, since the child keeps its
        // write end open, and leave the cached connected_ in place, so the second call in the test
        // still returns 1100.
        if (fd_ >= 0 && read(fd_, &n, sizeof n) == sizeof n) connected_ = n;
        return connected_;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    int connected_ = -1;
};

// The usual limit of descriptors for the running copy, for as long as it
// lives.
class DescriptorLimit {
public:
    // Only the soft limit changes: with soft 1024 and a hard limit of 4096 it becomes 1024, and
    // with a hard limit of 512 it becomes 512. The destructor restores both saved values.
    explicit DescriptorLimit(rlim_t soft) {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lower = saved_;
        lower.rlim_cur = std::min<rlim_t>(soft, saved_.rlim_max);
        setrlimit(RLIMIT_NOFILE, &lower);
    }
    ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};
#endif

}  // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function. dir_ lives as long as the test object, so folders left by an
    // earlier test, including the "-2" one a primary can move to, are removed here.
    void init() {
        QVERIFY(dir_.isValid());
        folder_ = dir_.path() + QStringLiteral("/channel");
        QDir(folder_).removeRecursively();
        QDir(folder_ + QStringLiteral("-2")).removeRecursively();
    }

    // Each later copy's BecomePrimary returns false and adds exactly one activation on the first
    // copy.
    void secondCopyHandsOverToTheFirst() {
        SingleInstance first(folder_);
        QVERIFY(first.BecomePrimary());
        QSignalSpy activations(&first, &SingleInstance::activationRequested);
        SingleInstance second(folder_);
        QVERIFY(!second.BecomePrimary());
        QTRY_COMPARE(activations.count(), 1);
        SingleInstance third(folder_);
        QVERIFY(!third.BecomePrimary());
        QTRY_COMPARE(activations.count(), 2);
    }

    // What the later copy's launcher gave it reaches the running copy, for
    // its window to take the focus with; anything but plain printable text
    // stays behind.
    void launchTokensGoToTheFirstCopy() {
        SingleInstance first(folder_);
        QVERIFY(first.BecomePrimary());
        QList<kolt::LaunchTokens> received;
        connect(&first, &SingleInstance::activationRequested, this,
                [&received](const kolt::LaunchTokens& launch) { received.append(launch); });
        // 480 bytes is accepted and 481 is not: the last case arrives with its 480-byte token and
        // loses the 481-byte one. Tokens with a space, newline or tab are dropped one by one,
        // while "=", "/", "-" and "_" pass.
        const QByteArray longest(480, 'x');
        const struct {
            kolt::LaunchTokens sent, arrived;
        } cases[] = {
            {{}, {}},
            {{"8f3b0c2e91aa4d10", {}}, {"8f3b0c2e91aa4d10", {}}},
            {{{}, "launcher-1234-host-0_TIME5678"}, {{}, "launcher-1234-host-0_TIME5678"}},
            {{"gnome-shell/app/2-0-host_TIME9", "gnome-shell/app/2-0-host_TIME9"},
             {"gnome-shell/app/2-0-host_TIME9", "gnome-shell/app/2-0-host_TIME9"}},
            {{"two words", "x11=inside"}, {{}, "x11=inside"}},
            {{"line\nfeed", "tab\there"}, {}},
            {{longest, longest + 'x'}, {longest, {}}},
        };
        // A fresh later copy per case; each must produce exactly one activation, which is checked
        // and cleared before the next case.
        for (const auto& c : cases) {
            SingleInstance later(folder_);
            QVERIFY(!later.BecomePrimary(c.sent));
            QTRY_COMPARE(received.size(), 1);
            QCOMPARE(received.front().xdgActivation, c.arrived.xdgActivation);
            QCOMPARE(received.front().startupId, c.arrived.startupId);
            received.clear();
        }
    }

    void anythingElseOnTheChannelIsIgnored() {
        SingleInstance first(folder_);
        QVERIFY(first.BecomePrimary());
        QSignalSpy activations(&first, &SingleInstance::activationRequested);
        // A short line and 4096 bytes with no newline; for both, the primary drops the connection,
        // so the peer ends unconnected, and emits nothing.
        for (const QByteArray& message : {QByteArray("hello\n"), QByteArray(4096, 'a')}) {
            QLocalSocket peer;
            peer.connectToServer(first.ServerName());
            QVERIFY(peer.waitForConnected(2000));
            peer.write(message);
            QVERIFY(peer.waitForBytesWritten(2000));
            QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
        }
        QCOMPARE(activations.count(), 0);
    }

    // The running copy waits on events alone: no timer of its own runs
    // while no later copy is talking to it.
    void aPrimaryWithNobodyTalkingRunsNoTimer() {
        SingleInstance first(folder_);
        QVERIFY(first.BecomePrimary());
        // findChildren sees only timers parented to the instance; none of them may be running
        // right after it becomes primary.
        for (const QTimer* timer : first.findChildren<QTimer*>()) QVERIFY(!timer->isActive());
    }

    void theNextCopyAfterTheFirstEndsIsPrimary() {
        {
            // The inner scope destroys the first copy before the next one is built, so the channel
            // must be released on destruction for the next copy to win.
            SingleInstance first(folder_);
            QVERIFY(first.BecomePrimary());
        }
        SingleInstance next(folder_);
        QVERIFY(next.BecomePrimary());
    }

#ifdef Q_OS_UNIX
    void aStaleSocketDoesNotStopANewPrimary() {
        // Created first because LeaveStaleSocket binds inside the folder and makes no folders
        // itself.
        QVERIFY(QDir().mkpath(folder_));
        SingleInstance fresh(folder_);
        // ServerName is already known before BecomePrimary, so the stale file is placed exactly
        // where the new primary will listen.
        QVERIFY(LeaveStaleSocket(fresh.ServerName()));
        QVERIFY(fresh.BecomePrimary());
        // And it really listens there now.
        QSignalSpy activations(&fresh, &SingleInstance::activationRequested);
        SingleInstance later(folder_);
        QVERIFY(!later.BecomePrimary());
        QTRY_COMPARE(activations.count(), 1);
    }

    // A folder deeper than a socket address holds (108 bytes, a deep home
    // or runtime folder): the copies still meet there, and the later one
    // stands aside instead of running beside the first.
    void aFolderTooDeepForAnAddressStillHandsOver() {
        const QString deep = dir_.path() + QLatin1Char('/') + QString(120, QLatin1Char('d')) + QStringLiteral("/channel");
        SingleInstance first(deep);
        QVERIFY(QFile::encodeName(first.ServerName()).size() > qsizetype(sizeof(sockaddr_un{}.sun_path)));
        QVERIFY(first.BecomePrimary());
        QCOMPARE(first.folder(), deep);
        QVERIFY(QFileInfo(first.ServerName()).exists());
        // Masking with 077 checks that group and others have no permission bits on the socket
        // file.
        QCOMPARE(ModeOf(first.ServerName()) & 077, 0);
        QSignalSpy activations(&first, &SingleInstance::activationRequested);
        SingleInstance second(deep);
        QVERIFY(!second.BecomePrimary());
        QTRY_COMPARE(activations.count(), 1);
    }

    // More idle connections than the usual 1024 descriptors: the running
    // copy keeps listening, and a later copy still hands over.
    void aCrowdOfIdleConnectionsDoesNotStopAHandOver() {
        // Lowered before the primary is built, so it runs under 1024 descriptors while the crowd
        // opens 1100 connections against it.
        DescriptorLimit usual(1024);
        SingleInstance first(folder_);
        QVERIFY(first.BecomePrimary());
        QSignalSpy activations(&first, &SingleInstance::activationRequested);
        IdleCrowd crowd(first.ServerName(), 1100);
        // Connecting 1100 sockets may take a while, so up to 30 s is allowed; -1 means the child
        // has not reported yet.
        QTRY_VERIFY_WITH_TIMEOUT(crowd.Connected() >= 0, 30000);
        QCOMPARE(crowd.Connected(), 1100);
        // However many connect, the primary holds at most kMaxPeers of them at a time.
        QVERIFY(first.peersHeld() <= SingleInstance::kMaxPeers);
        QVERIFY(QFileInfo::exists(first.ServerName()));
        SingleInstance second(folder_);
        QVERIFY(!second.BecomePrimary());
        QTRY_COMPARE(activations.count(), 1);
        // The silent ones still held are let go after a second.
        QTRY_COMPARE(first.peersHeld(), 0);
    }

    void itListensAgainWhenItsSocketIsLost() {
        SingleInstance first(folder_);
        QVERIFY(first.BecomePrimary());
        QSignalSpy activations(&first, &SingleInstance::activationRequested);
        // Removing the file leaves the listener unreachable; the primary must recreate it within
        // the 6 s allowed below.
        QVERIFY(QFile::remove(first.ServerName()));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(first.ServerName()), 6000);
        SingleInstance second(folder_);
        QVERIFY(!second.BecomePrimary());
        QTRY_COMPARE(activations.count(), 1);
    }

    // A socket someone else could have put there is never spoken to: this
    // copy takes the channel, and later copies find it there.
    void aPlantedSocketIsNotTrusted_data() {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("socketOfAnotherUser");
        QTest::newRow("in a folder of mode 777") << 0777 << false;
        QTest::newRow("of another user in our folder") << 0700 << true;
    }
    void aPlantedSocketIsNotTrusted() {
        QFETCH(int, folderMode);
        QFETCH(bool, socketOfAnotherUser);
        QVERIFY(QDir().mkpath(folder_));
        // The row's mode is applied to a folder that already exists, before the instance looks at
        // it.
        QVERIFY(chmod(QFile::encodeName(folder_).constData(), mode_t(folderMode)) == 0);
        SingleInstance fresh(folder_);
        PlantedSocket planted(fresh.ServerName());
        QVERIFY(planted.ok());
        if (socketOfAnotherUser) {
            const passwd* nobody = getpwnam("nobody");
            // QSKIP ends this test row at once; giving a socket away with lchown needs root.
            if (geteuid() != 0 || nobody == nullptr) QSKIP("needs root and a user 'nobody' to give the socket away");
            QVERIFY(lchown(QFile::encodeName(fresh.ServerName()).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
        }
        QVERIFY(fresh.BecomePrimary());
        // Zero means BecomePrimary never connected to the planted socket, and the next line shows
        // the folder was closed to 0700 even from 0777.
        QCOMPARE(planted.Connections(), 0);
        QCOMPARE(ModeOf(folder_), 0700);
        QSignalSpy activations(&fresh, &SingleInstance::activationRequested);
        SingleInstance later(folder_);
        QVERIFY(!later.BecomePrimary());
        QTRY_COMPARE(activations.count(), 1);
        // Still zero after the later copy handed over, so it reached the new primary and not the
        // planted socket.
        QCOMPARE(planted.Connections(), 0);
    }

    // A folder another user owns is not used, even closed: the copies meet
    // at the next private place instead.
    void aFolderOfAnotherUserIsPassedOver() {
        const passwd* nobody = getpwnam("nobody");
        if (geteuid() != 0 || nobody == nullptr) QSKIP("needs root and a user 'nobody' to give the folder away");
        QVERIFY(QDir().mkpath(folder_));
        QVERIFY(chmod(QFile::encodeName(folder_).constData(), 0700) == 0);
        QVERIFY(chown(QFile::encodeName(folder_).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
        SingleInstance first(folder_);
        QVERIFY(first.BecomePrimary());
        // The primary moves to folder_ with "-2" appended; a second copy given the original folder
        // still finds it there.
        QCOMPARE(first.folder(), folder_ + QStringLiteral("-2"));
        QCOMPARE(ModeOf(first.folder()), 0700);
        QVERIFY(!QFileInfo::exists(folder_ + QStringLiteral("/kolt-ruduzo.socket")));
        QSignalSpy activations(&first, &SingleInstance::activationRequested);
        SingleInstance second(folder_);
        QVERIFY(!second.BecomePrimary());
        QTRY_COMPARE(activations.count(), 1);
    }

    void theFolderIsClosedToOthers_data() {
        QTest::addColumn<int>("modeBefore");  // -1: missing
        QTest::newRow("created") << -1;
        QTest::newRow("opened up") << 0777;
        QTest::newRow("group readable") << 0750;
    }
    void theFolderIsClosedToOthers() {
        QFETCH(int, modeBefore);
        if (modeBefore >= 0) {
            QVERIFY(QDir().mkpath(folder_));
            QVERIFY(chmod(QFile::encodeName(folder_).constData(), mode_t(modeBefore)) == 0);
        }
        SingleInstance instance(folder_);
        QVERIFY(instance.BecomePrimary());
        QCOMPARE(ModeOf(folder_), 0700);
    }

    // Never a name in a shared folder, and never one made from $USER.
    void theDefaultFolderIsTheUsersOwn_data() {
        QTest::addColumn<int>("runtimeMode");  // -1: $XDG_RUNTIME_DIR unset
        QTest::addColumn<bool>("inRuntime");
        QTest::newRow("private runtime folder") << 0700 << true;
        QTest::newRow("runtime folder open to others") << 0777 << false;
        QTest::newRow("no runtime folder") << -1 << false;
    }
    void theDefaultFolderIsTheUsersOwn() {
        QFETCH(int, runtimeMode);
        QFETCH(bool, inRuntime);
        const QString runtime = dir_.path() + QStringLiteral("/run");
        const QString cache = dir_.path() + QStringLiteral("/cache");
        // Saved values are put back before QCOMPARE, so a failing comparison cannot leave the
        // environment changed for later tests. When XDG_CACHE_HOME was empty before, it is unset
        // again.
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
        const QByteArray savedUser = qgetenv("USER");
        qunsetenv("USER");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        if (runtimeMode >= 0) {
            QVERIFY(QDir().mkpath(runtime));
            QVERIFY(chmod(QFile::encodeName(runtime).constData(), mode_t(runtimeMode)) == 0);
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
        }
        const QString folder = SingleInstance::DefaultFolder();
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        qputenv("XDG_CACHE_HOME", savedCache);
        qputenv("USER", savedUser);
        if (savedCache.isEmpty()) qunsetenv("XDG_CACHE_HOME");
        // Only a runtime folder of mode 0700 is used; at 0777 or when unset, the folder falls back
        // to the cache path.
        QCOMPARE(folder, (inRuntime ? runtime : cache) + QStringLiteral("/kolt-ruduzo"));
    }
#endif

    // Separate processes started together: exactly one becomes primary and
    // hears from every other.
    void copiesStartedTogetherElectOnePrimary() {
        // Six copies: one must say "primary" and the other five must each cause one "activated"
        // line.
        constexpr int kCopies = 6;
        std::vector<std::unique_ptr<QProcess>> copies;
        for (int i = 0; i < kCopies; ++i) {
            copies.push_back(std::make_unique<QProcess>());
            // The children's stderr goes straight to the test's own; only stdout is read here.
            copies.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        }
        // All are started before any is waited on, so they run side by side.
        for (auto& copy : copies)
            copy->start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildFlag), folder_});

        // Every copy must have said "ready" before any gets "go", so none reaches BecomePrimary
        // while others are still starting.
        for (auto& copy : copies) {
            QVERIFY(copy->waitForStarted());
            while (!copy->canReadLine()) QVERIFY(copy->waitForReadyRead(10000));
            QCOMPARE(copy->readLine(), QByteArray("ready\n"));
        }
        for (auto& copy : copies) copy->write("go\n");
        for (auto& copy : copies) copy->waitForBytesWritten(10000);

        QProcess* primary = nullptr;
        int primaries = 0;
        for (auto& copy : copies) {
            while (!copy->canReadLine()) QVERIFY(copy->waitForReadyRead(10000));
            if (copy->readLine().trimmed() == "primary") {
                ++primaries;
                primary = copy.get();
            }
        }
        QCOMPARE(primaries, 1);
        int activations = 0;
        // The bool from each comparison adds 1 per "activated" line; reading goes on until all
        // five are counted.
        while (activations < kCopies - 1) {
            if (!primary->canReadLine()) QVERIFY(primary->waitForReadyRead(10000));
            while (primary->canReadLine()) activations += primary->readLine().trimmed() == "activated";
        }
        for (auto& copy : copies) {
            // Closing stdin makes the primary's notifier quit its loop; the secondaries have
            // already exited, so all should finish with code 0.
            copy->closeWriteChannel();
            QVERIFY(copy->waitForFinished(10000));
            QCOMPARE(copy->exitCode(), 0);
        }
    }

private:
    QTemporaryDir dir_;
    QString folder_;
};

int main(int argc, char** argv) {
    // With exactly the flag and a folder, this executable runs as one copy of the program;
    // otherwise it runs the tests under a full QApplication.
    if (argc == 3 && qstrcmp(argv[1], kChildFlag) == 0) return RunChild(argc, argv);
    QApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_single_instance.moc"
