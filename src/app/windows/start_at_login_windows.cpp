// Windows: a value in the per-user Run key, which the shell starts at login.
// The per-user key needs no administrator rights, unlike the machine-wide one.
#include <windows.h>

#include <string>
#include <vector>

#include "app/start_at_login.h"

namespace kolt {

namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kValueName = L"Kolt Ruduzo";

// Two calls: the first asks only for the UTF-16 length, the second fills a string of that length.
// Empty input, or a length query that fails (n ≤ 0), yields an empty string.
std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

class RunKeyValue final : public StartAtLogin {
public:
    // Converted once here; Set writes exactly this text as the value.
    explicit RunKeyValue(const std::string& programPath) : command_(Wide(RunKeyCommand(programPath))) {}

    // On only when the value exists with a string type. A missing key, a missing value or any
    // other type counts as off. The null buffers ask for the type alone.
    bool IsOn() const override {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
        DWORD type = 0;
        const LONG found = RegQueryValueExW(key, kValueName, nullptr, &type, nullptr, nullptr);
        RegCloseKey(key);
        return found == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ);
    }

    bool Set(bool on) override {
        HKEY key = nullptr;
        // Creates the Run key when it is absent, so turning on works on a profile that lacks it.
        if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return false;
        LONG result = ERROR_SUCCESS;
        if (on) {
            // The length in bytes, with the terminating null: a 10-character command is 22 bytes.
            const DWORD bytes = static_cast<DWORD>((command_.size() + 1) * sizeof(wchar_t));
            result = RegSetValueExW(key, kValueName, 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(command_.c_str()), bytes);
        } else {
            result = RegDeleteValueW(key, kValueName);
            // Deleting a value that is absent already leaves it off, so that counts as success.
            if (result == ERROR_FILE_NOT_FOUND) result = ERROR_SUCCESS;  // was not there
        }
        RegCloseKey(key);
        // Read back through IsOn, so true means the registry now holds the state asked for.
        return result == ERROR_SUCCESS && IsOn() == on;
    }

private:
    std::wstring command_;
};

}  // namespace

std::unique_ptr<StartAtLogin> MakeStartAtLogin(const std::string& programPath) {
    return std::make_unique<RunKeyValue>(programPath);
}

}  // namespace kolt
