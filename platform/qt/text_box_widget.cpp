/*
 * Binds a one-line QLineEdit to a TextBox model in both directions. Model changes come in through
 * applyProperty and are written into the edit under syncing_, which makes edited, selectionMoved
 * and the validator ignore the signals this causes. The operator's edits come in through
 * textEdited, are reduced by DiffText to one replacement and sent to the model with the caret.
 * Before the edit takes any text, FirstLineOnly passes it through KeepFirstLine.
 */
#include "platform/qt/text_box_widget.h"

#include <QScopedValueRollback>
#include <algorithm>

#include "platform/qt/qt_convert.h"

namespace platform::qt {
namespace {

// QLineEdit's own limit when there is none.
constexpr int kUnlimited = 32767;

}  // namespace

// Example: "abc" to "abXc" gives head 2; the tail may only use what lies after the head, so it
// stops at 1, and the edit is start 2, removed 0, inserted "X".
TextEdit DiffText(std::u16string_view before, std::u16string_view after) {
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) {
        ++head;
    }
    // Bounding the tail by both remainders keeps head and tail from overlapping: "aa" to "aaa"
    // gives head 2, tail 0 and inserted "a", not a negative length.
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    return {static_cast<std::int32_t>(head), static_cast<std::int32_t>(before.size() - head - tail),
            std::u16string(after.substr(head, after.size() - head - tail))};
}

// Example: "ab" with "x\ny" pasted after "a" gives after "ax\nyb" and caret 4; tail is 1, head 1,
// insertedEnd 4 and cut 2, so after becomes "axb" and the caret moves back by 2, to 2.
bool KeepFirstLine(std::u16string_view before, std::u16string& after, std::int32_t& caret) {
    const auto end = static_cast<std::size_t>(
        std::clamp<std::int32_t>(caret, 0, static_cast<std::int32_t>(after.size())));
    // What follows the caret is what followed the edit; only that much of the
    // unchanged tail is known to be old text.
    std::size_t tail = 0;
    while (tail < after.size() - end && tail < before.size() &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    std::size_t head = 0;
    while (head < before.size() - tail && head < after.size() - tail &&
           before[head] == after[head]) {
        ++head;
    }
    const std::size_t insertedEnd = after.size() - tail;
    std::size_t cut = head;
    while (cut < insertedEnd && after[cut] != u'\r' && after[cut] != u'\n') {
        ++cut;
    }
    if (cut >= insertedEnd) {
        return false;
    }
    after.erase(cut, insertedEnd - cut);
    // A caret past the inserted text moves back by what was cut; one inside the cut part goes to
    // the cut; one before it stays.
    if (static_cast<std::size_t>(caret) >= insertedEnd) {
        caret -= static_cast<std::int32_t>(insertedEnd - cut);
    } else if (static_cast<std::size_t>(caret) > cut) {
        caret = static_cast<std::int32_t>(cut);
    }
    return true;
}

QValidator::State TextBoxWidget::FirstLineOnly::validate(QString& input, int& pos) const {
    // Text from code is the model's own and is shown as it is.
    if (box_.syncing_ || !box_.attached()) {
        return Acceptable;
    }
    std::u16string after = FromQString(input);
    std::int32_t caret = pos;
    // Never refuses: the input is rewritten when KeepFirstLine cut something and is left as it is
    // otherwise.
    if (KeepFirstLine(box_.box().Text(), after, caret)) {
        input = ToQString(after);
        pos = caret;
    }
    return Acceptable;
}

TextBoxWidget::TextBoxWidget(TextBox& box, Runtime& runtime, QWidget* parent)
    : BoundTextWidget<QLineEdit>(box, runtime, parent),
      firstLineOnly_(std::make_unique<FirstLineOnly>(*this)) {
    setValidator(firstLineOnly_.get());
    // textEdited fires only for the operator's edits, not for setText, so writes from code never
    // reach edited this way.
    keep(connect(this, &QLineEdit::textEdited, this, [this](const QString& t) { edited(t); }));
    keep(connect(this, &QLineEdit::cursorPositionChanged, this, [this] { selectionMoved(); }));
    keep(connect(this, &QLineEdit::selectionChanged, this, [this] { selectionMoved(); }));
}

// firstLineOnly_ is destroyed as a member before the QLineEdit base, so the edit must drop its
// pointer to it first.
TextBoxWidget::~TextBoxWidget() {
    setValidator(nullptr);  // the edit itself lives on a little longer
}

void TextBoxWidget::applyProperty(Property property) {
    switch (property) {
        case Property::Text:
            showText();
            break;
        case Property::Selection:
            showSelection();
            break;
        case Property::MaxLength:
            limitLength();
            break;
        default:
            break;
    }
}

void TextBoxWidget::applyColors() {
    setColors({QPalette::Base}, {QPalette::Text}, false);
}

void TextBoxWidget::limitLength() {
    // MaxLength limits typing only: a longer text from code is kept whole, and
    // then nothing more can be typed until it is shorter than the limit.
    const std::int32_t limit = box().MaxLength();
    const auto length = static_cast<int>(box().Text().size());
    // Example: MaxLength 4 with a 6-unit text from code gives 6; MaxLength 0 gives 32767, or the
    // text's length if that is longer.
    const int wanted = limit == 0 ? std::max(kUnlimited, length) : std::max<int>(limit, length);
    if (wanted == maxLength()) {
        return;
    }
    // Setting the limit puts the caret at the end; it goes back where it was.
    const int anchor = hasSelectedText() ? selectionStart() : cursorPosition();
    const int caret = cursorPosition();
    // syncing_ keeps the caret moves below from being sent to the model as if the operator had
    // made them.
    QScopedValueRollback guard(syncing_, true);
    setMaxLength(wanted);
    setCursorPosition(anchor);
    if (caret != anchor) {
        // The selection is rebuilt from its anchor toward the caret, so the caret ends on the same
        // side it was on.
        cursorForward(true, caret - anchor);
    }
}

void TextBoxWidget::showText() {
    const QString wanted = ToQString(box().Text());
    if (wanted == text()) {
        return;
    }
    QScopedValueRollback guard(syncing_, true);
    // The limit is raised first because QLineEdit cuts a text that is set longer than its
    // maxLength.
    limitLength();
    setText(wanted);
}

void TextBoxWidget::showSelection() {
    // The guard stops the cursor and selection signals this causes from echoing back into the
    // model.
    QScopedValueRollback guard(syncing_, true);
    if (box().SelLength() > 0) {
        setSelection(box().SelStart(), box().SelLength());
    } else {
        setCursorPosition(box().SelStart());
    }
}

void TextBoxWidget::edited(const QString& now) {
    if (syncing_ || !attached()) {
        return;
    }
    // Only the changed span goes to the model, found by comparing its text with the edit's.
    const TextEdit edit = DiffText(box().Text(), FromQString(now));
    box().applyViewEdit(edit.start, edit.removed, edit.inserted);
    // The text's length may have changed, so the limit is worked out again; the caret is then
    // reported against the model's new text.
    limitLength();
    selectionMoved();
}

void TextBoxWidget::selectionMoved() {
    if (syncing_ || !attached()) {
        return;
    }
    if (hasSelectedText()) {
        box().applyViewSelection(selectionStart(), selectionLength());
    } else {
        box().applyViewSelection(cursorPosition(), 0);
    }
}

}  // namespace platform::qt
