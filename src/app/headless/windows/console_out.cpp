#include "app/headless/windows/console_out.h"

#include "app/base/win32/win32_text.h"

namespace kolt::win32 {

namespace {

bool Usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

}  // namespace

ConsoleOut::ConsoleOut(HANDLE handle) : handle_(handle) {
    DWORD mode = 0;
    console_ = Usable(handle_) && GetConsoleMode(handle_, &mode) != 0;
}

bool ConsoleOut::WriteLine(const std::string& line) {
    if (!Usable(handle_)) return true;
    const std::string text = line + "\n";
    DWORD written = 0;
    if (console_) {
        // A console shows UTF-16 as it is; bytes would go through its code page.
        const std::wstring wide = Widen(text);
        return WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
    }
    return WriteFile(handle_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
}

bool AttachParentConsole() {
    static const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    return attached;
}

HANDLE StandardHandle(bool error) {
    HANDLE handle = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (Usable(handle)) return handle;
    if (!AttachParentConsole()) return nullptr;
    static const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    return console;
}

}  // namespace kolt::win32
