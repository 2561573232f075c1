// The remark that answers one ping result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/base/context.h"

namespace kolt {

// Told instead of a quip for a time-out in seconds 3 to 5 and 7 to 8 of a
// minute.
inline constexpr std::string_view kFirstTimeOutAnecdote =
    "I once rode a hundred miles into a headwind, turned around for home, and the wind turned "
    "around with me.";
inline constexpr std::string_view kSecondTimeOutAnecdote =
    "On my first club ride I drafted the tandem so closely that I turned up in all of their "
    "holiday photos.";

// The remark for an IP status: a fixed text, or for some statuses a quip
// from the quip table. Never empty.
std::string GetStatusRemark(Context& ctx, std::int32_t status);

}  // namespace kolt
