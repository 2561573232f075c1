/*
 * Drives the single thread's Windows message queue: a pass over pending messages, timed waits and
 * a modal loop all go through PumpPending, which routes each message through the key filter,
 * dialog handling or normal dispatch. The dialog list, the key filter and the quit flag are shared
 * by every caller.
 */
#include "app/win32/event_pump.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kolt::win32 {

namespace {

std::vector<HWND>& DialogWindows() {
    static std::vector<HWND> windows;
    return windows;
}

std::function<bool(const MSG&)>& KeyFilter() {
    static std::function<bool(const MSG&)> filter;
    return filter;
}

// Sticky: once WM_QUIT has been taken from the queue, every later pump returns at once.
bool quitSeen = false;

void Handle(MSG& msg) {
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && KeyFilter() && KeyFilter()(msg)) return;
    // A child control's message is matched by its top-level window, which is what the dialog list
    // holds.
    const HWND root = msg.hwnd != nullptr ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    const auto& dialogs = DialogWindows();
    if (root != nullptr && std::find(dialogs.begin(), dialogs.end(), root) != dialogs.end() &&
        IsDialogMessageW(root, &msg)) {
        return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

}  // namespace

void AddDialogWindow(HWND window) { DialogWindows().push_back(window); }

void RemoveDialogWindow(HWND window) {
    auto& dialogs = DialogWindows();
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), window), dialogs.end());
}

void SetKeyFilter(std::function<bool(const MSG&)> filter) { KeyFilter() = std::move(filter); }

bool QuitSeen() { return quitSeen; }

bool PumpPending() {
    if (quitSeen) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quitSeen = true;
            // Stops at the quit message; any messages queued behind it stay in the queue.
            return false;
        }
        Handle(msg);
    }
    return true;
}

void PumpFor(DWORD milliseconds) {
    if (quitSeen) return;
    // MWMO_INPUTAVAILABLE: wake for messages that were already queued, too.
    MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    PumpPending();
}

void PumpUntil(std::int64_t deadlineMs, const std::function<std::int64_t()>& nowMs,
               const std::function<bool()>& stop) {
    while (PumpPending() && !stop()) {
        const std::int64_t remaining = deadlineMs - nowMs();
        if (remaining <= 0) break;
        // Each wait is capped at one minute, which keeps the cast within DWORD; with no messages,
        // 150000 ms remaining waits about 60000, 60000 and then 30000.
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::min<std::int64_t>(remaining, 60'000)),
                                    QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

void RunModal(HWND window, HWND owner) {
    const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    while (IsWindow(window) && PumpPending()) {
        // Handling a message may have destroyed the window, so it is checked again before a wait
        // with no time-out.
        if (!IsWindow(window)) break;
        MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    // The owner is enabled again only if this call disabled it and it still exists.
    if (ownerWasEnabled && IsWindow(owner)) {
        EnableWindow(owner, TRUE);
        // Give the activation back before the modal window's absence hands
        // it to some other program.
        if (IsWindowVisible(owner)) SetActiveWindow(owner);
    }
}

}  // namespace kolt::win32
