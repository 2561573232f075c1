// How often a piece of text occurs in a longer one (overlaps counted): what
// the tests of notices and of the settings file count in logs and views.
#pragma once

#include <string>

namespace kolt::test {

inline int Occurrences(const std::string& text, const std::string& piece) {
    int n = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

}  // namespace kolt::test
