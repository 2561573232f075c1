// The text of the main window's message box as lines, newest on top, with a
// bounded history. Every front end keeps its box's text here, so the rules
// (CR LF between lines, the bound, where a line goes) live in one place.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace kolt {

class MessageLines {
public:
    // A run of days writes one line every few seconds: without a bound the
    // box would grow without end.
    static constexpr std::size_t kCapacity = 5000;

    // Texts arrive with CR LF (or LF) between lines.
    void Set(const std::string& text);
    void Append(const std::string& text);
    // Costs the same however much is held. Returns how many lines fell off
    // the bottom.
    std::size_t Prepend(const std::string& line);
    // Puts `line` in place of the bottom line.
    void ReplaceLast(const std::string& line);

    std::string Joined(const std::string& separator = "\r\n") const;
    const std::deque<std::string>& lines() const { return lines_; }

    static std::vector<std::string> Split(const std::string& text);

private:
    std::size_t Trim();
    std::deque<std::string> lines_{std::string()};
};

}  // namespace kolt
