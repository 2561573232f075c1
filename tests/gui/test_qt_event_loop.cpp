// The logic's event loop on Qt's: timers, watches on a descriptor and
// posts from other threads, each honouring what a Pending promises.
#include <unistd.h>

#include <QCoreApplication>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <thread>

#include "app/base/qtcore/qt_event_loop.h"

using kolt::PendingPtr;
using kolt::QtEventLoop;

class TestQtEventLoop : public QObject {
    Q_OBJECT

private slots:
    void aTimerFiresOnceFromTheLoop() {
        QtEventLoop loop;
        int fired = 0;
        PendingPtr timer = loop.After(60, [&] { ++fired; });
        QCOMPARE(fired, 0);  // never from inside the call
        QTRY_COMPARE(fired, 1);
        QTest::qWait(100);
        QCOMPARE(fired, 1);
    }

    void aTimerDroppedBeforeItFiresNeverFires() {
        QtEventLoop loop;
        bool fired = false;
        PendingPtr timer = loop.After(0, [&] { fired = true; });
        timer.reset();
        QTest::qWait(50);
        QVERIFY(!fired);
    }

    // What the run does: drops what it waited for from inside its callback.
    void aTimerMayBeDroppedFromItsOwnCallback() {
        QtEventLoop loop;
        PendingPtr timer;
        int fired = 0;
        timer = loop.After(0, [&] {
            ++fired;
            timer.reset();
            timer = loop.After(0, [&] { ++fired; });  // and wait for the next thing
        });
        QTRY_COMPARE(fired, 2);
    }

    void aWatchCallsWhileReadableUntilDropped() {
        QtEventLoop loop;
        int fds[2];
        QCOMPARE(pipe(fds), 0);
        int calls = 0;
        PendingPtr watch;
        watch = loop.Watch(fds[0], [&] {
            char c;
            QCOMPARE(read(fds[0], &c, 1), ssize_t(1));
            if (++calls == 2) watch.reset();  // from inside its own callback
        });
        QTest::qWait(30);
        QCOMPARE(calls, 0);  // nothing to read yet
        QCOMPARE(write(fds[1], "ab", 2), ssize_t(2));
        QTRY_COMPARE(calls, 2);
        // Dropped: a new watch on the same descriptor takes over.
        int later = 0;
        PendingPtr next = loop.Watch(fds[0], [&] {
            char c;
            if (read(fds[0], &c, 1) == 1) ++later;
        });
        QCOMPARE(write(fds[1], "c", 1), ssize_t(1));
        QTRY_COMPARE(later, 1);
        QCOMPARE(calls, 2);
        next.reset();
        close(fds[0]);
        close(fds[1]);
    }

    void aPostFromAnotherThreadRunsOnTheLoopsThread() {
        QtEventLoop loop;
        std::atomic<bool> ran{false};
        Qt::HANDLE ranOn = nullptr;
        std::thread worker([&] {
            loop.Post([&] {
                ranOn = QThread::currentThreadId();
                ran = true;
            });
        });
        worker.join();
        QTRY_VERIFY(ran);
        QCOMPARE(ranOn, QThread::currentThreadId());
    }

    // The loop may go before what it armed: what it armed never fires once
    // it is gone, and dropping it later is harmless.
    void pendingsMayOutliveTheLoop() {
        int fds[2];
        QCOMPARE(pipe(fds), 0);
        QCOMPARE(write(fds[1], "a", 1), ssize_t(1));  // readable from the start
        int calls = 0;
        PendingPtr timer;
        PendingPtr watch;
        {
            QtEventLoop loop;
            timer = loop.After(10, [&] { ++calls; });
            watch = loop.Watch(fds[0], [&] { ++calls; });
        }
        QTest::qWait(60);
        QCOMPARE(calls, 0);
        timer.reset();
        watch.reset();
        close(fds[0]);
        close(fds[1]);
    }
};

QTEST_GUILESS_MAIN(TestQtEventLoop)
#include "test_qt_event_loop.moc"
