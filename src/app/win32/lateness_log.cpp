#include "app/win32/lateness_log.h"

#include <chrono>
#include <cstdlib>

namespace kolt::win32 {

namespace {

constexpr std::int64_t kPeriodMs = 20;

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

LatenessLog::LatenessLog(EventLoop& loop) : loop_(loop) {
    const char* path = std::getenv("KOLT_TEST_LOOP_LATENESS");
    if (path == nullptr || *path == '\0') return;
    file_ = std::fopen(path, "w");
    if (file_ == nullptr) return;
    started_ = NowMs();
    Arm();
}

LatenessLog::~LatenessLog() {
    timer_.reset();
    if (file_ != nullptr) std::fclose(file_);
}

void LatenessLog::Arm() {
    due_ = NowMs() + kPeriodMs;
    timer_ = loop_.After(kPeriodMs, [this] {
        const std::int64_t now = NowMs();
        std::fprintf(file_, "%lld %lld\n", static_cast<long long>(now - started_),
                     static_cast<long long>(now - due_));
        std::fflush(file_);
        Arm();
    });
}

}  // namespace kolt::win32
