// The one message loop of the Windows program, and the event loop the logic
// runs on: timers, watched event handles and work handed back from other
// threads are all answered from here, between the window messages. Nothing
// else in the program waits for messages.
#pragma once

#include "app/base/win32/windows_api.h"

#include <cstdint>
#include <functional>
#include <memory>

#include "app/base/event_loop.h"

namespace kolt::win32 {

// Windows whose keys are handled as a dialog's: Tab, Enter, Esc and the
// access keys.
void AddDialogWindow(HWND window);
void RemoveDialogWindow(HWND window);

// Sees every key message first; true when it has handled it (F1).
void SetKeyFilter(std::function<bool(const MSG&)> filter);

class Win32EventLoop final : public EventLoop {
public:
    Win32EventLoop();
    Win32EventLoop(const Win32EventLoop&) = delete;
    Win32EventLoop& operator=(const Win32EventLoop&) = delete;
    ~Win32EventLoop() override;

    PendingPtr After(std::int64_t ms, Callback fn) override;
    // An event object's HANDLE; at most a few dozen at once (the system's
    // wait takes 63 besides the messages).
    PendingPtr Watch(std::intptr_t handle, Callback fn) override;
    void Post(Callback fn) override;

    // Handles messages, timers, watches and posted work until the quit
    // message comes or Quit is called. Once the quit message has come it
    // returns at once; after a Quit it can run again (tests drive windows
    // in turns). `betweenEvents` runs whenever the
    // loop is about to sleep, with none of the program's handlers on the
    // stack.
    void Run(const std::function<void()>& betweenEvents = {});
    // Ends Run at its next turn; callable from any handler.
    void Quit();

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace kolt::win32
