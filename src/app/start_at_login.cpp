#include "app/start_at_login.h"

#include <string_view>

namespace kolt {

std::optional<std::string> ChangeStartAtLogin(StartAtLogin& entry, bool on) {
    if (entry.Set(on)) return std::nullopt;
    return on ? "Kolt Ruduzo could not be set to start at login."
              : "Kolt Ruduzo could not be kept from starting at login.";
}

std::string DesktopExecArgument(const std::string& argument) {
    // Exec arguments with a reserved character are put in double quotes,
    // inside which " ` $ and \ take a backslash; the entry's string syntax
    // then doubles every backslash once more. A bare % would start a field
    // code, so it is written %%.
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    bool quote = argument.empty();
    std::string inner;
    for (const char c : argument) {
        if (reserved.find(c) != std::string_view::npos) quote = true;
        if (c == '"' || c == '`' || c == '$' || c == '\\') inner += '\\';
        inner += c;
        if (c == '%') inner += '%';
    }
    if (!quote) return inner;
    std::string escaped;
    for (const char c : inner) {
        if (c == '\\') escaped += '\\';
        escaped += c;
    }
    return "\"" + escaped + "\"";
}

std::string AutostartDesktopEntry(const std::string& programPath) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Kolt Ruduzo\n"
           "Comment=Keeps an idle internet connection from being dropped\n"
           "Exec=" + DesktopExecArgument(programPath) + " " + kStartOption + "\n"
           "Icon=koltpinger\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

std::string RunKeyCommand(const std::string& programPath) {
    return "\"" + programPath + "\" " + kStartOption;
}

}  // namespace kolt
