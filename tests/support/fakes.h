// Test doubles for the logic: a hand-moved clock, a scripted random source,
// a scripted probe and web opener, and a window that records what it is told.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/base/context.h"
#include "connect/web_opener.h"
#include "ping/icmp_probe.h"

namespace kolt::test {

// Local time is UTC here, so tests read plain dates.
class FakeClock : public Clock {
public:
    std::int64_t ms = 1'000'000'000'000;  // 2001-09-09 01:46:40 UTC
    std::int64_t nowMs() const override { return ms; }
    LocalDateTime local(Seconds t) const override;
    void Advance(Seconds s) { ms += s * 1000; }
    void Set(int year, int month, int day, int hour, int minute, int second);
};

// The event loop on the fake clock: timers fire in order of their time, the
// clock jumping to each. Every drive is bounded (steps and fake seconds), so
// a run that never ends fails its test instead of hanging it.
class FakeLoop : public EventLoop {
public:
    explicit FakeLoop(FakeClock& clock);
    ~FakeLoop() override;
    PendingPtr After(std::int64_t ms, Callback fn) override;
    PendingPtr Watch(std::intptr_t handle, Callback fn) override;  // not for the fakes: fails the test
    void Post(Callback fn) override { pendingPosts_.push_back(std::move(fn)); }

    // Fires the earliest timer (moving the clock to its time); false when
    // none is armed.
    bool Step();
    // Steps until `done` answers true; throws (failing the test) when no
    // timer is left or the bounds are reached first.
    bool RunUntil(const std::function<bool()>& done, Seconds maxFakeSeconds = 3600, int maxSteps = 100000);
    // Steps until the fake clock has moved `s` seconds on (timers due by then fire).
    void RunFor(Seconds s);
    std::size_t Armed() const { return timers_.size(); }
    // Every delay asked of After, in order.
    std::vector<std::int64_t> requestedMs;
    // When set, After fails as a system out of timers would.
    bool refuseTimers = false;
    // When the next timer fires, if one is armed.
    std::optional<std::int64_t> NextDueMs() const;

private:
    struct Timer;
    FakeClock& clock_;
    std::multimap<std::int64_t, std::shared_ptr<Timer>> timers_;
    std::vector<Callback> pendingPosts_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Returns the scripted numbers first, then a seeded sequence.
class FakeRandom : public RandomSource {
public:
    std::deque<float> script;
    std::mt19937 engine{12345};
    float next() override {
        if (!script.empty()) {
            const float r = script.front();
            script.pop_front();
            return r;
        }
        return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine) * 0.999999f;
    }
};

// Answers each echo from the loop after `echoMs` (a real silent address
// takes the whole 500 ms time-out; 0 answers at the next step).
class FakeProbe : public IcmpProbe {
public:
    explicit FakeProbe(FakeLoop& loop) : loop_(loop) {}
    bool startOk = true;
    bool stopOk = true;
    std::deque<std::int32_t> statuses;  // answered in order; success once empty
    std::optional<std::string> accessProblem;
    std::int64_t echoMs = 0;
    // When set, decides each echo's status instead of `statuses`.
    std::function<std::int32_t(std::uint32_t address)> answer;
    // Run as an echo starts, before it is recorded (to fail as a system might).
    std::function<void()> onStartEcho;
    struct Sent {
        std::uint32_t address;
        std::string payload;
        int timeoutMs;
    };
    std::vector<Sent> sent;
    int starts = 0;
    int stops = 0;
    int echoesUnderWay = 0;  // started and neither answered nor cancelled
    bool StartNetwork() override {
        ++starts;
        return startOk;
    }
    bool StopNetwork() override {
        ++stops;
        return stopOk;
    }
    bool kept = false;  // what the run asked last
    void KeepNetwork(bool keep) override { kept = keep; }
    PendingPtr StartEcho(std::uint32_t address, const std::string& payload, int timeoutMs, EchoDone done) override;
    std::int32_t Echo(std::uint32_t address, const std::string& payload, int timeoutMs) override {
        sent.push_back({address, payload, timeoutMs});
        return NextStatus();
    }
    std::optional<std::string> AccessProblem() const override { return accessProblem; }

private:
    std::int32_t NextStatus(std::uint32_t address = 0) {
        if (answer) return answer(address);
        if (statuses.empty()) return ipstatus::kSuccess;
        const std::int32_t s = statuses.front();
        statuses.pop_front();
        return s;
    }
    FakeLoop& loop_;
};

// Answers each open from the loop after `openMs`.
class FakeWeb : public WebOpener {
public:
    explicit FakeWeb(FakeLoop& loop) : loop_(loop) {}
    std::deque<OpenResult> results;  // answered in order; Opened once empty
    std::vector<std::string> urls;
    std::int64_t openMs = 0;
    int opensUnderWay = 0;
    std::function<void()> onStartOpen;  // run before the open is recorded
    PendingPtr StartOpen(const std::string& url, OpenDone done) override;

private:
    FakeLoop& loop_;
};

// Keeps the log in memory.
class MemoryLog : public EventLog {
public:
    std::vector<std::string> lines;
    int starts = 0;
    std::string refusal;  // when set, the log cannot be started, for this reason
    LogStart lastStart;   // how it was started last
    // Run for every event before it is kept, to act as a failing disk would.
    std::function<void(const std::string&)> onEvent;
    bool StartLogging(const std::string&, const LogStart& how, std::string& whyNot) override {
        ++starts;
        lastStart = how;
        if (!how.keepEarlier) lines.clear();
        whyNot = refusal;
        return refusal.empty();
    }
    // As the real log says a trouble with its file.
    void Fail(LogTroubleKind kind, const std::string& reason) { Trouble(kind, reason); }
    void LogEvent(const std::string& text) override {
        if (onEvent) onEvent(text);
        lines.push_back(text);
    }
};

class FakeView : public MainView {
public:
    FakeView() = default;

    std::vector<Rgb> statusColours;
    std::string text;  // ctlPinged, lines joined by CR LF
    std::optional<Rgb> messageBackground;
    std::string name = kDefaultName;
    bool nameHidden = false;
    bool loggingChecked = false;
    bool loggingLocked = false;
    bool startEnabled = true;
    bool visible = true;
    bool trayIcon = false;
    int activations = 0;
    int secondaryCloses = 0;
    int trayTrips = 0;
    bool ended = false;
    struct Box {
        std::string text;
        std::string caption;
        int flags;
    };
    std::vector<Box> boxes;
    int nextAnswer = answer::kOk;
    // Run when a box is shown, or as the window goes to the tray, to act
    // as the user (or a failing system) would then.
    std::function<void()> onMessageBox;
    std::function<void()> onTrayTrip;

    Rgb statusColour() const { return statusColours.empty() ? Rgb{} : statusColours.back(); }
    std::vector<std::string> Lines() const;

    void SetStatusColour(Rgb c) override { statusColours.push_back(c); }
    void SetMessageText(const std::string& t) override { text = t; }
    void AppendMessageText(const std::string& t) override { text += t; }
    void PrependMessageLine(const std::string& line) override { text = line + "\r\n" + text; }
    void ReplaceLastMessageLine(const std::string& line) override {
        const std::size_t end = text.rfind("\r\n");
        text = (end == std::string::npos ? std::string() : text.substr(0, end + 2)) + line;
    }
    void SetMessageBackground(std::optional<Rgb> c) override { messageBackground = c; }
    bool MessageBackgroundIsSystem() const override { return !messageBackground.has_value(); }
    std::string NameText() const override { return name; }
    void SetNameText(const std::string& t) override { name = t; }
    void HideNameControls() override { nameHidden = true; }
    bool LoggingChecked() const override { return loggingChecked; }
    void LockLoggingChecked() override {
        loggingChecked = true;
        loggingLocked = true;
    }
    void SetStartEnabled(bool e) override { startEnabled = e; }
    void FormActivate() override {
        ++activations;
        trayIcon = false;
    }
    void ShowMain() override { visible = true; }
    void HideToTray() override {
        ++trayTrips;
        visible = false;
        trayIcon = true;
        if (onTrayTrip) onTrayTrip();
    }
    void RemoveTrayIcon() override { trayIcon = false; }
    void CloseSecondaryWindows() override { ++secondaryCloses; }
    int ShowMessageBox(const std::string& t, const std::string& c, int f) override {
        boxes.push_back({t, c, f});
        if (onMessageBox) onMessageBox();
        return nextAnswer;
    }
    void EndProcess() override { ended = true; }

    std::vector<TrayStatus> trayStatuses;
    bool inFront = false;
    struct Notification {
        std::string summary;
        std::string body;
    };
    std::vector<Notification> notifications;
    void ShowTrayStatus(const TrayStatus& s) override { trayStatuses.push_back(s); }
    bool MainWindowInFront() const override { return inFront; }
    void ShowDesktopNotification(const std::string& summary, const std::string& body) override {
        notifications.push_back({summary, body});
    }
};

// A temporary folder removed with the fixture.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The file as text, its line ends read as "\n" whatever the system.
std::string ReadFile(const std::string& path);
// The file's bytes exactly as they are.
std::string ReadBytes(const std::string& path);

// Writes the bytes exactly as given (binary), replacing the file.
void WriteFile(const std::string& path, const std::string& text);

// A ready context over fakes. Paths point into a temporary folder.
struct Harness {
    TempDir dir;
    FakeClock clock;
    FakeLoop loop{clock};
    FakeRandom random;
    FakeProbe probe{loop};
    FakeWeb web{loop};
    MemoryLog log;
    FakeView view;
    AppState state;  // after the loop and the fakes: a run left over ends first
    Services svc{loop, clock, random, probe, web, log, dir.File("koltpinger.ini"), dir.File("KoltPinger.log"),
                 platform::DateTimeSeparators{}, RunOptions{}};
    Context ctx{state, view, svc};

    // Drives the loop until the run under way is over (bounded).
    void FinishRun() {
        loop.RunUntil([this] { return !state.run; });
    }
    // Presses Start and drives the run to its end.
    void StartAndFinish();
    // Loads the main window (the logic's load step, or `load`, a window's
    // own) and points a run at loopback only: one web host, the targets in
    // 127.0.0.0/8.
    void LoadForRun(const std::function<void()>& load = {});
    // When "Resume When Back" checks next, if it waits.
    std::optional<Seconds> ResumeCheckAt() const {
        if (!state.resumeTimer || !loop.NextDueMs()) return std::nullopt;
        return *loop.NextDueMs() / 1000;
    }
};

namespace detail {
template <typename T>
Task<void> KeepResult(Task<T> task, std::optional<T>& result) {
    result = co_await std::move(task);
}
}  // namespace detail

// Runs one step of the logic (a check, a cycle) on a job of its own and
// drives the fake loop until it is over; returns what it answered.
template <typename T>
T Finish(FakeLoop& loop, Task<T> task) {
    std::optional<T> result;
    JobPtr job = StartJob(detail::KeepResult(std::move(task), result));
    loop.RunUntil([&job] { return job->Finished(); });
    return *result;
}

// The message box's lines when a run ends because the connection is gone.
inline const std::vector<std::string> kEndOfRun{
    " ",
    "",
    "There is no active internet connection.",
    "    Either:",
    "       1. Connect to the internet, and",
    "            then push the start button, or",
    "       2. Push the EXIT button to close the pinger",
};

}  // namespace kolt::test
