#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The ANSI code page of the program: code page 936 (GBK). Every double-byte
// code (a lead byte 81-FE, then a trail byte 40-7E or 80-FE) is a character of
// its own: the user-defined areas AAA1-AFFE, F8A1-FEFE and A140-A7A0, and then
// the codes without a character of their own (such as A2E3 or FE50), take the
// private use area from U+E000 on, each in code order.

// The character one byte gives when converted by itself. A byte that the code
// page uses only as the first of two (and 0xFF) gives U+FFFD.
char16_t AnsiByteToChar(std::uint8_t byte);

// The code of a character: a single-byte character gives its byte, a
// double-byte character its two-byte code as a signed 16-bit number; a
// character the code page lacks gives the code of "?".
std::int16_t AnsiCode(char16_t ch);

// The character of a code as AnsiCode gives it: a byte, or a double-byte
// character's two-byte code as a signed 16-bit number. Empty for 0.
std::u16string AnsiCodeToText(std::int16_t code);

// Text to bytes of the code page; characters it lacks become "?".
std::string ToAnsi(std::u16string_view text);

// Bytes of the code page to text; a byte that cannot be converted gives U+FFFD.
std::u16string FromAnsi(std::string_view bytes);

// Like FromAnsi, but a byte that is no text of the code page (a lead byte
// without its trail byte, 0xFF) gives U+DC00 plus the byte, a lone low
// surrogate, so that ToAnsiKeepingBytes gives the same bytes back. For text
// that is only carried from a file back into it.
std::u16string FromAnsiKeepingBytes(std::string_view bytes);

// Like ToAnsi, but a lone low surrogate from U+DC80 to U+DCFF gives the byte
// of its low eight bits.
std::string ToAnsiKeepingBytes(std::u16string_view text);

}  // namespace platform
