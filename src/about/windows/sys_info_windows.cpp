// Windows: the system information tool is found through the registry, where
// its installer records where it lives.
#include <windows.h>

#include <string>

#include "about/registry_value.h"
#include "about/sys_info.h"

namespace kolt {

namespace {

// Reads one value. The key is opened for querying only: asking for more
// access than reading needs is refused to ordinary users under HKLM.
bool GetKeyValue(HKEY keyRoot, const std::string& keyName, const std::string& subKeyRef, std::string& keyVal) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(keyRoot, keyName.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        keyVal.clear();
        return false;
    }
    std::string buffer(1024, '\0');
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(buffer.size());
    const LONG rc = RegQueryValueExA(key, subKeyRef.c_str(), nullptr, &type,
                                     reinterpret_cast<BYTE*>(buffer.data()), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) {
        keyVal.clear();
        return false;
    }
    keyVal = RegistryValueText(type, buffer, size, keyVal);
    return true;
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The program is named as the application itself, so a path with blanks
// can never be read as a shorter program followed by arguments.
bool RunProgram(const std::string& program) {
    if (program.empty()) return false;
    std::string commandLine = "\"" + program + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace

bool LaunchSysInfoTool() {
    std::string path;
    if (GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", path)) {
        return RunProgram(path);
    }
    std::string folder;
    if (GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", folder)) {
        const std::string program = folder + "\\MSINFO32.EXE";
        if (FileExists(program)) return RunProgram(program);
    }
    return false;
}

}  // namespace kolt
