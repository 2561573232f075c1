// Every DLL the program loads comes from the system folder, never from the
// folder the program was started from: a copy run from Downloads would
// otherwise run whatever wininet.dll or uxtheme.dll landed beside it.
//
// The loader maps the program's own imports before any of its code runs;
// those are all DLLs Windows takes from the system folder whatever the
// search order (its known DLLs, and the common controls from the
// side-by-side store the manifest names). Every other DLL is delay-loaded
// (cmake/windows/delay_load.cmake), and so loaded here.
#include <windows.h>
#include <delayimp.h>

#include <cstring>

namespace {

// By its whole path in the system folder, and its own imports from there
// too. A bare name would also match a module of that name that something
// else already loaded from elsewhere.
HMODULE LoadFromSystemFolder(const char* name) {
    wchar_t path[MAX_PATH] = {};
    const UINT n = GetSystemDirectoryW(path, MAX_PATH);
    const std::size_t length = std::strlen(name);
    if (n == 0 || n + 1 + length >= MAX_PATH) return nullptr;
    path[n] = L'\\';
    for (std::size_t i = 0; i < length; ++i) path[n + 1 + i] = static_cast<unsigned char>(name[i]);  // ASCII names
    return LoadLibraryExW(path, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// The delay-load helper asks before it loads a DLL; a module returned here
// is the one it uses. Nothing returned: the helper's own LoadLibrary, with
// the system-folder-only search set at the entry point.
FARPROC WINAPI BeforeDelayLoad(unsigned notice, PDelayLoadInfo info) {
    if (notice != dliNotePreLoadLibrary || info == nullptr || info->szDll == nullptr) return nullptr;
    return reinterpret_cast<FARPROC>(LoadFromSystemFolder(info->szDll));
}

}  // namespace

// Stands in for the run-time's empty hook, as the program's own object
// (declared by <delayimp.h>).
PfnDliHook __pfnDliNotifyHook2 = BeforeDelayLoad;

// The run-time's own start for a program with windows, which sets itself
// up and calls wWinMain.
extern "C" int WinMainCRTStartup();

// The program's entry point (linked with --entry): the default search is
// narrowed to the system folder before the run-time, or anything it
// starts, can ask for a DLL by bare name. The windows' alpha blending and
// themes, wanted from the first window on, are loaded at once: the common
// controls and the theme library ask for them by bare name, and a loader
// that searches the program's folder first for a DLL's own delay-loaded
// imports (wine's does) then finds these, already loaded, instead.
extern "C" int SystemFolderOnlyStart() {
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    LoadFromSystemFolder("msimg32.dll");
    LoadFromSystemFolder("uxtheme.dll");
    return WinMainCRTStartup();
}
