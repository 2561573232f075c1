// Signals as events of the loop: a handler may do almost nothing, so it
// writes the signal's number into a socket pair whose other end the event
// loop watches; the program then answers the signal from the loop, where
// anything may be done.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "app/base/event_loop.h"

namespace kolt {

class SignalPipe {
public:
    using Handler = std::function<void(int signal)>;

    // Catches `caught` from now on (one SignalPipe per process) and calls
    // `handler` from `loop` for each one caught, in the order they came.
    SignalPipe(EventLoop& loop, std::initializer_list<int> caught, Handler handler);
    // The signals get their default action back.
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // False when the socket pair could not be made (nothing is caught).
    bool ok() const { return readEnd_ >= 0; }

private:
    void Drain();

    int readEnd_ = -1;
    int writeEnd_ = -1;
    std::vector<int> signals_;
    Handler handler_;
    PendingPtr watch_;
};

}  // namespace kolt
