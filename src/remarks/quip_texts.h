// The texts of the quip table, kept as plain data in quip_texts.cpp.
#pragma once

#include <span>
#include <string_view>

namespace kolt {

inline constexpr int kQuipCount = 406;  // slots 1 to 406; slot 0 stays empty

// A row that addresses the user: lead-in + name + tail, nothing in between.
struct ComposedQuip {
    int slot;
    std::string_view leadIn;
    std::string_view tail;
};

// Ordered by slot.
std::span<const ComposedQuip> ComposedQuips();

// The plain rows in slot order; they fill every slot the composed rows leave
// free, so editing them never moves a composed row.
std::span<const std::string_view> PlainQuips();

}  // namespace kolt
