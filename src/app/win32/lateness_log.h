// For the benchmark only: when KOLT_TEST_LOOP_LATENESS names a file, a
// timer due every 20 ms writes how late it fired (what held the event loop)
// to it, one line each time: milliseconds since the start, the lateness,
// and the processor time the window's thread used since the line before
// (the system's clock ticks: 10 or 15 ms steps). Nothing happens without
// the variable.
#pragma once

#include <cstdint>
#include <cstdio>

#include "app/base/event_loop.h"

namespace kolt::win32 {

class LatenessLog {
public:
    explicit LatenessLog(EventLoop& loop);
    ~LatenessLog();
    LatenessLog(const LatenessLog&) = delete;
    LatenessLog& operator=(const LatenessLog&) = delete;

private:
    void Arm();

    EventLoop& loop_;
    std::FILE* file_ = nullptr;
    std::int64_t started_ = 0;
    std::int64_t due_ = 0;
    std::int64_t cpu_ = 0;
    PendingPtr timer_;
};

}  // namespace kolt::win32
