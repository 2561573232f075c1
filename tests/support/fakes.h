// Test doubles for the logic: a hand-moved clock, a scripted random source,
// a scripted probe and web opener, and a window that records what it is told.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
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

class FakeProbe : public IcmpProbe {
public:
    bool startOk = true;
    bool stopOk = true;
    std::deque<std::int32_t> statuses;  // answered in order; success once empty
    std::optional<std::string> accessProblem;
    struct Sent {
        std::uint32_t address;
        std::string payload;
        int timeoutMs;
    };
    std::vector<Sent> sent;
    int starts = 0;
    int stops = 0;
    bool StartNetwork() override {
        ++starts;
        return startOk;
    }
    bool StopNetwork() override {
        ++stops;
        return stopOk;
    }
    std::int32_t Echo(std::uint32_t address, const std::string& payload, int timeoutMs) override {
        sent.push_back({address, payload, timeoutMs});
        if (statuses.empty()) return ipstatus::kSuccess;
        const std::int32_t s = statuses.front();
        statuses.pop_front();
        return s;
    }
    std::optional<std::string> AccessProblem() const override { return accessProblem; }
};

class FakeWeb : public WebOpener {
public:
    std::deque<OpenResult> results;  // answered in order; Opened once empty
    std::vector<std::string> urls;
    OpenResult Open(const std::string& url) override {
        urls.push_back(url);
        if (results.empty()) return OpenResult::Opened;
        const OpenResult r = results.front();
        results.pop_front();
        return r;
    }
};

// Keeps the log in memory.
class MemoryLog : public EventLog {
public:
    std::vector<std::string> lines;
    int starts = 0;
    std::string refusal;  // when set, the log cannot be started, for this reason
    // Run for every event before it is kept, to act as a failing disk would.
    std::function<void(const std::string&)> onEvent;
    bool StartLogging(const std::string&, std::string& whyNot) override {
        ++starts;
        lines.clear();
        whyNot = refusal;
        return refusal.empty();
    }
    void LogEvent(const std::string& text) override {
        if (onEvent) onEvent(text);
        lines.push_back(text);
    }
};

class FakeView : public MainView {
public:
    explicit FakeView(FakeClock& clock) : clock_(clock) {}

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
    int processEventsCalls = 0;
    bool ended = false;
    struct Box {
        std::string text;
        std::string caption;
        int flags;
    };
    std::vector<Box> boxes;
    int nextAnswer = answer::kOk;
    std::vector<Seconds> waits;  // deadlines asked for

    // Run at the given yield or wait, to act as the user would meanwhile.
    std::function<void()> onProcessEvents;
    std::function<void(Seconds)> onWait;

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
    }
    void RemoveTrayIcon() override { trayIcon = false; }
    void CloseSecondaryWindows() override { ++secondaryCloses; }
    int ShowMessageBox(const std::string& t, const std::string& c, int f) override {
        boxes.push_back({t, c, f});
        return nextAnswer;
    }
    void ProcessEvents() override {
        ++processEventsCalls;
        if (onProcessEvents) onProcessEvents();
    }
    void WaitUntil(Seconds deadline) override {
        waits.push_back(deadline);
        if (onWait) onWait(deadline);
        if (clock_.now() < deadline) clock_.ms = deadline * 1000;
    }
    void EndProcess() override { ended = true; }

    std::vector<TrayStatus> trayStatuses;
    bool inFront = false;
    struct Notice {
        std::string summary;
        std::string body;
    };
    std::vector<Notice> notices;
    std::optional<Seconds> resumeCheckAt;  // the armed timer, if any
    void ShowTrayStatus(const TrayStatus& s) override { trayStatuses.push_back(s); }
    bool MainWindowInFront() const override { return inFront; }
    void ShowDesktopNotice(const std::string& summary, const std::string& body) override {
        notices.push_back({summary, body});
    }
    void ScheduleResumeCheck(Seconds at) override { resumeCheckAt = at; }
    void CancelResumeCheck() override { resumeCheckAt.reset(); }

private:
    FakeClock& clock_;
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
    AppState state;
    FakeClock clock;
    FakeRandom random;
    FakeProbe probe;
    FakeWeb web;
    MemoryLog log;
    FakeView view{clock};
    Services svc{clock, random, probe, web, log, dir.File("koltpinger.ini"), dir.File("KoltPinger.log"),
                 platform::DateTimeSeparators{}, RunOptions{}};
    Context ctx{state, view, svc};
};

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
