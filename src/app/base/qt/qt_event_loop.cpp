#include "app/base/qt/qt_event_loop.h"

#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <memory>
#include <type_traits>
#include <utility>

namespace kolt {

namespace {

// Owns one timer or notifier of the loop. The callback may destroy this
// (the run moves on and drops what it waited for) while Qt is still
// emitting the signal that called it, so the object is silenced at once
// and deleted only once Qt is done with it.
template <typename T>
class QtPending final : public Pending {
public:
    explicit QtPending(T* object) : object_(object) {}
    ~QtPending() override {
        if (!object_) return;  // the loop went first and took it along
        object_->disconnect();
        if constexpr (std::is_same_v<T, QTimer>) {
            object_->stop();
        } else {
            // Off the dispatcher now: a new watch on the same socket may follow.
            object_->setEnabled(false);
        }
        object_->deleteLater();
    }

private:
    QPointer<T> object_;
};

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
    auto* timer = new QTimer(&context_);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, Caller(std::move(fn)));
    timer->start(static_cast<int>(std::clamp<std::int64_t>(ms, 0, INT_MAX)));
    return std::make_unique<QtPending<QTimer>>(timer);
}

PendingPtr QtEventLoop::Watch(std::intptr_t handle, Callback fn) {
    auto* notifier = new QSocketNotifier(static_cast<qintptr>(handle), QSocketNotifier::Read, &context_);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, Caller(std::move(fn)));
    return std::make_unique<QtPending<QSocketNotifier>>(notifier);
}

void QtEventLoop::Post(Callback fn) {
    QMetaObject::invokeMethod(&context_, std::move(fn), Qt::QueuedConnection);
}

}  // namespace kolt
