/*
 * Test doubles that turn time and I/O into steps a test drives by hand. FakeLoop keeps posted
 * callbacks in a queue and timers in a multimap keyed by their due millisecond on the FakeClock.
 * Step runs a post if there is one, otherwise the earliest timer, and moves the clock forward to
 * that timer's time. FakeProbe and FakeWeb answer through such timers, each wrapped in a
 * CountedOperation that keeps the fake's under-way count. Dropping that handle disarms its timer
 * through FakePending, which first checks that the loop still exists.
 */
#include "fakes.h"

#include "app/lifecycle.h"
#include "app/run_loop.h"
#include "connect/web_hosts.h"

#include <stdexcept>

#include <atomic>
#include <chrono>
#include <random>
#include <fstream>
#include <sstream>

namespace kolt::test {

// UTC by calendar arithmetic, the same on every system.
LocalDateTime FakeClock::local(Seconds t) const {
    using namespace std::chrono;
    const sys_seconds at{seconds{t}};
    // floor rather than a cast, so a time before the epoch still falls on the earlier day; for
    // example, 1'000'000'000 s gives 2001-09-09 and 01:46:40.
    const auto day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss time{at - day};
    return {int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())),
            int(time.hours().count()), int(time.minutes().count()), int(time.seconds().count())};
}

void FakeClock::Set(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / month / day};
    ms = duration_cast<milliseconds>(date.time_since_epoch() + hours{hour} + minutes{minute} + seconds{second})
             .count();
}

struct FakeLoop::Timer {
    Callback fn;
};

namespace {

// Disarms its timer when dropped; harmless once the loop is gone.
class FakePending : public Pending {
public:
    FakePending(std::weak_ptr<bool> loopAlive, std::function<void()> disarm)
        : loopAlive_(std::move(loopAlive)), disarm_(std::move(disarm)) {}
    // The loop resets the shared flag as it is destroyed, so a handle that outlives the loop does
    // nothing here.
    ~FakePending() override {
        if (!loopAlive_.expired()) disarm_();
    }

private:
    std::weak_ptr<bool> loopAlive_;
    std::function<void()> disarm_;
};

}  // namespace

FakeLoop::FakeLoop(FakeClock& clock) : clock_(clock) {}
// Reset before the members go, so a handle dropped while timers_ is torn down skips disarming.
FakeLoop::~FakeLoop() { alive_.reset(); }

PendingPtr FakeLoop::After(std::int64_t ms, Callback fn) {
    if (refuseTimers) throw std::runtime_error("Out of luck");
    requestedMs.push_back(ms);
    auto timer = std::make_shared<Timer>(Timer{std::move(fn)});
    // Negative delays clamp to now; equal due times go after earlier ones in the multimap, so they
    // fire in the order they were armed.
    timers_.emplace(clock_.ms + std::max<std::int64_t>(ms, 0), timer);
    std::weak_ptr<Timer> weak = timer;
    return std::make_unique<FakePending>(alive_, [this, weak] {
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            // Matched by identity; once the timer has fired, lock() yields null, no entry matches,
            // and nothing is erased.
            if (it->second == weak.lock()) {
                timers_.erase(it);
                return;
            }
        }
    });
}

PendingPtr FakeLoop::Watch(std::intptr_t, Callback) {
    throw std::logic_error("the fake loop watches no handles");
}

std::optional<std::int64_t> FakeLoop::NextDueMs() const {
    if (timers_.empty()) return std::nullopt;
    return timers_.begin()->first;
}

bool FakeLoop::Step() {
    if (!pendingPosts_.empty()) {
        // Taken out before the call, so a post that posts again is queued behind the rest.
        const Callback fn = std::move(pendingPosts_.front());
        pendingPosts_.erase(pendingPosts_.begin());
        fn();
        return true;
    }
    if (timers_.empty()) return false;
    auto first = timers_.begin();
    const std::int64_t due = first->first;
    const std::shared_ptr<Timer> timer = first->second;
    // Erased before running, so the callback may arm timers or drop its own handle without meeting
    // itself.
    timers_.erase(first);
    // The clock only moves forward, even if Advance has already passed this timer's time.
    if (clock_.ms < due) clock_.ms = due;
    const Callback fn = std::move(timer->fn);
    fn();
    return true;
}

bool FakeLoop::RunUntil(const std::function<bool()>& done, Seconds maxFakeSeconds, int maxSteps) {
    const std::int64_t limitMs = clock_.ms + maxFakeSeconds * 1000;
    for (int step = 0; step < maxSteps; ++step) {
        if (done()) return true;
        // Only posts or a timer due within the limit can change the state; without them, waiting
        // could never succeed.
        if (pendingPosts_.empty() && (timers_.empty() || timers_.begin()->first > limitMs)) {
            throw std::runtime_error(std::string(timers_.empty() ? "nothing left to wait for"
                                                                 : "the fake time limit was reached") +
                                     " before the awaited state");
        }
        Step();
    }
    if (done()) return true;
    throw std::runtime_error("the step limit was reached before the awaited state");
}

void FakeLoop::RunFor(Seconds s) {
    const std::int64_t until = clock_.ms + s * 1000;
    while (!pendingPosts_.empty() || (!timers_.empty() && timers_.begin()->first <= until)) Step();
    // The clock ends at the target even when nothing was due, so RunFor(5) always moves it at
    // least 5 s.
    if (clock_.ms < until) clock_.ms = until;
}

namespace {

// An operation of a fake that answers from a timer; counted while under
// way, so a test sees that Exit cancelled it.
class CountedOperation : public Pending {
public:
    // underWay_ is raised once here and lowered once, either by the timer firing or by Close.
    CountedOperation(int& underWay) : underWay_(underWay), open_(std::make_shared<bool>(true)) { ++underWay_; }
    ~CountedOperation() override { Close(); }
    void Arm(PendingPtr timer) { timer_ = std::move(timer); }
    std::shared_ptr<bool> open() const { return open_; }

private:
    void Close() {
        // The open flag is shared with the timer's callback, which clears it itself, so one
        // operation is never counted off twice.
        if (*open_) --underWay_;
        *open_ = false;
    }
    int& underWay_;
    std::shared_ptr<bool> open_;
    PendingPtr timer_;
};

}  // namespace

PendingPtr FakeProbe::StartEcho(std::uint32_t address, const std::string& payload, int timeoutMs, EchoDone done) {
    if (onStartEcho) onStartEcho();
    sent.push_back({address, payload, timeoutMs});
    // The status is fixed when the echo starts, not when it is answered.
    const std::int32_t status = NextStatus(address);
    auto operation = std::make_unique<CountedOperation>(echoesUnderWay);
    operation->Arm(loop_.After(echoMs, [this, open = operation->open(), status, done = std::move(done)] {
        *open = false;
        --echoesUnderWay;
        done(status);
    }));
    return operation;
}

PendingPtr FakeWeb::StartOpen(const std::string& url, OpenDone done) {
    if (onStartOpen) onStartOpen();
    urls.push_back(url);
    OpenResult result = OpenResult::Opened;
    // Results are taken in order; once the queue is empty, each open succeeds.
    if (!results.empty()) {
        result = results.front();
        results.pop_front();
    }
    auto operation = std::make_unique<CountedOperation>(opensUnderWay);
    operation->Arm(loop_.After(openMs, [this, open = operation->open(), result, done = std::move(done)] {
        *open = false;
        --opensUnderWay;
        done(result);
    }));
    return operation;
}

void Harness::LoadForRun(const std::function<void()>& load) {
    if (load) {
        load();
    } else {
        FormLoad(ctx);
    }
    InitWebHosts(state, clock, {"127.0.0.1:8080"});
    svc.options.targets = TargetRange{0x7F000000u, 8};
}

void Harness::StartAndFinish() {
    btnStart_Click(ctx);
    FinishRun();
}

std::vector<std::string> FakeView::Lines() const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        // An empty text gives one empty line, and a trailing CR LF gives a trailing empty one;
        // "a\r\nb" gives {"a", "b"}.
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // A random number per process and a counter per fixture keep folders apart across parallel
    // runs and within one.
    static const unsigned run = std::random_device{}();
    path_ = std::filesystem::temp_directory_path() /
            ("kolt-test-" + std::to_string(run) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);  // text mode: the system's line ends read as "\n"
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    // Binary, so "\n" is written without any translation.
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace kolt::test

namespace kolt::test {

std::string ReadBytes(const std::string& path) {
    // Binary, so CR bytes stay, unlike in ReadFile.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace kolt::test
