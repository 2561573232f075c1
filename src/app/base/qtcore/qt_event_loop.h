// The logic's event loop on Qt's own: timers, socket watches and posts are
// Qt Core objects of the thread that made the loop, so any Qt program (a
// window, or none) runs the logic by running its QCoreApplication.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <vector>

#include "app/base/event_loop.h"

namespace kolt {

class QtEventLoop final : public EventLoop {
public:
    QtEventLoop();
    ~QtEventLoop() override;

    // A precise single-shot QTimer (waits are counted in whole seconds; a
    // coarse timer may fire up to 5 % late).
    PendingPtr After(std::int64_t ms, Callback fn) override;
    // A QSocketNotifier for reading on the descriptor.
    PendingPtr Watch(std::intptr_t handle, Callback fn) override;
    // A queued call on the loop's thread.
    void Post(Callback fn) override;

private:
    // Parent of every timer and notifier, and the target of every post: in
    // the loop's thread whichever thread posts.
    QObject context_;
    // Timers and notifiers done with, lent out again by the next wait or
    // watch; children of context_, which deletes them with the loop.
    std::vector<QPointer<QTimer>> spareTimers_;
    std::vector<QPointer<QSocketNotifier>> spareNotifiers_;
};

}  // namespace kolt
