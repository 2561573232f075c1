/*
 * Keeps a message as a list of lines. Each edit splits its text at line ends and then cuts the
 * list back to kCapacity, dropping lines from the end.
 */
#include "app/message_lines.h"

namespace kolt {

// Both "\n" and "\r\n" end a line, and a lone '\r' stays in its line. The result always has at
// least one piece: "a\r\nb\n" gives "a", "b", "".
std::vector<std::string> MessageLines::Split(const std::string& text) {
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n') {
            pieces.emplace_back();
        } else {
            pieces.back() += text[i];
        }
    }
    return pieces;
}

void MessageLines::Set(const std::string& text) {
    const std::vector<std::string> pieces = Split(text);
    lines_.assign(pieces.begin(), pieces.end());
    Trim();
}

void MessageLines::Append(const std::string& text) {
    const std::vector<std::string> pieces = Split(text);
    // The first piece continues the current last line; this relies on the list holding at least
    // one line.
    lines_.back() += pieces.front();
    lines_.insert(lines_.end(), pieces.begin() + 1, pieces.end());
    Trim();
}

std::size_t MessageLines::Prepend(const std::string& line) {
    const std::vector<std::string> pieces = Split(line);
    lines_.insert(lines_.begin(), pieces.begin(), pieces.end());
    // The count returned is of lines lost from the end, not of the new lines.
    return Trim();
}

void MessageLines::ReplaceLast(const std::string& line) {
    const std::vector<std::string> pieces = Split(line);
    lines_.pop_back();
    lines_.insert(lines_.end(), pieces.begin(), pieces.end());
    Trim();
}

std::string MessageLines::Joined(const std::string& separator) const {
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) text += separator;
        text += lines_[i];
    }
    return text;
}

// Drops from the back, so the lines put in front by Prepend survive.
std::size_t MessageLines::Trim() {
    std::size_t dropped = 0;
    while (lines_.size() > kCapacity) {
        lines_.pop_back();
        ++dropped;
    }
    return dropped;
}

}  // namespace kolt
