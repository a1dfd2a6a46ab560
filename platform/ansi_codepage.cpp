/*
 * Converts between UTF-16 and code page 936 bytes. Single bytes go through a 256-entry table and
 * double bytes through a Cp936DoubleBytes table, both built once from iconv; encoding checks the
 * table's privateCode before asking iconv. The two iconv descriptors keep state, so every use runs
 * under one mutex. The KeepingBytes forms carry undecodable bytes as lone low surrogates and write
 * them back unchanged.
 */
#include "platform/ansi_codepage.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/cp936_double_bytes.h"

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

class Converter {
  public:
    // iconv_open signals failure with (iconv_t)-1; then every convert fails, LibraryBytesOfChar
    // yields ? and every ByteTable entry is the replacement character.
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as possible; returns false when the input does not
    // convert whole. `in` is advanced past what was converted.
    bool convert(const char*& in, std::size_t& inLeft, std::string& out) {
        if (!valid()) {
            return false;
        }
        // Resets the shift state, since the one descriptor serves every call.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::array<char, 256> buffer{};
        while (inLeft > 0) {
            char* outPtr = buffer.data();
            std::size_t outLeft = buffer.size();
            char* inPtr = const_cast<char*>(in);
            const std::size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            in = inPtr;
            out.append(buffer.data(), buffer.size() - outLeft);
            // E2BIG only means the buffer filled: its output is kept and the loop converts the
            // rest. Any other error returns false with the partial output appended and `in` at the
            // failing byte.
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
                return false;
            }
        }
        return true;
    }

  private:
    iconv_t cd_;
};

// std::mutex is not recursive, so helpers that run under the lock must never take it themselves.
std::mutex& ConverterMutex() {
    static std::mutex mutex;
    return mutex;
}

Converter& ToUnicode() {
    static Converter converter("UTF-16LE", "CP936");
    return converter;
}

Converter& FromUnicode() {
    static Converter converter("CP936", "UTF-16LE");
    return converter;
}

std::u16string Utf16FromBytes(const std::string& bytes) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    // Little-endian pairs; an odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      (static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return text;
}

// The library's bytes for one UTF-16 code unit; the caller holds the lock.
bool ConvertChar(char16_t ch, std::string& out) {
    const char units[2] = {static_cast<char>(ch & 0xFF), static_cast<char>(ch >> 8)};
    const char* in = units;
    std::size_t left = sizeof units;
    return FromUnicode().convert(in, left, out);
}

// The one character the library makes of `bytes`, if it makes exactly one;
// the caller holds the lock.
std::optional<char16_t> ConvertBytes(std::string_view bytes) {
    const char* in = bytes.data();
    std::size_t left = bytes.size();
    std::string out;
    if (!ToUnicode().convert(in, left, out)) {
        return std::nullopt;
    }
    const std::u16string text = Utf16FromBytes(out);
    // A lone lead byte, or bytes the library turns into more than one unit, give nothing.
    if (text.size() != 1) {
        return std::nullopt;
    }
    return text[0];
}

std::string LibraryBytesOfChar(char16_t ch) {
    std::string out;
    std::lock_guard lock(ConverterMutex());
    if (!ConvertChar(ch, out)) {
        return "?";
    }
    return out;
}

const std::array<char16_t, 256>& ByteTable() {
    // Bytes that are no whole character alone, such as lead bytes, hold the replacement character,
    // which Decode takes as its cue to try two bytes.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        std::lock_guard lock(ConverterMutex());
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            t[b] = ConvertBytes(std::string_view(&byte, 1)).value_or(kReplacement);
        }
        return t;
    }();
    return table;
}

// What the library makes of a double-byte code, when that is one character
// that turns back into the same code; else 0.
char16_t LibraryCharOfCode(std::uint16_t code) {
    const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    const std::optional<char16_t> ch = ConvertBytes(std::string_view(bytes, 2));
    std::string back;
    // Only codes that survive the trip both ways count, so the table never holds a character that
    // encodes to other bytes.
    if (!ch || !ConvertChar(*ch, back) || back != std::string_view(bytes, 2)) {
        return 0;
    }
    return *ch;
}

const Cp936DoubleBytes& DoubleBytes() {
    static const Cp936DoubleBytes table = [] {
        std::lock_guard lock(ConverterMutex());
        return Cp936DoubleBytes(LibraryCharOfCode);
    }();
    return table;
}

std::string BytesOfChar(char16_t ch) {
    // A nonzero privateCode wins over the library and is written lead byte first.
    if (const std::uint16_t code = DoubleBytes().privateCode(ch); code != 0) {
        return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    }
    return LibraryBytesOfChar(ch);
}

// A byte that is no text of the code page, as the KeepingBytes forms carry it:
// this plus the byte, a lone low surrogate from U+DC80 to U+DCFF.
constexpr char16_t kByteEscape = 0xDC00;

bool IsHighSurrogate(char16_t ch) {
    return ch >= 0xD800 && ch <= 0xDBFF;
}

std::string Encode(std::u16string_view text, bool keepBytes) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        // With keepBytes, U+DC9A becomes byte 0x9A; after a high surrogate the same unit is half
        // of a real pair and goes through BytesOfChar.
        const bool escape = keepBytes && ch >= kByteEscape + 0x80 && ch <= kByteEscape + 0xFF &&
                            !(i > 0 && IsHighSurrogate(text[i - 1]));
        if (ch < 0x80 || escape) {
            out += static_cast<char>(ch & 0xFF);
        } else {
            out += BytesOfChar(ch);
        }
    }
    return out;
}

std::u16string Decode(std::string_view bytes, bool keepBytes) {
    std::u16string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        const char16_t single = b < 0x80 ? static_cast<char16_t>(b) : AnsiByteToChar(b);
        // A lead byte b at the end of the input fails the double-byte test and becomes U+DC00 + b
        // with keepBytes, the replacement character without.
        if (single != kReplacement) {
            text += single;
            ++i;
        } else if (IsCp936LeadByte(b) && i + 1 < bytes.size() &&
                   IsCp936TrailByte(static_cast<std::uint8_t>(bytes[i + 1]))) {
            text += DoubleBytes().at(b, static_cast<std::uint8_t>(bytes[i + 1]));
            i += 2;
        } else {
            text += keepBytes ? static_cast<char16_t>(kByteEscape + b) : kReplacement;
            ++i;
        }
    }
    return text;
}

}  // namespace

char16_t AnsiByteToChar(std::uint8_t byte) {
    return ByteTable()[byte];
}

// Double-byte codes put the lead byte high, so codes of 0x8000 or more come out negative: bytes B0
// A1 give 0xB0A1, returned as -20319.
std::int16_t AnsiCode(char16_t ch) {
    if (ch < 0x80) {
        return static_cast<std::int16_t>(ch);
    }
    const std::string bytes = BytesOfChar(ch);
    if (bytes.size() == 1) {
        return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[0]));
    }
    if (bytes.size() == 2) {
        const auto code = static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[0]) << 8) |
                                                     static_cast<unsigned char>(bytes[1]));
        return static_cast<std::int16_t>(code);
    }
    return static_cast<std::int16_t>('?');
}

std::u16string AnsiCodeToText(std::int16_t code) {
    if (code == 0) {
        return {};
    }
    // Codes 1 to 255 are single bytes; all others, negatives included, split into two bytes
    // decoded together, so 0x0141 gives two characters, U+0001 and A.
    if (code > 0 && code < 256) {
        return std::u16string(1, AnsiByteToChar(static_cast<std::uint8_t>(code)));
    }
    const auto bits = static_cast<std::uint16_t>(code);
    const char bytes[2] = {static_cast<char>(bits >> 8), static_cast<char>(bits & 0xFF)};
    return FromAnsi(std::string_view(bytes, 2));
}

std::string ToAnsi(std::u16string_view text) {
    return Encode(text, false);
}

std::u16string FromAnsi(std::string_view bytes) {
    return Decode(bytes, false);
}

std::string ToAnsiKeepingBytes(std::u16string_view text) {
    return Encode(text, true);
}

std::u16string FromAnsiKeepingBytes(std::string_view bytes) {
    return Decode(bytes, true);
}

}  // namespace platform
