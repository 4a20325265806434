// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Fuzzer bytes as a UTF-16 text: one code unit per byte, so that the ASCII
// grammar is easy to reach, or, when the first byte is 0xFF, little-endian
// byte pairs, so that every code unit can occur.
inline std::u16string fuzzText(const std::uint8_t* data, std::size_t size)
{
    std::u16string text;
    if (size > 0 && data[0] == 0xFF) {
        for (std::size_t i = 1; i + 1 < size; i += 2)
            text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    } else {
        text.assign(data, data + size);
    }
    return text;
}
