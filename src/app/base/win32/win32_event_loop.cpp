#include "app/base/win32/win32_event_loop.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "app/base/windows/slim_lock.h"

namespace kolt::win32 {

namespace {

constexpr wchar_t kLoopWindowClass[] = L"KoltRuduzoEventLoop";
// Work handed over by Post is waiting in the queue.
constexpr UINT kPostedMessage = WM_APP + 1;
// The system timer that stands for the earliest of ours. It is answered also
// inside the loops the system runs itself (a menu, a window being dragged,
// a system message box), where our own wait is not reached.
constexpr UINT_PTR kSystemTimer = 1;
// Messages handled in one turn before the timers and watches get theirs.
constexpr int kMessagesPerTurn = 64;

std::vector<HWND>& DialogWindows() {
    static std::vector<HWND> windows;
    return windows;
}

std::function<bool(const MSG&)>& KeyFilter() {
    static std::function<bool(const MSG&)> filter;
    return filter;
}

void Handle(MSG& msg) {
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && KeyFilter() && KeyFilter()(msg)) return;
    const HWND root = msg.hwnd != nullptr ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    const auto& dialogs = DialogWindows();
    if (root != nullptr && std::find(dialogs.begin(), dialogs.end(), root) != dialogs.end() &&
        IsDialogMessageW(root, &msg)) {
        return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

// The next message, what the user typed or clicked first. The system hands
// out posted messages before input, and the character a key press makes is
// posted behind whatever was posted before it; so a key typed while a
// handler held the loop (Alt+X right after Alt+S, whose Start took a
// moment) would come after the work the handler's operations posted
// meanwhile: the run going to the tray, the window with it, and the key to
// nowhere. Keys with their characters go first, then the rest of the input.
bool NextMessage(MSG& msg) {
    return PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE) != FALSE ||
           PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT) != FALSE ||
           PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE;
}

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

using SharedCallback = std::shared_ptr<EventLoop::Callback>;

}  // namespace

void AddDialogWindow(HWND window) { DialogWindows().push_back(window); }

void RemoveDialogWindow(HWND window) {
    auto& dialogs = DialogWindows();
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), window), dialogs.end());
}

void SetKeyFilter(std::function<bool(const MSG&)> filter) { KeyFilter() = std::move(filter); }

struct Win32EventLoop::State {
    struct Timer {
        std::int64_t due = 0;
        SharedCallback fn;
    };
    struct Watch {
        HANDLE handle = nullptr;
        SharedCallback fn;
    };

    HWND window = nullptr;  // message-only: wakes the loop, carries the system timer
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, Timer> timers;
    std::map<std::uint64_t, Watch> watches;
    bool quit = false;
    bool quitMessageSeen = false;  // the program is ending: no Run goes on

    SlimLock postedMutex;
    std::deque<Callback> posted;

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<State*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self != nullptr && msg == kPostedMessage) {
            self->RunPosted();
            return 0;
        }
        if (self != nullptr && msg == WM_TIMER && wParam == kSystemTimer) {
            self->RunReady();
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }

    std::optional<std::int64_t> EarliestDue() const {
        std::optional<std::int64_t> earliest;
        for (const auto& [id, timer] : timers) {
            if (!earliest || timer.due < *earliest) earliest = timer.due;
        }
        return earliest;
    }

    // Keeps the system timer on the earliest of ours.
    void ArmSystemTimer() {
        if (window == nullptr) return;
        const auto due = EarliestDue();
        if (!due) {
            KillTimer(window, kSystemTimer);
            return;
        }
        const std::int64_t ms = std::clamp<std::int64_t>(*due - NowMs(), USER_TIMER_MINIMUM, 0x7FFFFFFF);
        SetTimer(window, kSystemTimer, static_cast<UINT>(ms), nullptr);
    }

    void RunDueTimers() {
        // Only what is due now and was armed before this turn: a timer that
        // arms another for "now" waits for the next turn.
        const std::int64_t now = NowMs();
        const std::uint64_t armedBefore = nextId;
        for (;;) {
            auto next = timers.end();
            for (auto it = timers.begin(); it != timers.end(); ++it) {
                if (it->first < armedBefore && it->second.due <= now &&
                    (next == timers.end() || it->second.due < next->second.due)) {
                    next = it;
                }
            }
            if (next == timers.end()) break;
            const SharedCallback fn = std::move(next->second.fn);
            timers.erase(next);
            (*fn)();
            if (quit) return;
        }
    }

    void RunReadyWatches() {
        std::vector<std::uint64_t> ids;
        for (const auto& [id, watch] : watches) ids.push_back(id);
        for (const std::uint64_t id : ids) {
            const auto it = watches.find(id);  // an earlier one may have ended it
            if (it == watches.end() || WaitForSingleObject(it->second.handle, 0) != WAIT_OBJECT_0) continue;
            const SharedCallback fn = it->second.fn;  // the watch may end inside
            (*fn)();
            if (quit) return;
        }
    }

    void RunReady() {
        RunReadyWatches();
        if (!quit) RunDueTimers();
        ArmSystemTimer();
    }

    void RunPosted() {
        std::deque<Callback> work;
        {
            const std::lock_guard<SlimLock> lock(postedMutex);
            work.swap(posted);
        }
        for (Callback& fn : work) {
            if (quit) return;
            fn();
        }
    }
};

namespace {

class TimerPending final : public Pending {
public:
    TimerPending(std::weak_ptr<Win32EventLoop::State> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
    ~TimerPending() override {
        if (const auto state = state_.lock()) state->timers.erase(id_);
    }

private:
    std::weak_ptr<Win32EventLoop::State> state_;
    std::uint64_t id_;
};

class WatchPending final : public Pending {
public:
    WatchPending(std::weak_ptr<Win32EventLoop::State> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
    ~WatchPending() override {
        if (const auto state = state_.lock()) state->watches.erase(id_);
    }

private:
    std::weak_ptr<Win32EventLoop::State> state_;
    std::uint64_t id_;
};

}  // namespace

Win32EventLoop::Win32EventLoop() : state_(std::make_shared<State>()) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (!GetClassInfoExW(instance, kLoopWindowClass, &existing)) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &State::WindowProc;
        wc.hInstance = instance;
        wc.lpszClassName = kLoopWindowClass;
        RegisterClassExW(&wc);
    }
    state_->window = CreateWindowExW(0, kLoopWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (state_->window != nullptr)
        SetWindowLongPtrW(state_->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state_.get()));
}

Win32EventLoop::~Win32EventLoop() {
    if (state_->window != nullptr) {
        SetWindowLongPtrW(state_->window, GWLP_USERDATA, 0);
        DestroyWindow(state_->window);
        state_->window = nullptr;
    }
}

PendingPtr Win32EventLoop::After(std::int64_t ms, Callback fn) {
    const std::uint64_t id = state_->nextId++;
    state_->timers[id] = {NowMs() + std::max<std::int64_t>(ms, 0), std::make_shared<Callback>(std::move(fn))};
    state_->ArmSystemTimer();
    return std::make_unique<TimerPending>(state_, id);
}

PendingPtr Win32EventLoop::Watch(std::intptr_t handle, Callback fn) {
    const std::uint64_t id = state_->nextId++;
    state_->watches[id] = {reinterpret_cast<HANDLE>(handle), std::make_shared<Callback>(std::move(fn))};
    return std::make_unique<WatchPending>(state_, id);
}

void Win32EventLoop::Post(Callback fn) {
    bool wake = false;
    {
        const std::lock_guard<SlimLock> lock(state_->postedMutex);
        wake = state_->posted.empty();
        state_->posted.push_back(std::move(fn));
    }
    // One wake-up message stands for everything queued until it is handled.
    if (wake) PostMessageW(state_->window, kPostedMessage, 0, 0);
}

void Win32EventLoop::Quit() {
    state_->quit = true;
    if (state_->window != nullptr) PostMessageW(state_->window, WM_NULL, 0, 0);
}

void Win32EventLoop::Run(const std::function<void()>& betweenEvents) {
    State& s = *state_;
    if (s.quitMessageSeen) return;
    s.quit = false;
    std::vector<HANDLE> handles;
    while (!s.quit) {
        MSG msg;
        for (int n = 0; n < kMessagesPerTurn && !s.quit && NextMessage(msg); ++n) {
            if (msg.message == WM_QUIT) {
                s.quit = true;
                s.quitMessageSeen = true;
                break;
            }
            Handle(msg);
        }
        if (s.quit) break;
        s.RunReady();
        if (s.quit) break;
        if (betweenEvents) betweenEvents();

        handles.clear();
        for (const auto& [id, watch] : s.watches) {
            if (handles.size() == MAXIMUM_WAIT_OBJECTS - 1) break;  // the rest are looked at every turn
            handles.push_back(watch.handle);
        }
        DWORD timeout = INFINITE;
        if (const auto due = s.EarliestDue())
            timeout = static_cast<DWORD>(std::clamp<std::int64_t>(*due - NowMs(), 0, 0x7FFFFFFE));
        // MWMO_INPUTAVAILABLE: wake for messages that were already queued, too.
        MsgWaitForMultipleObjectsEx(static_cast<DWORD>(handles.size()), handles.empty() ? nullptr : handles.data(),
                                    timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

}  // namespace kolt::win32
