#include "app/headless/windows/headless_windows.h"

#include <atomic>
#include <memory>
#include <string>

#include "app/base/win32/win32_event_loop.h"
#include "app/headless/headless_program.h"
#include "app/headless/headless_view.h"
#include "app/headless/windows/console_out.h"
#include "app/run_loop.h"
#include "app/base/windows/single_instance.h"
#include "connect/windows/wininet_opener.h"
#include "ping/system_probe.h"

namespace kolt::win32 {

namespace {

// What the console's handler thread may reach: it only posts to the loop.
std::atomic<Win32EventLoop*> gLoop{nullptr};
HeadlessProgram* gProgram = nullptr;  // the loop's thread only
HANDLE gEnded = nullptr;              // signalled once the program has ended as Exit does

// What is still waiting for standard output or error at the end gets this
// long to go; a reader that does not take it by then loses it.
constexpr DWORD kLastWordsMs = 200;

BOOL WINAPI OnConsoleEvent(DWORD type) {
    switch (type) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            break;
        default:
            return FALSE;
    }
    Win32EventLoop* loop = gLoop.load();
    if (loop == nullptr) return FALSE;
    loop->Post([] {
        if (gProgram != nullptr) gProgram->Stop();
    });
    // For a closed console the system ends the process as soon as this
    // returns: wait (a little less than the system's own limit) until the
    // exit line is in the log.
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT && gEnded != nullptr) WaitForSingleObject(gEnded, 4000);
    return TRUE;
}

}  // namespace

int RunHeadless(const StartupAnswer& answer) {
    AttachParentConsole();
    ConsoleOut out(StandardHandle(false));
    ConsoleOut err(StandardHandle(true));

    SingleInstance instanceGuard;
    if (!instanceGuard.BecomePrimary()) {
        err.WriteLine(kAlreadyRunningText);
        err.Finish(kLastWordsMs);
        return kHeadlessExitFailed;
    }

    Win32EventLoop loop;
    Program program(
        loop, answer.commandLine, [](EventLoop& l) { return MakeSystemProbe(&l); },
        [](EventLoop& l) -> std::unique_ptr<WebOpener> { return std::make_unique<WinInetOpener>(&l); });

    std::unique_ptr<HeadlessProgram> headless;
    HeadlessView view(
        loop, [&out](const std::string& line) { out.WriteLine(line); },
        [&err](const std::string& line) { err.WriteLine(line); }, answer.commandLine.log, [&loop] { loop.Quit(); });
    headless = std::make_unique<HeadlessProgram>(program.state(), view, program.services(), answer.commandLine);

    gEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    gProgram = headless.get();
    gLoop.store(&loop);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);

    PendingPtr pressStart = loop.After(0, [&headless] { headless->Start(); });
    loop.Run();
    EndRun(headless->context());
    view.Flush();
    out.Finish(kLastWordsMs);
    err.Finish(kLastWordsMs);

    gLoop.store(nullptr);
    gProgram = nullptr;
    if (gEnded != nullptr) SetEvent(gEnded);
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    return headless->exitCode();
}

}  // namespace kolt::win32
