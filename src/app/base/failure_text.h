// The text of a trapped failure: prefix, number, " - ", description.
#pragma once

#include <exception>
#include <new>
#include <string>

namespace kolt {

inline int FailureNumber(const std::exception& e) {
    // Fixed numbers let a user's report name the case even when the
    // description is lost: 7 is running out of memory, 5 any other failure
    // (an invalid call or argument).
    return dynamic_cast<const std::bad_alloc*>(&e) != nullptr ? 7 : 5;
}

inline std::string FailureText(const std::string& prefix, const std::exception& e) {
    return prefix + std::to_string(FailureNumber(e)) + " - " + e.what();
}

// The same for a failure caught as it passed (a task's top); one that is no
// std::exception has no description of its own.
inline std::string FailureText(const std::string& prefix, const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return FailureText(prefix, e);
    } catch (...) {
        return prefix + "5 - Unknown failure";
    }
}

}  // namespace kolt
