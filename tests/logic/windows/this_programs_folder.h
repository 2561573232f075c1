// The folder of the running test program, where the build puts the helper
// programs the Windows tests start.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace kolt::test {

inline std::filesystem::path ThisProgramsFolder() {
    char self[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
    return std::filesystem::path(std::string(self, n)).parent_path();
}

}  // namespace kolt::test
