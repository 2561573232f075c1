/*
 * Turns the raw bytes of a registry value into text, chosen by its type code.
 */
#include "about/registry_value.h"

#include <algorithm>

namespace kolt {

std::string RegistryValueText(std::uint32_t type, std::string_view data, std::size_t size,
                              const std::string& callerValue) {
    // The reported size is clamped to the buffer, so a size larger than data reads only what is
    // there.
    const std::string_view bytes = data.substr(0, std::min(size, data.size()));
    if (type == kRegString) {
        if (!bytes.empty() && bytes.back() == '\0') return std::string(bytes.substr(0, bytes.size() - 1));
        return std::string(bytes);
    }
    if (type == kRegDword) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string text = "&h";
        const std::size_t n = std::min<std::size_t>(bytes.size(), 4);
        // Walking from the last byte down prints the little-endian number most significant byte
        // first: bytes 05 01 00 00 give &h00000105.
        for (std::size_t i = n; i-- > 0;) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            text += kHex[b >> 4];
            text += kHex[b & 0x0F];
        }
        return text;
    }
    return callerValue;
}

}  // namespace kolt
