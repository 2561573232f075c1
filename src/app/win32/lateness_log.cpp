#include "app/win32/lateness_log.h"

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/base/win32/windows_api.h"

namespace kolt::win32 {

namespace {

constexpr std::int64_t kPeriodMs = 20;

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Processor time this thread has used, in milliseconds: tells a loop held
// by our own handlers from a process the system did not run meanwhile.
std::int64_t ThreadCpuMs() {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
    const auto ms = [](const FILETIME& t) {
        return static_cast<std::int64_t>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime) /
                                         10'000);
    };
    return ms(kernel) + ms(user);
}

}  // namespace

LatenessLog::LatenessLog(EventLoop& loop) : loop_(loop) {
    const char* path = std::getenv("KOLT_TEST_LOOP_LATENESS");
    if (path == nullptr || *path == '\0') return;
    file_ = std::fopen(path, "w");
    if (file_ == nullptr) return;
    started_ = NowMs();
    cpu_ = ThreadCpuMs();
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
        const std::int64_t cpu = ThreadCpuMs();
        // No fprintf: it would link the run-time's whole formatting machinery.
        const std::string line =
            std::to_string(now - started_) + " " + std::to_string(now - due_) + " " + std::to_string(cpu - cpu_) + "\n";
        std::fputs(line.c_str(), file_);
        cpu_ = cpu;
        std::fflush(file_);
        Arm();
    });
}

}  // namespace kolt::win32
