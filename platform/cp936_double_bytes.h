#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// The double-byte codes of code page 936: a lead byte 81-FE, then a trail
// byte 40-7E or 80-FE, 23 940 codes in all.
constexpr bool IsCp936LeadByte(std::uint8_t byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

constexpr bool IsCp936TrailByte(std::uint8_t byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

// Every double-byte code as a character of its own. The codes a conversion
// library knows keep its character; the user-defined areas AAA1-AFFE,
// F8A1-FEFE and A140-A7A0, and after them the other codes it lacks (such as
// A2E3 or FE50), take the private use area from U+E000 on, each in code
// order, as the code page places them.
class Cp936DoubleBytes {
  public:
    // `known` gives the library's character for a code, or nothing (0) when
    // it has none; a character in the private use area counts as none.
    explicit Cp936DoubleBytes(const std::function<char16_t(std::uint16_t code)>& known);

    char16_t at(std::uint8_t lead, std::uint8_t trail) const;

    // The code of a character of the private use area, or 0 when it has none.
    std::uint16_t privateCode(char16_t ch) const;

  private:
    static constexpr std::size_t kCodes = 126 * 190;

    void addPrivate(std::uint16_t code);

    std::array<char16_t, kCodes> chars_{};
    std::vector<std::uint16_t> privateCodes_;
};

}  // namespace platform
