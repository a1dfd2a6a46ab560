/*
 * Table tests for two free functions. DiffText reduces a before/after pair to one replacement: a
 * start, a removed count and the inserted text. KeepFirstLine trims an edit's inserted text at its
 * first line break and moves the caret to match. Each DiffText result is also applied to the old
 * text, and the outcome must equal the new text.
 */
#include <gtest/gtest.h>

#include "platform/qt/text_box_widget.h"
#include "platform/utf.h"

namespace {

TEST(DiffText, KeepsTheUnchangedHeadAndTail) {
    struct Case {
        std::u16string before;
        std::u16string after;
        std::int32_t start;
        std::int32_t removed;
        std::u16string inserted;
    };
    // For u"aa" to u"aaa" the shared head is matched first, so the insertion lands at 2, not at 0.
    const Case cases[] = {
        {u"10086", u"100186", 3, 0, u"1"}, {u"10086", u"1086", 2, 1, u""},
        {u"abc", u"abc", 3, 0, u""},       {u"", u"x", 0, 0, u"x"},
        {u"abcdef", u"aXf", 1, 4, u"X"},   {u"aa", u"aaa", 2, 0, u"a"},
    };
    for (const Case& c : cases) {
        const auto edit = platform::qt::DiffText(c.before, c.after);
        EXPECT_EQ(edit.start, c.start);
        EXPECT_EQ(edit.removed, c.removed);
        EXPECT_EQ(edit.inserted, c.inserted);
        std::u16string applied = c.before;
        applied.replace(static_cast<std::size_t>(edit.start),
                        static_cast<std::size_t>(edit.removed), edit.inserted);
        EXPECT_EQ(applied, c.after);
    }
}

TEST(KeepFirstLine, CutsWhatTheEditInsertedAtItsFirstLineBreak) {
    struct Case {
        std::u16string before;
        std::u16string after;  // as the edit left it
        std::int32_t caret;    // at the end of what was inserted
        std::u16string kept;
        std::int32_t keptCaret;
    };
    const Case cases[] = {
        {u"", u"73\r\n", 4, u"73", 2},
        {u"10086", u"107\r\n8086", 5, u"107086", 3},
        {u"10086", u"\r\nATH", 5, u"", 0},
        {u"10086", u"1008\r6", 5, u"10086", 4},
        {u"10086", u"100186", 4, u"100186", 4},  // nothing to cut
        {u"10086", u"1086", 2, u"1086", 2},      // a deletion
        // A break that code wrote stays; only the inserted one goes.
        {u"a\nb", u"a\nb\nb", 4, u"a\nbb", 3},
        {u"12", u"12\n2", 4, u"12", 2},
        {u"1\r\n2", u"1\r\n2x\ny", 6, u"1\r\n2x", 5},
    };
    for (const Case& c : cases) {
        std::u16string after = c.after;
        std::int32_t caret = c.caret;
        // KeepFirstLine edits `after` and `caret` in place and returns whether it cut, and that
        // flag must agree with whether the text changed.
        const bool cut = platform::qt::KeepFirstLine(c.before, after, caret);
        EXPECT_EQ(after, c.kept) << platform::ToUtf8(c.after);
        EXPECT_EQ(caret, c.keptCaret) << platform::ToUtf8(c.after);
        EXPECT_EQ(cut, c.kept != c.after);
    }
}

}  // namespace
