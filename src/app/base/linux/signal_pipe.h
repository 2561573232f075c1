// Signals as events of the loop: a handler may do almost nothing, so it
// writes the signal's number into a socket pair whose other end the event
// loop watches; the program then answers the signal from the loop, where
// anything may be done.
//
// Catching starts before there is a loop, at the program's first
// instruction: a signal that comes while the program is still starting
// waits in the socket pair and is answered once the loop runs, never by
// the signal's default action (which ends the program without a word).
#pragma once

#include <functional>
#include <initializer_list>

#include "app/base/event_loop.h"

namespace kolt {

// Blocks the signals: they stay pending, to be caught once a handler is
// there. The mask and what is pending survive exec, so a program that hands
// over to another blocks them first.
void BlockSignals(std::initializer_list<int> which);

// Catches the signals from now on, keeping their numbers for the loop, and
// unblocks them (whatever was pending is caught at once). Once per process,
// before anything slow. False when the socket pair could not be made: the
// signals then keep their default actions.
bool CatchSignals(std::initializer_list<int> which);

class SignalPipe {
public:
    using Handler = std::function<void(int signal)>;

    // Calls `handler` from `loop` for each signal caught (since
    // CatchSignals, so also those caught before this), in the order they came.
    SignalPipe(EventLoop& loop, Handler handler);
    // Stops answering; the signals stay caught (see the source).
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

private:
    void Drain();

    Handler handler_;
    PendingPtr watch_;
};

}  // namespace kolt
