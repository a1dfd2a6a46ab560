#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/ansi_codepage.h"

namespace {

// Every double-byte code: a lead byte 81-FE, then a trail byte 40-7E or 80-FE.
std::vector<std::uint16_t> DoubleByteCodes() {
    std::vector<std::uint16_t> codes;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail != 0x7F) {
                codes.push_back(static_cast<std::uint16_t>(lead << 8 | trail));
            }
        }
    }
    return codes;
}

std::string BytesOf(std::uint16_t code) {
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

std::string Hex(std::uint16_t code) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", code);
    return text;
}

TEST(AnsiCodePage, EachByteConvertsByItself) {
    struct Case {
        std::uint8_t byte;
        char16_t ch;
    };
    for (const Case& c : {Case{0x41, u'A'}, Case{0x0A, u'\n'}, Case{0x80, u'\u20AC'},
                          Case{0xFF, u'\uFFFD'}, Case{0xD6, u'\uFFFD'}, Case{0x81, u'\uFFFD'}}) {
        EXPECT_EQ(platform::AnsiByteToChar(c.byte), c.ch) << int(c.byte);
    }
}

TEST(AnsiCodePage, CodeOfACharacter) {
    EXPECT_EQ(platform::AnsiCode(u'A'), 65);
    EXPECT_EQ(platform::AnsiCode(u'a'), 97);
    // 中 is D6 D0 in code page 936: its code as a signed 16-bit number.
    EXPECT_EQ(platform::AnsiCode(u'中'), static_cast<std::int16_t>(0xD6D0));
    EXPECT_EQ(platform::AnsiCode(u'\u20AC'), 0x80);
    EXPECT_EQ(platform::AnsiCode(u'\u0E01'), '?');  // Thai: not in the code page
}

TEST(AnsiCodePage, TextToBytesAndBack) {
    const std::u16string text = u"AT+CSQ 信号\r\n";
    const std::string bytes = platform::ToAnsi(text);
    EXPECT_EQ(bytes, std::string("AT+CSQ \xD0\xC5\xBA\xC5\r\n"));
    EXPECT_EQ(platform::FromAnsi(bytes), text);
    // A lone lead byte at the end cannot join a partner.
    EXPECT_EQ(platform::FromAnsi("A\xD6"), u"A\uFFFD");
}

TEST(AnsiCodePage, EveryDoubleByteCodeIsACharacterOfItsOwn) {
    const std::vector<std::uint16_t> codes = DoubleByteCodes();
    ASSERT_EQ(codes.size(), 23940u);
    std::set<char16_t> seen;
    std::vector<std::string> changed;
    for (const std::uint16_t code : codes) {
        const std::string bytes = BytesOf(code);
        const std::u16string text = platform::FromAnsi(bytes);
        const auto signedCode = static_cast<std::int16_t>(code);
        const bool whole = text.size() == 1 && text[0] != u'\uFFFD';
        if (!whole || platform::ToAnsi(text) != bytes ||
            platform::AnsiCode(text[0]) != signedCode ||
            platform::AnsiCodeToText(signedCode) != text) {
            changed.push_back(Hex(code));
        }
        if (whole) {
            seen.insert(text[0]);
        }
    }
    EXPECT_EQ(changed.size(), 0u) << "first: " << (changed.empty() ? "" : changed.front());
    EXPECT_EQ(seen.size(), codes.size());
}

// The user-defined areas, then the codes without a character of their own,
// take the private use area in code order.
TEST(AnsiCodePage, PrivateUseArea) {
    struct Case {
        std::uint16_t code;
        char16_t ch;
    };
    for (const Case& c : {
             Case{0xAAA1, u'\uE000'},
             Case{0xAAFE, u'\uE05D'},
             Case{0xABA1, u'\uE05E'},
             Case{0xAFFE, u'\uE233'},
             Case{0xF8A1, u'\uE234'},
             Case{0xFEFE, u'\uE4C5'},
             Case{0xA140, u'\uE4C6'},
             Case{0xA17E, u'\uE504'},
             Case{0xA180, u'\uE505'},
             Case{0xA7A0, u'\uE765'},
             Case{0xA2AB, u'\uE766'},
             Case{0xA2E3, u'\uE76C'},
             Case{0xA8BC, u'\uE7C7'},
             Case{0xD7FA, u'\uE810'},
             Case{0xFE50, u'\uE815'},
             Case{0xFEA0, u'\uE864'},
         }) {
        EXPECT_EQ(platform::FromAnsi(BytesOf(c.code)), std::u16string(1, c.ch)) << Hex(c.code);
        EXPECT_EQ(platform::ToAnsi(std::u16string(1, c.ch)), BytesOf(c.code)) << Hex(c.code);
    }
    // Past the last of them the code page has nothing.
    EXPECT_EQ(platform::AnsiCode(u'\uE865'), '?');
}

// Carried from a file back into it, any bytes stay as they were.
TEST(AnsiCodePage, KeepingBytesGivesEveryOneOrTwoBytesBack) {
    std::vector<std::string> changed;
    for (unsigned first = 0; first < 256; ++first) {
        const std::string one(1, static_cast<char>(first));
        if (platform::ToAnsiKeepingBytes(platform::FromAnsiKeepingBytes(one)) != one) {
            changed.push_back(Hex(static_cast<std::uint16_t>(first)));
        }
        for (unsigned second = 0; second < 256; ++second) {
            const std::string two = one + static_cast<char>(second);
            if (platform::ToAnsiKeepingBytes(platform::FromAnsiKeepingBytes(two)) != two) {
                changed.push_back(Hex(static_cast<std::uint16_t>(first << 8 | second)));
            }
        }
    }
    EXPECT_EQ(changed.size(), 0u) << "first: " << (changed.empty() ? "" : changed.front());
}

TEST(AnsiCodePage, KeepingBytesOnlyWhereNoCharacterIs) {
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    for (const Case& c : {
             Case{"A\xD6", u"A\xDCD6"},
             Case{"\xD6\xD0\x81 ", u"中\xDC81 "},
             Case{"\xFE\x7F\xFF", u"\xDCFE\x7F\xDCFF"},
             Case{"\x80\xAA\xA1", u"\u20AC\uE000"},
         }) {
        EXPECT_EQ(platform::FromAnsiKeepingBytes(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(platform::ToAnsiKeepingBytes(c.text), c.bytes) << c.bytes;
    }
    // The plain forms keep the replacement character and "?".
    EXPECT_EQ(platform::FromAnsi("\xFE\x7F\xFF"), u"\uFFFD\x7F\uFFFD");
    EXPECT_EQ(platform::ToAnsi(u"\xDCD6"), "?");
    EXPECT_EQ(platform::AnsiCode(u'\xDCD6'), '?');
    // A low surrogate behind a high one is half of a character, not a byte.
    EXPECT_EQ(platform::ToAnsiKeepingBytes(u"\U0001F4D6"), "??");
    EXPECT_EQ(platform::ToAnsiKeepingBytes(u"\xDC7F"), "?");
}

}  // namespace
