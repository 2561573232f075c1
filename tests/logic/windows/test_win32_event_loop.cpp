// The Windows program's one event loop, under wine: timers in the order
// they are due, watched events, work handed over from other threads, and
// whatever is let go of never calling back.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/base/win32/win32_event_loop.h"

namespace kolt::test {
namespace {

using win32::Win32EventLoop;

TEST(Win32EventLoop, TimersFireOnceInTheOrderTheyAreDue) {
    Win32EventLoop loop;
    std::string fired;
    std::vector<PendingPtr> timers;
    for (const auto& [ms, name] : std::vector<std::pair<int, char>>{{60, 'c'}, {0, 'a'}, {30, 'b'}, {45, 'x'}}) {
        timers.push_back(loop.After(ms, [&fired, name = name] { fired += name; }));
    }
    timers[3].reset();  // 'x' is let go of before it is due
    const PendingPtr end = loop.After(120, [&loop] { loop.Quit(); });
    loop.Run();
    EXPECT_EQ(fired, "abc");
}

TEST(Win32EventLoop, ATimerMayLetGoOfItselfAndArmTheNext) {
    Win32EventLoop loop;
    int beats = 0;
    PendingPtr timer;
    std::function<void()> beat = [&] {
        timer = loop.After(1, ++beats < 5 ? beat : std::function<void()>([&loop] { loop.Quit(); }));
    };
    timer = loop.After(0, beat);
    loop.Run();
    EXPECT_EQ(beats, 5);
}

TEST(Win32EventLoop, AWatchedEventCallsBackUntilTheWatchIsLetGo) {
    Win32EventLoop loop;
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE ignored = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    int calls = 0;
    PendingPtr watch;
    watch = loop.Watch(reinterpret_cast<std::intptr_t>(event), [&] {
        ++calls;
        watch.reset();
        loop.Quit();
    });
    PendingPtr dropped = loop.Watch(reinterpret_cast<std::intptr_t>(ignored), [] { FAIL() << "a dropped watch called"; });
    dropped.reset();
    std::thread setter([event] { SetEvent(event); });
    loop.Run();
    setter.join();
    EXPECT_EQ(calls, 1);
    CloseHandle(event);
    CloseHandle(ignored);
}

TEST(Win32EventLoop, WorkPostedFromOtherThreadsRunsOnTheLoopsThread) {
    Win32EventLoop loop;
    const DWORD loopThread = GetCurrentThreadId();
    std::vector<DWORD> ranOn;
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i) {
        workers.emplace_back([&] {
            loop.Post([&] {
                ranOn.push_back(GetCurrentThreadId());
                if (ranOn.size() == 3) loop.Quit();
            });
        });
    }
    loop.Run();
    for (std::thread& w : workers) w.join();
    EXPECT_EQ(ranOn, std::vector<DWORD>(3, loopThread));
}

// The quit message, whoever took it first, ends the loop.
TEST(Win32EventLoop, TheQuitMessageEndsTheLoop) {
    Win32EventLoop loop;
    bool after = false;
    const PendingPtr quit = loop.After(0, [] { PostQuitMessage(0); });
    const PendingPtr late = loop.After(5'000, [&after] { after = true; });
    loop.Run();
    EXPECT_FALSE(after);
}

}  // namespace
}  // namespace kolt::test
