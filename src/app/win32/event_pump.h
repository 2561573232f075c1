// The one thread's message handling: what a yield does, a wait that costs no
// processor time, and the loop of a modal window.
#pragma once

#include "app/win32/windows_api.h"

#include <cstdint>
#include <functional>

namespace kolt::win32 {

// Windows whose keys are handled as a dialog's: Tab, Enter, Esc and the
// access keys.
void AddDialogWindow(HWND window);
void RemoveDialogWindow(HWND window);

// Sees every key message first; true when it has handled it (F1).
void SetKeyFilter(std::function<bool(const MSG&)> filter);

// Handles every message that is pending, then returns. False once the
// quit message has been seen (then and every time after).
bool PumpPending();
bool QuitSeen();

// Handles messages until `nowMs()` reaches `deadlineMs`, `stop()` turns
// true or the quit message comes; sleeps in between.
void PumpUntil(std::int64_t deadlineMs, const std::function<std::int64_t()>& nowMs,
               const std::function<bool()>& stop);

// Sleeps until a message or the time-out, then handles what came.
void PumpFor(DWORD milliseconds);

// Disables `owner`, handles messages until `window` is gone, enables
// `owner` again: a modal window inside whatever loop called it.
void RunModal(HWND window, HWND owner);

}  // namespace kolt::win32
