// Upper case for the program's own ASCII texts, whatever the user's locale.
#pragma once

#include <string>

namespace kolt {

inline std::string UpperAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

}  // namespace kolt
