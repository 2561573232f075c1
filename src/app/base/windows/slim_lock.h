// A lock for the little that a worker thread and the event loop share.
// std::mutex would do the same, but its lock() may throw std::system_error,
// which links the run-time's error categories and their messages into the
// program's image; a slim reader/writer lock cannot fail.
#pragma once

#include <windows.h>

namespace kolt {

class SlimLock {
public:
    SlimLock() = default;
    SlimLock(const SlimLock&) = delete;
    SlimLock& operator=(const SlimLock&) = delete;

    void lock() { AcquireSRWLockExclusive(&lock_); }
    void unlock() { ReleaseSRWLockExclusive(&lock_); }

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
};

}  // namespace kolt
