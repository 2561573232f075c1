// The yardstick for the Windows program's start-up time and memory under
// wine: a plain Win32 window with one push button, built the same way
// (mingw-w64, statically linked, common controls version 6 not asked for).
// Built a second time as minimal_win32_window_themed, with the common
// controls' version 6 asked for and started, as the program has them for
// its themed controls: the part of the cost that choice alone brings.
#include <windows.h>
#ifdef KOLT_THEMED_CONTROLS
#include <commctrl.h>
#endif

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
#ifdef KOLT_THEMED_CONTROLS
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
#endif
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"MinimalWin32Window";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Minimal Win32 Window", WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 553, 256, nullptr, nullptr, instance, nullptr);
    CreateWindowExW(0, L"BUTTON", L"&Start", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 8, 180, 49, 25, window,
                    reinterpret_cast<HMENU>(1), instance, nullptr);
    ShowWindow(window, show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
