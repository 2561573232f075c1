/*
 * Turns start-at-login off, on and off again, checking IsOn after each call. It reads the current
 * user's Run value directly to check that the value holds the quoted program path plus --start
 * while on, and is gone when off. Turning it off a second time must still succeed.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/start_at_login.h"

namespace kolt {
namespace {

std::wstring RunValue() {
    wchar_t buffer[1024] = {};
    DWORD bytes = sizeof buffer;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"Kolt Ruduzo",
                     RRF_RT_REG_SZ, nullptr, buffer, &bytes) != ERROR_SUCCESS)
        return L"<none>";
    return buffer;
}

// Runs under wine in the test's own prefix, whose registry is private.
TEST(StartAtLoginWindows, WritesAndRemovesTheRunValue) {
    const auto login = MakeStartAtLogin("C:\\Program Files\\Kolt\\koltpinger.exe");
    ASSERT_TRUE(login->Set(false));
    EXPECT_FALSE(login->IsOn());
    ASSERT_TRUE(login->Set(true));
    EXPECT_TRUE(login->IsOn());
    EXPECT_EQ(RunValue(), L"\"C:\\Program Files\\Kolt\\koltpinger.exe\" --start");
    ASSERT_TRUE(login->Set(false));
    EXPECT_FALSE(login->IsOn());
    EXPECT_EQ(RunValue(), L"<none>");
    EXPECT_TRUE(login->Set(false));
}

}  // namespace
}  // namespace kolt
