// An operation under way that reports back once through a callback: a
// timer, an echo, a web request, a message box waiting for its answer.
#pragma once

#include <memory>

namespace kolt {

// Destroying it cancels the operation: its callback is never called after
// that. It may be destroyed at any time, also from inside its own callback
// (the run that awaited it moves on and drops it there), so an
// implementation must not touch its members once the callback has started.
class Pending {
public:
    virtual ~Pending() = default;
};

using PendingPtr = std::unique_ptr<Pending>;

}  // namespace kolt
