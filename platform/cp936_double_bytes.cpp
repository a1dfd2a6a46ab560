/*
 * Builds a table giving each of the 23 940 double-byte codes of code page 936 one character, plus
 * the reverse list for private-use characters. The constructor first asks `known` about every code
 * in code order, keeping real characters and gathering the codes outside the user-defined areas
 * that got none. It then hands out private-use characters from U+E000 upward, first to the three
 * user-defined areas in turn and then to the gathered codes. addPrivate is the only writer of
 * privateCodes_, so a private character's offset from U+E000 is its index there. Index flattens a
 * lead and trail into chars_.
 */
#include "platform/cp936_double_bytes.h"

namespace platform {
namespace {

constexpr char16_t kPrivateUseFirst = 0xE000;
constexpr char16_t kPrivateUseLast = 0xF8FF;

struct CodeArea {
    std::uint8_t firstLead, lastLead, firstTrail, lastTrail;
};

constexpr CodeArea kUserDefinedAreas[] = {
    {0xAA, 0xAF, 0xA1, 0xFE}, {0xF8, 0xFE, 0xA1, 0xFE}, {0xA1, 0xA7, 0x40, 0xA0}};

bool InUserDefinedArea(std::uint8_t lead, std::uint8_t trail) {
    for (const CodeArea& area : kUserDefinedAreas) {
        if (lead >= area.firstLead && lead <= area.lastLead && trail >= area.firstTrail &&
            trail <= area.lastTrail) {
            return true;
        }
    }
    return false;
}

// Visits the double-byte codes of the leads and trails given, in code order.
template <typename Visit>
void ForEachCode(unsigned firstLead, unsigned lastLead, unsigned firstTrail, unsigned lastTrail,
                 Visit visit) {
    for (unsigned lead = firstLead; lead <= lastLead; ++lead) {
        for (unsigned trail = firstTrail; trail <= lastTrail; ++trail) {
            // Skips 7F and the trails below 40, so an area such as A140-A7A0 visits 190 codes a
            // lead, not 97... trails including 7F.
            if (IsCp936TrailByte(static_cast<std::uint8_t>(trail))) {
                visit(static_cast<std::uint16_t>(lead << 8 | trail));
            }
        }
    }
}

constexpr std::uint8_t Lead(std::uint16_t code) {
    return static_cast<std::uint8_t>(code >> 8);
}

constexpr std::uint8_t Trail(std::uint16_t code) {
    return static_cast<std::uint8_t>(code & 0xFF);
}

// Example: 8140 gives 0, 817E gives 62, 8180 gives 63 with no gap for 7F, 8240 gives 190, and FEFE
// gives 125 * 190 + 189 = 23 939, the last slot.
constexpr std::size_t Index(std::uint8_t lead, std::uint8_t trail) {
    // 190 trails a lead: 40-7E, then 80-FE.
    return (lead - 0x81u) * 190u + (trail < 0x7F ? trail - 0x40u : trail - 0x41u);
}

}  // namespace

Cp936DoubleBytes::Cp936DoubleBytes(const std::function<char16_t(std::uint16_t code)>& known) {
    std::vector<std::uint16_t> lacking;
    ForEachCode(0x81, 0xFE, 0x40, 0xFE, [&](std::uint16_t code) {
        const char16_t ch = known(code);
        // A private-use answer counts as none, so it cannot collide with the private characters
        // handed out below.
        if (ch != 0 && !(ch >= kPrivateUseFirst && ch <= kPrivateUseLast)) {
            chars_[Index(Lead(code), Trail(code))] = ch;
        } else if (!InUserDefinedArea(Lead(code), Trail(code))) {
            lacking.push_back(code);
        }
    });
    for (const CodeArea& area : kUserDefinedAreas) {
        ForEachCode(area.firstLead, area.lastLead, area.firstTrail, area.lastTrail,
                    [&](std::uint16_t code) { addPrivate(code); });
    }
    for (const std::uint16_t code : lacking) {
        addPrivate(code);
    }
}

// lead must be 81-FE and trail a trail byte; Index does no range check.
char16_t Cp936DoubleBytes::at(std::uint8_t lead, std::uint8_t trail) const {
    return chars_[Index(lead, trail)];
}

// Gives 0 below U+E000 and past the last private character handed out.
std::uint16_t Cp936DoubleBytes::privateCode(char16_t ch) const {
    if (ch < kPrivateUseFirst ||
        static_cast<std::size_t>(ch - kPrivateUseFirst) >= privateCodes_.size()) {
        return 0;
    }
    return privateCodes_[ch - kPrivateUseFirst];
}

// The first code handed out, AAA1, gets U+E000, AAA2 gets U+E001, and so on.
void Cp936DoubleBytes::addPrivate(std::uint16_t code) {
    chars_[Index(Lead(code), Trail(code))] =
        static_cast<char16_t>(kPrivateUseFirst + privateCodes_.size());
    privateCodes_.push_back(code);
}

}  // namespace platform
