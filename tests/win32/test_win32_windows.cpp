// The Windows program's own windows, opened for real under wine on a
// virtual screen (run_window_tests.sh, once per screen density): the order
// Tab visits, where Enter and the focus go, that no caption is cut, and the
// status window's inside size. Keys are posted to the focused control and
// go through the program's own message pump, as typed ones do.
#include "app/base/win32/windows_api.h"
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "about/about_box_layout.h"
#include "about/win32/frm_about.h"
#include "app/base/clock.h"
#include "app/base/context.h"
#include "app/base/contrast_colour.h"
#include "app/base/twips.h"
#include "app/main_window_layout.h"
#include "app/tray_status.h"
#include "app/base/win32/win32_event_loop.h"
#include "app/win32/form1.h"
#include "app/base/win32/win32_text.h"
#include "fakes.h"
#include "recorded_history.h"
#include "history/file_recorder.h"
#include "history/history_window_layout.h"
#include "history/win32/frm_history.h"
#include "status/status_window_layout.h"
#include "status/win32/frm_status.h"

namespace kolt::win32 {
namespace {

using test::FakeProbe;
using test::FakeRandom;
using test::FakeWeb;
using test::MemoryLog;
using test::TempDir;

// The program's own event loop: keys and timers go through it as in the program.
Win32EventLoop& Loop() {
    static Win32EventLoop* loop = new Win32EventLoop;  // lives until the process ends
    return *loop;
}

// Runs the program's loop for about `ms`.
void PumpFor(std::int64_t ms) {
    const PendingPtr stop = Loop().After(ms, [] { Loop().Quit(); });
    Loop().Run();
}

// Lets the windows handle what is queued and what the system sends back.
void Settle() { PumpFor(100); }

void Press(UINT key, bool alt = false) {
    HWND target = GetFocus() != nullptr ? GetFocus() : GetActiveWindow();
    ASSERT_NE(target, nullptr) << "no window takes the key";
    // Bit 29: Alt is held; the system key messages carry it.
    const LPARAM flags = 1 | (alt ? (1 << 29) : 0);
    PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, flags);
    PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, key, flags | (1u << 30) | (1u << 31));
    Settle();
}

std::string NameOfFocus(const BuiltWindow& controls) {
    const layout::Control* c = controls.ControlOf(GetFocus());
    return c != nullptr ? std::string(c->name) : "(no control)";
}

// The controls Tab stops at, in the table's order: labels hand it on.
std::vector<std::string> TabStops(const layout::Window& table) {
    std::vector<std::string> names;
    for (const layout::Control* c : layout::TabOrder(table)) {
        if (c->kind != layout::Kind::Label) names.emplace_back(c->name);
    }
    return names;
}

std::wstring TextOf(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// What the control shows on screen, as 0x00RRGGBB per pixel, row by row.
std::vector<std::uint32_t> Grab(HWND control, const RECT& box) {
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    HDC screen = GetDC(control);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), box.right, -box.bottom, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, box.right, box.bottom, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(first, first + static_cast<std::size_t>(box.right) * box.bottom);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(control, screen);
    for (auto& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

// The text drawn alone, unclipped, black on white, as pixels.
std::vector<std::uint32_t> DrawnAlone(HDC reference, const std::wstring& text, SIZE extent) {
    const int width = extent.cx + 2 * extent.cy + 8;
    const int height = extent.cy + 2;
    HDC dc = CreateCompatibleDC(reference);
    SelectObject(dc, GetCurrentObject(reference, OBJ_FONT));
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutW(dc, extent.cy, 0, text.c_str(), static_cast<int>(text.size()));
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(first, first + static_cast<std::size_t>(width) * height);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    for (auto& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

// From the first column with ink to the last, the background being the
// top-left pixel's colour; underlines included.
int InkSpan(const std::vector<std::uint32_t>& pixels, int width) {
    const std::uint32_t background = pixels[0];
    int first = width;
    int last = -1;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] == background) continue;
        const int x = static_cast<int>(i % static_cast<std::size_t>(width));
        first = std::min(first, x);
        last = std::max(last, x);
    }
    return last >= first ? last - first + 1 : 0;
}

// A cut caption leaves its ink in the box's outermost column on the side
// its text runs towards (both sides for text that is centred or anchored
// right): the letter goes on past it. The background is the colour of the
// box's top-left pixel. Only what lies inside the window and outside every
// other control (a label may lie over a picture or touch a box) counts.
void ExpectNoInkAtTheSides(const BuiltWindow& controls, HWND control, RECT box, layout::Align align,
                           const std::string& where) {
    const HWND parent = GetParent(control);
    RECT client{};
    GetClientRect(parent, &client);
    std::vector<RECT> others;
    for (const layout::Control& c : controls.table().controls) {
        HWND other = controls.HandleOf(c);
        if (other == control || other == nullptr || !IsWindowVisible(other)) continue;
        RECT r{};
        GetWindowRect(other, &r);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        others.push_back(r);
    }
    const auto counts = [&](int x, int y) {
        POINT at{x, y};
        MapWindowPoints(control, parent, &at, 1);
        if (!PtInRect(&client, at)) return false;
        for (const RECT& r : others) {
            if (PtInRect(&r, at)) return false;
        }
        return true;
    };
    const std::vector<std::uint32_t> pixels = Grab(control, box);
    const std::uint32_t background = pixels[0];
    const int last = box.right - 1;
    for (int y = 0; y < box.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * box.right;
        const bool leftInk = align != layout::Align::Left && counts(0, y) && pixels[row] != background;
        const bool rightInk = counts(last, y) && pixels[row + last] != background;
        EXPECT_FALSE(leftInk) << where << ": ink in the left column, row " << y;
        EXPECT_FALSE(rightInk) << where << ": ink in the right column, row " << y;
        if (leftInk || rightInk) return;
    }
}

// Every label, link and check box of the window shows its whole caption:
// its text, measured in its own font, fits the box it has on screen.
void ExpectCaptionsWhole(const BuiltWindow& controls, const char* window) {
    int measured = 0;
    for (const layout::Control& c : controls.table().controls) {
        const bool boxed = c.kind == layout::Kind::CheckBox || c.kind == layout::Kind::Option;
        if (c.kind != layout::Kind::Label && c.kind != layout::Kind::Link && !boxed) continue;
        HWND hwnd = controls.HandleOf(c);
        if (hwnd == nullptr || !IsWindowVisible(hwnd)) continue;
        // As shown: an access key's mark is an underline, not a character.
        const std::wstring text = Widen(layout::PlainCaption(Narrow(TextOf(hwnd))));
        if (text.empty()) continue;
        RECT box{};
        GetClientRect(hwnd, &box);
        const auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
        HDC dc = GetDC(hwnd);
        HGDIOBJ old = SelectObject(dc, font);
        const std::string where = std::string(window) + "." + std::string(c.name) + " \"" + Narrow(text) +
                                  "\" at " + std::to_string(controls.dpi()) + " dpi";
        if (boxed) {
            // The box and the gap before its text, as the button lays them out.
            SIZE ideal{};
            ASSERT_TRUE(SendMessageW(hwnd, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal))) << where;
            EXPECT_LE(ideal.cx, box.right) << where;
        } else if (text.find(L'\n') == std::wstring::npos) {
            SIZE extent{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
            EXPECT_LE(extent.cx, box.right) << where << ": text " << extent.cx << " px, box " << box.right;
            // What the box shows is as wide as the text drawn whole.
            const int whole = InkSpan(DrawnAlone(dc, text, extent), extent.cx + 2 * extent.cy + 8);
            const int shown = InkSpan(Grab(hwnd, box), box.right);
            EXPECT_GE(shown, whole) << where << ": " << shown << " px of its " << whole << " px shown";
            EXPECT_LE(extent.cy, box.bottom) << where << ": text " << extent.cy << " px high, box " << box.bottom;
        } else {
            // Lines as the label breaks them.
            RECT needed{0, 0, box.right, 0};
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
                      DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
            EXPECT_LE(needed.right, box.right) << where;
            EXPECT_LE(needed.bottom, box.bottom) << where << ": text " << needed.bottom << " px high";
        }
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
        // A check box's (or option's) left column is its box's frame.
        if (!boxed) ExpectNoInkAtTheSides(controls, hwnd, box, c.align, where);
        ++measured;
    }
    EXPECT_GT(measured, 0) << window;
}

// The density the script set up, when it says so.
void ExpectDensity(int dpi) {
    if (const char* wanted = std::getenv("KOLT_TEST_DPI")) EXPECT_EQ(dpi, std::atoi(wanted));
}

AppState TallyOf(int kinds) {
    AppState state;
    for (auto& slot : state.resultTally) slot = TallySlot{-1, "XXX", 0};
    for (int i = 0; i < kinds; ++i) {
        state.resultTally[static_cast<std::size_t>(i)] =
            TallySlot{-1, i == 0 ? "A real live computer!" : "No one at that IP " + std::to_string(i), i + 1};
        state.tallyTotal += i + 1;
    }
    state.tallyKinds = kinds;
    state.startTime = 1'000'000'000;
    return state;
}

// Writes what the window shows to a BMP file, where a screenshot folder is
// given (KOLT_SCREENSHOTS).
void SaveShot(HWND window, const char* name) {
    const char* folder = std::getenv("KOLT_SCREENSHOTS");
    if (folder == nullptr) return;
    RECT box{};
    GetClientRect(window, &box);
    const std::vector<std::uint32_t> pixels = Grab(window, box);
    BITMAPINFOHEADER header{sizeof header, box.right, -box.bottom, 1, 32, BI_RGB};
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size() * 4);
    const std::string path = std::string(folder) + "\\" + name;
    HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(out, &file, sizeof file, &written, nullptr);
    WriteFile(out, &header, sizeof header, &written, nullptr);
    WriteFile(out, pixels.data(), static_cast<DWORD>(pixels.size() * 4), &written, nullptr);
    CloseHandle(out);
}

// The main window over stand-ins for the network; a real clock, as Exit
// waits a real second. One window for all its tests: the main window's
// end ends the program's message loop for good, so it closes only in the
// last test of all.
struct MainWindowParts {
    TempDir dir;
    AppState state;
    SystemClock clock;
    FakeRandom random;
    test::FakeClock fakeClock;  // the stand-ins answer through a loop of their own; no run is made here
    test::FakeLoop fakeLoop{fakeClock};
    FakeProbe probe{fakeLoop};
    FakeWeb web{fakeLoop};
    MemoryLog log;
    Services svc{Loop(), clock, random, probe, web, log, dir.File("koltpinger.ini"), dir.File("KoltPinger.log"),
                 platform::DateTimeSeparators{}, RunOptions{}};
    test::RecordedMorning morning;
    FrmHistory* history = nullptr;  // the History window the menu opened, while open
    Form1 form{state, svc, HooksOpeningHistory()};

    Form1Hooks HooksOpeningHistory() {
        Form1Hooks hooks;
        hooks.makeHistoryWindow = [this](HWND) -> std::unique_ptr<SecondaryWindow> {
            auto made = std::make_unique<FrmHistory>(&morning.recorder, morning.path, morning.clock, nullptr);
            history = made.get();
            return made;
        };
        return hooks;
    }
};

MainWindowParts& Main() {
    static MainWindowParts* parts = [] {
        auto* made = new MainWindowParts;  // lives until the process ends
        made->form.Form_Load();
        made->form.Show();
        return made;
    }();
    return *parts;
}

class MainWindow : public ::testing::Test {
protected:
    Form1* form = nullptr;

    void SetUp() override {
        form = &Main().form;
        ASSERT_TRUE(IsWindow(form->hwnd()));
        SetForegroundWindow(form->hwnd());
        SetFocus(Control(form1::Ctl::ctlPinged));
        Settle();
        ExpectDensity(form->controls().dpi());
    }
    HWND Control(form1::Ctl c) const { return form->controls().Get(c); }
};

TEST_F(MainWindow, TabVisitsEveryControlInTheTablesOrderAndComesRound) {
    const std::vector<std::string> stops = TabStops(kMainWindowLayout);
    ASSERT_EQ(stops.size(), 5u);  // the message box, Start, EXIT, the check box, the name box
    EXPECT_EQ(NameOfFocus(form->controls()), stops[0]);
    for (std::size_t i = 1; i <= stops.size(); ++i) {
        Press(VK_TAB);
        EXPECT_EQ(NameOfFocus(form->controls()), stops[i % stops.size()]) << "after Tab " << i;
    }
}

TEST_F(MainWindow, CaptionsShowWhole) { ExpectCaptionsWhole(form->controls(), "Form1"); }

TEST_F(MainWindow, ReturningWindowGivesTheFocusToAControl) {
    // As a run does: Start has the focus and is disabled, the window goes
    // to the tray, and at the end it comes back and Start is enabled.
    SetFocus(Control(form1::Ctl::btnStart));
    form->SetStartEnabled(false);
    form->HideToTray();
    Settle();
    form->RemoveTrayIcon();
    form->ShowMain();
    form->FormActivate();
    form->SetStartEnabled(true);
    SetForegroundWindow(form->hwnd());
    Settle();
    EXPECT_NE(form->controls().ControlOf(GetFocus()), nullptr) << "the focus is on no control";
}

TEST_F(MainWindow, IconPutBackForTheLostNoticeShowsTheLastPingNotTheCheck) {
    // A run whose check found the connection gone: the tray showed the
    // check, then the window came back and took the icon away.
    Main().state.lastPing = PingRecord{1'000'000'000, "127.0.0.9", ipstatus::kSuccess, "", true};
    form->HideToTray();
    form->ShowTrayStatus(CurrentTrayStatus(Context{Main().state, *form, Main().svc}, true));
    ASSERT_EQ(form->ShownTrayState(), TrayState::Checking);
    form->RemoveTrayIcon();
    form->ShowMain();
    Settle();
    form->ShowDesktopNotification("Connection lost", "The connection check reached no web site.");
    EXPECT_EQ(form->ShownTrayState(), TrayState::Answered);
    form->RemoveTrayIcon();
    Main().state.lastPing.reset();
}

TEST_F(MainWindow, RunsIconGoesWithTheReturnUnlessTheLostNoticeKeepsIt) {
    // The end of a run: the window comes back and, in the same step, the
    // notice may follow. An icon taken down and put up again is docked
    // anew, which under wine takes the activation from the window.
    Main().state.lastPing = PingRecord{1'000'000'000, "127.0.0.9", ipstatus::kSuccess, "", true};
    for (const bool notice : {false, true}) {
        form->HideToTray();
        form->ShowTrayStatus(CurrentTrayStatus(Context{Main().state, *form, Main().svc}, true));
        Settle();
        form->FormActivate();
        form->ShowMain();
        EXPECT_TRUE(form->TrayIconShown()) << "taken down at once, notice " << notice;
        if (notice) form->ShowDesktopNotification("Connection lost", "The connection check reached no web site.");
        Settle();
        EXPECT_EQ(form->TrayIconShown(), notice) << "notice " << notice;
        if (notice) EXPECT_EQ(form->ShownTrayState(), TrayState::Answered);
        form->RemoveTrayIcon();
    }
    Main().state.lastPing.reset();
}

// The menus offer what the logic offers, as they open: during "Bye" the
// File menu's Start and Exit are greyed; otherwise Start is offered while
// no run is under way.
TEST_F(MainWindow, MenusOfferWhatTheLogicOffersAsTheyOpen) {
    const HMENU file = GetSubMenu(GetMenu(form->hwnd()), 0);
    ASSERT_NE(file, nullptr);
    const auto greyed = [file](MenuCommand command) {
        const UINT id = static_cast<UINT>(2000 + static_cast<int>(command));  // the items' ids (form1.cpp)
        return (GetMenuState(file, id, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    for (const bool leaving : {true, false}) {
        Main().state.leaving = leaving;
        SendMessageW(form->hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
        EXPECT_EQ(greyed(MenuCommand::Start), leaving) << "leaving " << leaving;
        EXPECT_EQ(greyed(MenuCommand::Exit), leaving) << "leaving " << leaving;
        EXPECT_EQ(greyed(MenuCommand::ResumeWhenBack), leaving) << "leaving " << leaving;
    }
}

// A box the run raises opens without a loop of its own: the call returns at
// once, the window takes no input while the box is open, the answer comes
// from the program's loop, and a box dropped unanswered (the run ended by
// a tray Exit) goes and gives the window back.
TEST_F(MainWindow, ARunsBoxOpensWithoutALoopOfItsOwn) {
    int answered = 0;
    PendingPtr box = form->AskMessageBox("Start failed: 5 - Out of luck", kAppTitle, mb::kOk,
                                         [&answered](int answer) { answered = answer; });
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(IsWindowEnabled(form->hwnd()));
    Settle();
    const HWND shown = GetForegroundWindow();
    EXPECT_NE(shown, form->hwnd());
    EXPECT_EQ(GetAncestor(GetFocus(), GA_ROOT), shown) << "the focus is not in the box";
    EXPECT_EQ(answered, 0);
    Press(VK_RETURN);
    for (int i = 0; i < 20 && answered == 0; ++i) Settle();  // the box goes first, which takes wine a moment
    EXPECT_EQ(answered, answer::kOk);
    EXPECT_TRUE(IsWindowEnabled(form->hwnd()));
    box.reset();

    // Yes or No must be chosen: Esc leaves the box open; dropped, it goes.
    box = form->AskMessageBox("Go on?", kAppTitle, mb::kYesNo | mb::kIconQuestion,
                              [&answered](int answer) { answered = answer; });
    Settle();
    const HWND question = GetForegroundWindow();
    answered = 0;
    Press(VK_ESCAPE);
    EXPECT_EQ(answered, 0);
    EXPECT_TRUE(IsWindowVisible(question));
    box.reset();
    Settle();
    EXPECT_FALSE(IsWindow(question));
    EXPECT_TRUE(IsWindowEnabled(form->hwnd()));
    EXPECT_EQ(answered, 0);
}

// Last of the main window's own tests: the check box stays locked.
TEST_F(MainWindow, LockedLogEventsStaysReadableOnEveryStatusColour) {
    HWND box = Control(form1::Ctl::ctlLoggingYN);
    form->LockLoggingChecked();
    ASSERT_FALSE(IsWindowEnabled(box));
    RECT area{};
    GetClientRect(box, &area);
    for (const Rgb colour : {colours::idle, colours::checking, colours::running, colours::ending}) {
        form->SetStatusColour(colour);
        // The caption's ink: what stands out most from the background,
        // right of the check mark's box.
        const std::vector<std::uint32_t> pixels = Grab(box, area);
        double best = 1;
        for (int y = 0; y < area.bottom; ++y) {
            for (int x = area.right / 4; x < area.right; ++x) {
                const std::uint32_t p = pixels[static_cast<std::size_t>(y) * area.right + x];
                best = std::max(best, Contrast(Rgb{int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)}, colour));
            }
        }
        EXPECT_GE(best, 4.5) << "on " << colour.r << "," << colour.g << "," << colour.b;
    }
}

class AboutBox : public ::testing::Test {
protected:
    FakeRandom random;
    std::unique_ptr<FrmAbout> about;

    void SetUp() override {
        about = std::make_unique<FrmAbout>(nullptr, AboutActions{}, random, nullptr);
        ASSERT_TRUE(about->IsOpen());
        ShowWindow(about->hwnd(), SW_SHOW);
        SetForegroundWindow(about->hwnd());
        SetFocus(about->controls().Get(frm_about::Ctl::cmdOK));
        Settle();
        ExpectDensity(about->controls().dpi());
    }
};

TEST_F(AboutBox, TabVisitsEveryControlInTheTablesOrderAndComesRound) {
    const std::vector<std::string> stops = TabStops(kAboutBoxLayout);
    ASSERT_EQ(stops.size(), 3u);  // OK, System Info..., the disclaimer
    EXPECT_EQ(NameOfFocus(about->controls()), stops[0]);
    for (std::size_t i = 1; i <= stops.size(); ++i) {
        Press(VK_TAB);
        EXPECT_EQ(NameOfFocus(about->controls()), stops[i % stops.size()]) << "after Tab " << i;
    }
}

TEST_F(AboutBox, EnterInTheDisclaimerClosesTheBox) {
    SetFocus(about->controls().Get(frm_about::Ctl::lblDisclaimer));
    Settle();
    ASSERT_EQ(NameOfFocus(about->controls()), "lblDisclaimer");
    Press(VK_RETURN);
    EXPECT_FALSE(about->IsOpen());
}

TEST_F(AboutBox, CaptionsShowWhole) { ExpectCaptionsWhole(about->controls(), "frmAbout"); }

// The same figures as the Linux program's test: both take the inside from
// the shared plan.
TEST(StatusWindow, InsideSizeIsThePlansAndCaptionsShowWhole) {
    struct Case {
        int rows;
        int insideWidthTwips;
        int insideHeightTwips;
    };
    for (const Case c : {Case{0, 2710, 1150}, Case{2, 4770, 1550}, Case{8, 4770, 3050}}) {
        AppState state = TallyOf(c.rows);
        FrmStatus status(nullptr, state, nullptr);
        ASSERT_TRUE(status.IsOpen());
        ShowWindow(status.hwnd(), SW_SHOW);
        Settle();
        const int dpi = status.controls().dpi();
        ExpectDensity(dpi);
        RECT client{};
        GetClientRect(status.hwnd(), &client);
        EXPECT_EQ(client.right, TwipsToPixelsAt(c.insideWidthTwips, dpi)) << c.rows << " rows at " << dpi;
        EXPECT_EQ(client.bottom, TwipsToPixelsAt(c.insideHeightTwips, dpi)) << c.rows << " rows at " << dpi;
        ExpectCaptionsWhole(status.controls(), "frmStatus");
    }
}

// The History window over a recorded morning: Tab in the table's order,
// captions whole, the outage drawn in red where it lies and listed, the
// choice of range by its access key.
class HistoryWindow : public ::testing::Test {
protected:
    test::RecordedMorning morning;
    std::unique_ptr<FrmHistory> window;

    void SetUp() override {
        window = std::make_unique<FrmHistory>(&morning.recorder, morning.path, morning.clock, nullptr);
        ASSERT_TRUE(window->IsOpen());
        ShowWindow(window->hwnd(), SW_SHOW);
        SetForegroundWindow(window->hwnd());
        SetFocus(window->controls().Get(frm_history::Ctl::btnClose));
        Settle();
        ExpectDensity(window->controls().dpi());
    }
    HWND Control(frm_history::Ctl c) const { return window->controls().Get(c); }
};

// The three ranges are one stop, as a group of options is on Windows: Tab
// reaches the one chosen, the arrow keys move the choice.
TEST_F(HistoryWindow, TabVisitsTheTablesOrderWithTheRangesAsOneStop) {
    std::vector<std::string> stops;
    for (const std::string& name : TabStops(kHistoryWindowLayout)) {
        if (name != "optWeek" && name != "optMonth") stops.push_back(name);
    }
    ASSERT_EQ(stops, (std::vector<std::string>{"btnClose", "optDay", "ctlOutages", "ctlUptime"}));
    EXPECT_EQ(NameOfFocus(window->controls()), stops[0]);
    for (std::size_t i = 1; i <= stops.size(); ++i) {
        Press(VK_TAB);
        EXPECT_EQ(NameOfFocus(window->controls()), stops[i % stops.size()]) << "after Tab " << i;
    }
    Press(VK_TAB);
    ASSERT_EQ(NameOfFocus(window->controls()), "optDay");
    Press(VK_RIGHT);
    EXPECT_EQ(NameOfFocus(window->controls()), "optWeek");
    EXPECT_EQ(window->range(), history::HistoryRange::Week);
}

TEST_F(HistoryWindow, CaptionsShowWhole) { ExpectCaptionsWhole(window->controls(), "frmHistory"); }

TEST_F(HistoryWindow, TheOutageIsDrawnWhereItLiesAndListed) {
    EXPECT_EQ(Narrow(TextOf(Control(frm_history::Ctl::ctlOutages))), "09/09/2001 10:00:00 to 09/09/2001 10:12:00, 12 min");
    EXPECT_EQ(Narrow(TextOf(Control(frm_history::Ctl::ctlUptime))).substr(0, 31), "09/09/2001  94.28%, down 12 min");
    EXPECT_EQ(Narrow(TextOf(Control(frm_history::Ctl::lblSummary))), "Up 94.28% of the time watched; 1 outage.");
    const history::PlotGeometry g = window->Geometry();
    RECT box{};
    GetClientRect(Control(frm_history::Ctl::picTimeline), &box);
    const std::vector<std::uint32_t> pixels = Grab(Control(frm_history::Ctl::picTimeline), box);
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * box.right + x]; };
    int reds = 0;
    for (const history::PlotRect& r : g.rects) {
        if (!(r.colour == history::plot_colours::kDown)) continue;
        ++reds;
        EXPECT_EQ(at(r.left + r.width / 2, r.top + r.height / 2), 0xDC0000u);
        EXPECT_LE(std::abs(r.width - g.band.width * 12 / 1440), 1);
    }
    EXPECT_EQ(reds, 1);
    int navy = 0;
    for (int y = g.chart.top; y < g.chart.top + g.chart.height; ++y) {
        for (int x = g.chart.left; x < g.chart.left + g.chart.width; ++x) navy += at(x, y) == 0x000080u;
    }
    EXPECT_GT(navy, 50);
    SaveShot(window->hwnd(), "history-window-win32.bmp");
}

TEST_F(HistoryWindow, TheRangesAccessKeysChooseAndNewRecordsAreFollowed) {
    Press('7', true);
    EXPECT_EQ(window->range(), history::HistoryRange::Week);
    EXPECT_EQ(SendMessageW(Control(frm_history::Ctl::optWeek), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(Control(frm_history::Ctl::optDay), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(window->view().bins.size(), 168u);
    Press('3', true);
    EXPECT_EQ(window->range(), history::HistoryRange::Month);
    morning.clock.Advance(30);
    morning.recorder.Checked("www.example.com", false);
    Settle();
    EXPECT_EQ(window->view().listed.size(), 2u);
    EXPECT_EQ(Narrow(TextOf(Control(frm_history::Ctl::ctlOutages))).substr(0, 28), "since 09/09/2001 11:30:30, 0");
    Press(VK_ESCAPE);
    EXPECT_FALSE(window->IsOpen());
}

// From the File menu: a window of its own, not modal, the outage drawn.
TEST_F(MainWindow, HistoryFromTheFileMenuIsNotModal) {
    HMENU file = GetSubMenu(GetMenu(form->hwnd()), 0);
    ASSERT_NE(file, nullptr);
    UINT id = 0;
    for (int i = 0; i < GetMenuItemCount(file); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(file, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        if (std::wstring(text) == L"&History") id = GetMenuItemID(file, i);
    }
    ASSERT_NE(id, 0u) << "no History in the File menu";
    PostMessageW(form->hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    Settle();
    FrmHistory* history = Main().history;
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(history->IsOpen());
    EXPECT_TRUE(IsWindowVisible(history->hwnd()));
    EXPECT_TRUE(IsWindowEnabled(form->hwnd())) << "the main window waits for the History window";
    EXPECT_EQ(Main().state.runHolds, 0);
    EXPECT_EQ(GetWindow(history->hwnd(), GW_OWNER), nullptr);
    EXPECT_EQ(history->view().listed.size(), 1u);
    SaveShot(history->hwnd(), "history-from-file-menu-win32.bmp");
    // It stays through the main window's trip to the tray and back.
    form->HideToTray();
    Settle();
    form->RemoveTrayIcon();
    form->ShowMain();
    Settle();
    EXPECT_TRUE(history->IsOpen());
    history->Close();
    Settle();
}

// Last of all: Exit ends the program's message loop for good.
class MainWindowExit : public MainWindow {};

TEST_F(MainWindowExit, AltXRightAfterTheWindowReturnsEndsTheProgram) {
    form->HideToTray();
    Settle();
    form->RemoveTrayIcon();
    form->ShowMain();
    form->FormActivate();
    SetForegroundWindow(form->hwnd());
    Settle();
    Press('X', true);
    for (int i = 0; i < 200 && IsWindow(form->hwnd()); ++i) PumpFor(20);
    EXPECT_FALSE(IsWindow(form->hwnd())) << "Alt+X did not end the program";
}

}  // namespace
}  // namespace kolt::win32

int main(int argc, char** argv) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
