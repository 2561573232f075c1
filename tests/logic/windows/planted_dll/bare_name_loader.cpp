// Loads each DLL named on its command line by its bare name, with the
// search order a program gets when it does not narrow it, and prints where
// each came from: what a planted DLL would meet in a careless program.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    for (int i = 1; i < argc; ++i) {
        const HMODULE module = LoadLibraryW(argv[i]);
        wchar_t path[MAX_PATH] = {};
        if (module != nullptr) GetModuleFileNameW(module, path, MAX_PATH);
        std::printf("%ls %ls\n", argv[i], module != nullptr ? path : L"(not loaded)");
    }
    return 0;
}
