// What the logic asks of a front end's one event loop: timers, a watch on a
// system handle, and a way back onto the loop's thread. Every callback runs
// on the loop's thread, from the loop itself, never from inside a call the
// logic is making.
#pragma once

#include <cstdint>
#include <functional>

#include "app/base/pending.h"

namespace kolt {

class EventLoop {
public:
    using Callback = std::function<void()>;
    virtual ~EventLoop() = default;

    // Calls `fn` once, `ms` milliseconds from now (0: as soon as the loop is
    // free). Must not use the processor while waiting (a system timer).
    virtual PendingPtr After(std::int64_t ms, Callback fn) = 0;

    // Calls `fn` every time `handle` is ready until the watch is destroyed:
    // on Linux a file descriptor that has something to read (or an error
    // queued), on Windows an event object's HANDLE that is signalled.
    virtual PendingPtr Watch(std::intptr_t handle, Callback fn) = 0;

    // Callable from any thread: runs `fn` on the loop's thread soon. For a
    // worker thread whose only job is one blocking call to hand its result
    // back.
    virtual void Post(Callback fn) = 0;
};

}  // namespace kolt
