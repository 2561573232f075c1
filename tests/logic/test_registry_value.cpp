// How a registry value's data becomes text.
#include <gtest/gtest.h>

#include <string>

#include "about/registry_value.h"

namespace kolt {
namespace {

// size is the byte count handed over apart from the data's length, so a case can claim more or
// fewer bytes than the buffer holds.
struct ValueCase {
    const char* what;
    std::uint32_t type;
    std::string data;
    std::size_t size;
    std::string expected;
};

TEST(RegistryValueText, FollowsTheTypeOfTheValue) {
    using namespace std::string_literals;
    const std::string path = "C:\\Tools\\info.exe";
    // Strings drop a trailing NUL whether or not it is counted and stop at the buffer's end;
    // number bytes are read last first, so 05 01 00 00 gives &h00000105; types 2 and 3 return the
    // fallback unchanged.
    const ValueCase cases[] = {
        {"string counted with its NUL", kRegString, path + "\0\0\0"s, path.size() + 1, path},
        {"string stored without a NUL", kRegString, path + "\0\0\0"s, path.size(), path},
        {"empty string", kRegString, "\0\0"s, 1, ""},
        {"size of nothing", kRegString, "abc"s, 0, ""},
        {"size beyond the buffer", kRegString, "abc"s, 1024, "abc"},
        {"number, last byte first", kRegDword, "\x05\x01\x00\x00"s, 4, "&h00000105"},
        {"number with every byte", kRegDword, "\x78\x56\x34\x12"s, 4, "&h12345678"},
        {"number zero", kRegDword, "\0\0\0\0"s, 4, "&h00000000"},
        {"largest number", kRegDword, "\xFF\xFF\xFF\xFF"s, 4, "&hFFFFFFFF"},
        {"expandable string keeps the caller's", 2, path + "\0"s, path.size() + 1, "before"},
        {"binary keeps the caller's", 3, "\x01\x02"s, 2, "before"},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(RegistryValueText(c.type, c.data, c.size, "before"), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace kolt
