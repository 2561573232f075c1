// Kolt Ruduzo on Windows: keeps an idle internet connection from being
// dropped. Reads the options, keeps to one copy per session and wires the
// windows to the logic.
#include "app/base/win32/windows_api.h"
#include <commctrl.h>
#include <cstdlib>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "about/win32/frm_about.h"
#include "app/base/context.h"
#include "app/base/win32/open_message_box.h"
#include "app/base/win32/win32_event_loop.h"
#include "app/run_loop.h"
#include "app/headless/windows/headless_windows.h"
#include "app/startup.h"
#include "app/win32/form1.h"
#include "app/win32/lateness_log.h"
#include "app/base/win32/resource_ids.h"
#include "app/base/windows/single_instance.h"
#include "app/base/win32/win32_text.h"
#include "connect/connection_check.h"
#include "connect/windows/wininet_opener.h"
#include "history/win32/frm_history.h"
#include "ping/system_probe.h"
#include "status/win32/frm_status.h"

namespace {

using namespace kolt::win32;

// The run-time has split the command line already (by the same rules as
// the shell's CommandLineToArgvW, which would load the shell at start).
std::vector<std::string> Arguments() {
    std::vector<std::string> args;
    for (int i = 1; i < __argc; ++i) args.push_back(Narrow(__wargv[i]));
    return args;
}

// A program with windows has no console of its own: write to whatever
// started it (a console, a pipe, a file), or show a box when nothing did.
void Say(const std::string& text, bool isError, const std::string& boxText = {}) {
    HANDLE out = GetStdHandle(isError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if ((out == nullptr || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        out = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    DWORD written = 0;
    if (out != nullptr && out != INVALID_HANDLE_VALUE &&
        WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
        return;
    }
    // The program's own box, which measures its lines with the font it
    // draws them in (the system's box cut the end off its widest line under
    // wine), answered on an event loop of its own: no window exists yet.
    Win32EventLoop loop;
    const kolt::PendingPtr box =
        OpenMessageBox(loop, nullptr, boxText.empty() ? text : boxText, kolt::kAppTitle,
                       kolt::mb::kOk | (isError ? kolt::mb::kIconExclamation : kolt::mb::kIconInformation),
                       [&loop](int) { loop.Quit(); });
    loop.Run();
}

bool IsWindowOfClass(HWND window, const wchar_t* className) {
    wchar_t name[64] = {};
    return window != nullptr && GetClassNameW(window, name, 64) > 0 && lstrcmpW(name, className) == 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // Our options are answered before any window exists.
    const kolt::StartupAnswer answer = kolt::AnswerCommandLine(Arguments());
    if (answer.exitCode) {
        // Without a console the help is laid out for a message box.
        if (!answer.out.empty())
            Say(answer.out, false,
                answer.commandLine.showHelp ? kolt::UsageText(kolt::UsageLayout::MessageBox) : std::string());
        if (!answer.err.empty()) Say(answer.err, true);
        return *answer.exitCode;
    }
    if (answer.commandLine.headless) return kolt::win32::RunHeadless(answer);

    kolt::SingleInstance instanceGuard;
    if (!instanceGuard.BecomePrimary()) return 0;  // the running copy comes forward

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    Win32EventLoop loop;
    kolt::Program program(
        loop, answer.commandLine, [](kolt::EventLoop& l) { return kolt::MakeSystemProbe(&l); },
        [](kolt::EventLoop& l) -> std::unique_ptr<kolt::WebOpener> {
            return std::make_unique<kolt::WinInetOpener>(&l);
        });

    const auto smallIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(KOLT_IDI_APP), IMAGE_ICON,
                                                         GetSystemMetrics(SM_CXSMICON),
                                                         GetSystemMetrics(SM_CYSMICON), 0));
    kolt::AppState& state = program.state();
    Form1* form = nullptr;
    Form1Hooks hooks;
    hooks.makeStatusWindow = [&state, smallIcon](HWND owner) -> std::unique_ptr<SecondaryWindow> {
        return std::make_unique<FrmStatus>(owner, state, smallIcon);
    };
    hooks.makeAboutBox = [&form, &program, smallIcon](HWND owner) -> std::unique_ptr<SecondaryWindow> {
        AboutActions actions;
        actions.startLinkCheck = kolt::LinkCheckOn(form->context());
        actions.openHelp = [&form] { form->OpenHelp(); };
        return std::make_unique<FrmAbout>(owner, std::move(actions), program.random(), smallIcon);
    };
    hooks.makeHistoryWindow = [&program, smallIcon](HWND) -> std::unique_ptr<SecondaryWindow> {
        return std::make_unique<kolt::win32::FrmHistory>(&program.history(), program.history().path(),
                                                          program.services().clock, smallIcon);
    };
    hooks.quit = [&loop] { loop.Quit(); };
    Form1 mainWindow(state, program.services(), std::move(hooks));
    form = &mainWindow;

    // F1 opens the help page from the main window and the About box,
    // whichever of their controls has the focus.
    SetKeyFilter([&mainWindow](const MSG& msg) {
        if (msg.message != WM_KEYDOWN || msg.wParam != VK_F1) return false;
        const HWND root = GetAncestor(msg.hwnd, GA_ROOT);
        if (root != mainWindow.hwnd() && !IsWindowOfClass(root, FrmAbout::kWindowClass)) return false;
        mainWindow.OpenHelp();
        return true;
    });

    const LatenessLog lateness(loop);  // only where a test asks for it

    mainWindow.Form_Load();
    mainWindow.Show();
    instanceGuard.Publish(mainWindow.hwnd());
    if (answer.commandLine.pressStart) mainWindow.PressStartSoon();

    // The process lives as long as the main window: its end stops the loop.
    loop.Run([&mainWindow] { mainWindow.DropClosedWindows(); });
    // Nothing of a run outlives the window it draws in.
    kolt::EndRun(mainWindow.context());
    SetKeyFilter({});
    if (smallIcon != nullptr) DestroyIcon(smallIcon);
    return 0;
}
