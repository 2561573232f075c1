#include "app/base/qtcore/qt_event_loop.h"

#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace kolt {

namespace {

// Lends one timer or notifier of the loop. The callback may destroy this
// (the run moves on and drops what it waited for) while Qt is still
// emitting the signal that called it, so the object is silenced at once and
// handed back to the loop, which lends it out again: Qt skips connections
// made during an emission, and a single-shot timer has stopped before it
// emits. A run waits twice a ping; a fresh object each time cost a
// QObject's making, its deferred deletion and a wakeup of the loop to
// carry it out.
template <typename T>
class QtPending final : public Pending {
public:
    QtPending(T* object, std::vector<QPointer<T>>& spare) : object_(object), spare_(spare) {}
    ~QtPending() override {
        if (!object_) return;  // the loop went first and took it along
        object_->disconnect();
        if constexpr (std::is_same_v<T, QTimer>) {
            object_->stop();
        } else {
            // Off the dispatcher now: a new watch on the same socket may follow.
            object_->setEnabled(false);
        }
        spare_.push_back(object_);
    }

private:
    QPointer<T> object_;
    std::vector<QPointer<T>>& spare_;  // the loop's, alive while object_ is
};

// A spare object of the loop, if one is left.
template <typename T>
T* TakeSpare(std::vector<QPointer<T>>& spare) {
    while (!spare.empty()) {
        T* object = spare.back();
        spare.pop_back();
        if (object) return object;
    }
    return nullptr;
}

// The callback is copied to the stack before it runs: running it may drop
// the connection that holds it.
auto Caller(EventLoop::Callback fn) {
    return [fn = std::make_shared<EventLoop::Callback>(std::move(fn))] {
        const EventLoop::Callback call = *fn;
        call();
    };
}

}  // namespace

QtEventLoop::QtEventLoop() = default;
QtEventLoop::~QtEventLoop() = default;

PendingPtr QtEventLoop::After(std::int64_t ms, Callback fn) {
    QTimer* timer = TakeSpare(spareTimers_);
    if (!timer) {
        timer = new QTimer(&context_);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    QObject::connect(timer, &QTimer::timeout, timer, Caller(std::move(fn)));
    timer->start(static_cast<int>(std::clamp<std::int64_t>(ms, 0, INT_MAX)));
    return std::make_unique<QtPending<QTimer>>(timer, spareTimers_);
}

PendingPtr QtEventLoop::Watch(std::intptr_t handle, Callback fn) {
    QSocketNotifier* notifier = TakeSpare(spareNotifiers_);
    if (notifier) {
        notifier->setSocket(static_cast<qintptr>(handle));
        notifier->setEnabled(true);
    } else {
        notifier = new QSocketNotifier(static_cast<qintptr>(handle), QSocketNotifier::Read, &context_);
    }
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, Caller(std::move(fn)));
    return std::make_unique<QtPending<QSocketNotifier>>(notifier, spareNotifiers_);
}

void QtEventLoop::Post(Callback fn) {
    QMetaObject::invokeMethod(&context_, std::move(fn), Qt::QueuedConnection);
}

}  // namespace kolt
