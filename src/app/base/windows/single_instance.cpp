#include "app/base/windows/single_instance.h"

#include <cstdint>
#include <cwchar>

namespace kolt {

namespace {

// "Local\": one copy per logged-on session, as each desktop has its own
// tray; a copy in another session (a second user, a remote desktop) is
// none of ours.
constexpr const wchar_t* kMutexName = L"Local\\KoltRuduzo.SingleInstance";
constexpr const wchar_t* kWindowBlockName = L"Local\\KoltRuduzo.MainWindow";

// Written by the first copy once its window exists.
struct WindowBlock {
    std::uint64_t window;
    std::uint32_t processId;
};

// Asks the first copy's window to come forward. The block may still be
// empty while the first copy starts: look again for a short while.
void AskFirstCopy() {
    for (int attempt = 0; attempt < 40; ++attempt) {
        HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, kWindowBlockName);
        if (mapping != nullptr) {
            WindowBlock block{};
            if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof block)) {
                block = *static_cast<const WindowBlock*>(view);
                UnmapViewOfFile(view);
            }
            CloseHandle(mapping);
            const HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(block.window));
            DWORD owner = 0;
            wchar_t className[64] = {};
            if (window != nullptr && GetWindowThreadProcessId(window, &owner) != 0 && owner == block.processId &&
                GetClassNameW(window, className, 64) > 0 &&
                std::wcscmp(className, SingleInstance::kMainWindowClass) == 0) {
                // This copy was just started by the user and may pass the
                // right to take the foreground on.
                AllowSetForegroundWindow(owner);
                PostMessageW(window, SingleInstance::ComeForwardMessage(), 0, 0);
                return;
            }
        }
        Sleep(50);
    }
}

}  // namespace

SingleInstance::~SingleInstance() {
    if (mapping_ != nullptr) CloseHandle(mapping_);
    if (mutex_ != nullptr) CloseHandle(mutex_);
}

UINT SingleInstance::ComeForwardMessage() {
    static const UINT message = RegisterWindowMessageW(L"KoltRuduzo.ComeForward");
    return message;
}

bool SingleInstance::BecomePrimary() {
    mutex_ = CreateMutexW(nullptr, FALSE, kMutexName);
    if (mutex_ == nullptr) {
        // ERROR_ACCESS_DENIED: an object of that name belongs to someone
        // who shut us out, so a copy of ours is as good as running.
        if (GetLastError() == ERROR_ACCESS_DENIED) {
            AskFirstCopy();
            return false;
        }
        return true;  // no mutex at all: run alone rather than not at all
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        AskFirstCopy();
        return false;
    }
    return true;
}

void SingleInstance::Publish(HWND mainWindow) {
    if (mapping_ == nullptr) {
        mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(WindowBlock),
                                      kWindowBlockName);
    }
    if (mapping_ == nullptr) return;
    if (void* view = MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, sizeof(WindowBlock))) {
        auto* block = static_cast<WindowBlock*>(view);
        block->window = reinterpret_cast<std::uintptr_t>(mainWindow);
        block->processId = GetCurrentProcessId();
        UnmapViewOfFile(view);
    }
}

}  // namespace kolt
