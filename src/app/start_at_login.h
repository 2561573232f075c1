// "Start at Login": the program started with --start when the user logs in.
// One implementation per system (linux/, windows/), chosen by the build.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kolt {

class StartAtLogin {
public:
    virtual ~StartAtLogin() = default;
    // What is actually there now, whoever put it there.
    virtual bool IsOn() const = 0;
    // Adds or removes the entry; true when the system now holds what was asked.
    virtual bool Set(bool on) = 0;
};

// The menu's click: adds or removes the entry; what to tell the user when
// the system did not take the change (an exclamation box with OK), nothing
// when it did.
std::optional<std::string> ChangeStartAtLogin(StartAtLogin& entry, bool on);

// The option given on the login entry's command line.
inline constexpr const char* kStartOption = "--start";

// Linux: $XDG_CONFIG_HOME/autostart/koltpinger.desktop (default
// ~/.config/autostart). Windows: the value "Kolt Ruduzo" of the per-user
// Run key. `programPath` is the program to start, as an absolute path.
std::unique_ptr<StartAtLogin> MakeStartAtLogin(const std::string& programPath);

// The contents of the Linux autostart entry for `programPath`.
std::string AutostartDesktopEntry(const std::string& programPath);

// One argument of a desktop entry's Exec line, quoted where needed and
// escaped for the entry's string syntax (so "a b" -> "\"a b\"").
std::string DesktopExecArgument(const std::string& argument);

// The Windows command line of the Run key: the program quoted, then --start.
std::string RunKeyCommand(const std::string& programPath);

}  // namespace kolt
