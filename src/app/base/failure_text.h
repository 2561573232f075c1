// The text of a trapped failure: prefix, number, " - ", description.
#pragma once

#include <exception>
#include <new>
#include <string>

namespace kolt {

inline int FailureNumber(const std::exception& e) {
    // The classic numbers users have seen for these two cases.
    return dynamic_cast<const std::bad_alloc*>(&e) != nullptr ? 7 : 5;
}

inline std::string FailureText(const std::string& prefix, const std::exception& e) {
    return prefix + std::to_string(FailureNumber(e)) + " - " + e.what();
}

}  // namespace kolt
