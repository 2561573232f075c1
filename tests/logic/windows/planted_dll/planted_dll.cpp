// A DLL planted beside the program under a system DLL's name: when it is
// loaded, it appends to NAME.dll.loaded beside itself the modules on the
// stack that loaded it (the program's own, or the system's own start-up),
// and does nothing else.
#include <windows.h>

namespace {

void Append(HANDLE file, const wchar_t* text) {
    char bytes[MAX_PATH];
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
    DWORD written = 0;
    if (n > 1) WriteFile(file, bytes, static_cast<DWORD>(n - 1), &written, nullptr);
}

void RecordLoad(HINSTANCE self) {
    wchar_t path[MAX_PATH + 8] = {};
    const DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    lstrcatW(path, L".loaded");
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    void* frames[62] = {};
    const USHORT count = RtlCaptureStackBackTrace(0, 62, frames, nullptr);
    Append(file, L"loaded from:");
    HMODULE last = nullptr;
    for (USHORT i = 0; i < count; ++i) {
        HMODULE module = nullptr;
        if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                static_cast<LPCWSTR>(frames[i]), &module) ||
            module == last || module == self)
            continue;
        last = module;
        wchar_t name[MAX_PATH] = {};
        if (GetModuleFileNameW(module, name, MAX_PATH) == 0) continue;
        const wchar_t* base = name;
        for (const wchar_t* p = name; *p != 0; ++p)
            if (*p == L'\\' || *p == L'/') base = p + 1;
        Append(file, L" ");
        Append(file, base);
    }
    Append(file, L"\r\n");
    CloseHandle(file);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) RecordLoad(self);
    return TRUE;
}
