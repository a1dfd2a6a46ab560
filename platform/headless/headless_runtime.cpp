/*
 * Runs the program's timers, message boxes, clock and user input without a screen, on a virtual
 * clock that moves only when a caller advances it or sleeps. Running timers sit in armed_ with a
 * due time in microseconds and a sequence number. timerChanged and timerRemoved keep that list
 * current, and DoEvents or advance fire what falls due, earliest first. Input calls such as click,
 * pressKey and pressEnter check that the target accepts input and move the focus as a click or key
 * would. They then run the control's handlers through dispatch.
 */
#include "platform/headless/headless_runtime.h"

#include <algorithm>
#include <chrono>

#include "platform/ansi_codepage.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/timer.h"

namespace platform {

// MsgBox falls back to this title when it is given none.
HeadlessRuntime::HeadlessRuntime() {
    App().Title = u"Korvel";
    App().Path = u"/tmp";
    App().EXEName = u"korvel";
}

HeadlessRuntime::~HeadlessRuntime() = default;

// Drops any earlier entry for the timer, then, if it runs, arms it Interval milliseconds after the
// current virtual time with a fresh sequence number. For example, Interval 250 at now_ 1000000
// gives due 1250000. A restarted timer therefore counts from now and sorts after timers armed
// before it.
void HeadlessRuntime::timerChanged(Timer& timer) {
    std::erase_if(armed_, [&timer](const Armed& a) { return a.timer == &timer; });
    if (timer.running()) {
        armed_.push_back({&timer, now_ + Micros{timer.Interval()} * 1000, nextOrder_++});
    }
}

void HeadlessRuntime::timerRemoved(Timer& timer) {
    std::erase_if(armed_, [&timer](const Armed& a) { return a.timer == &timer; });
}

void HeadlessRuntime::formShown(Form&) {}
void HeadlessRuntime::formHidden(Form&) {}

// Earliest due entry, with ties going to the one armed first (lowest order); null when nothing is
// armed. The pointer points into armed_ and is no longer valid once that list changes.
HeadlessRuntime::Armed* HeadlessRuntime::nextDue() {
    Armed* best = nullptr;
    for (Armed& a : armed_) {
        if (best == nullptr || a.due < best->due || (a.due == best->due && a.order < best->order)) {
            best = &a;
        }
    }
    return best;
}

// firing_ marks handlers that are on the stack, so a handler that pumps events through DoEvents or
// advance does not run again inside itself. The timer is still rearmed, so that inner tick is
// passed over.
void HeadlessRuntime::fire(Timer& timer) {
    // Rearm first: the handler may restart or stop the timer itself.
    timerChanged(timer);
    if (std::find(firing_.begin(), firing_.end(), &timer) != firing_.end()) {
        return;  // its handler is still running further up the stack
    }
    firing_.push_back(&timer);
    dispatch([&timer] { timer.OnTimer(); });
    std::erase(firing_, &timer);
}

// Fires, in arming order, every entry due at or before `due`, and moves the clock there but never
// backwards. The batch is a copy because handlers change armed_. An entry whose timer was stopped,
// restarted or fired since the copy no longer matches on timer and order, and is skipped. For
// example, with timers A and B both due at 100000, if A's handler stops B, B does not fire.
void HeadlessRuntime::fireDueAt(Micros due) {
    now_ = std::max(now_, due);
    std::vector<Armed> batch;
    for (const Armed& a : armed_) {
        if (a.due <= due) {
            batch.push_back(a);
        }
    }
    std::sort(batch.begin(), batch.end(),
              [](const Armed& a, const Armed& b) { return a.order < b.order; });
    for (const Armed& a : batch) {
        const bool stillDue = std::any_of(armed_.begin(), armed_.end(), [&a](const Armed& x) {
            return x.timer == a.timer && x.order == a.order;
        });
        if (stillDue) {
            fire(*a.timer);
        }
    }
}

// Fires only the earliest batch, jumping the clock to its due time however far away it lies; with
// nothing armed the clock stays.
void HeadlessRuntime::DoEvents() {
    const Armed* next = nextDue();
    if (next != nullptr) {
        fireDueAt(next->due);
    }
}

// Fires every batch due within `duration`, rearmed periodic timers included, then leaves the clock
// at the end. For example, a 100 ms timer armed at 0 with advance(250000) fires at 100000 and
// 200000, is rearmed for 300000 and waits there, with now_ at 250000.
void HeadlessRuntime::advance(Micros duration) {
    const Micros target = now_ + duration;
    for (const Armed* next = nextDue(); next != nullptr && next->due <= target; next = nextDue()) {
        fireDueAt(next->due);
    }
    now_ = std::max(now_, target);
}

// Moves the clock without firing anything; timers that became due fire at the next DoEvents or
// advance.
void HeadlessRuntime::Sleep(std::int32_t milliseconds) {
    now_ += Micros{milliseconds} * 1000;
}

// Records the box with the virtual time it was shown and hands it to onMessage when that is set.
// Every box answers vbOK, whatever buttons it offers.
int HeadlessRuntime::MsgBox(const std::u16string& prompt, int buttons,
                            const std::u16string& title) {
    RecordedMessage message{prompt, buttons, title.empty() ? App().Title : title, now_};
    messages_.push_back(message);
    if (onMessage) {
        onMessage(message);
    }
    return vbOK;
}

// Wall time as start_ plus the elapsed virtual time, cut to whole seconds. The date rolls over
// through sys_days, so a start of 23:59:30 with now_ at 45000000 gives 00:00:15 on the next day.
DateTime HeadlessRuntime::Now() const {
    using namespace std::chrono;
    const sys_days day =
        year_month_day{year{start_.year}, month{static_cast<unsigned>(start_.month)},
                       std::chrono::day{static_cast<unsigned>(start_.day)}};
    const auto moment = time_point_cast<seconds>(day) + hours{start_.hour} +
                        minutes{start_.minute} + seconds{start_.second} +
                        duration_cast<seconds>(microseconds{now_});
    const sys_days nowDay = floor<days>(moment);
    const year_month_day ymd{nowDay};
    const hh_mm_ss clock{moment - nowDay};
    return DateTime{int(ymd.year()),
                    static_cast<int>(unsigned(ymd.month())),
                    static_cast<int>(unsigned(ymd.day())),
                    static_cast<int>(clock.hours().count()),
                    static_cast<int>(clock.minutes().count()),
                    static_cast<int>(clock.seconds().count())};
}

// --- input ---

namespace {

void FocusOnInput(Control& control) {
    if (control.canTakeFocus() && !control.hasFocus()) {
        control.SetFocus();
    }
}

}  // namespace

// A check box toggles: 1 becomes 0, and any other value, grayed included, becomes 1. Other
// controls get Click. Returns false, with nothing done, when the control takes no input.
bool HeadlessRuntime::click(Control& control) {
    if (!control.acceptsInput()) {
        return false;
    }
    FocusOnInput(control);
    dispatch([&control] {
        if (control.kind() == ControlKind::CheckBox) {
            auto& box = static_cast<CheckBox&>(control);
            box.setValue(box.Value() == 1 ? 0 : 1);
        } else {
            control.Click();
        }
    });
    return true;
}

// The first click's handler may disable the control, so acceptsInput is asked again before
// DblClick.
bool HeadlessRuntime::doubleClick(Control& control) {
    if (!control.acceptsInput()) {
        return false;
    }
    click(control);
    if (control.kind() == ControlKind::CommandButton) {
        click(control);  // a button takes a double-click as two clicks
    } else if (control.acceptsInput()) {
        dispatch([&control] { control.DblClick(); });
    }
    return true;
}

bool HeadlessRuntime::doubleClickBackground(Form& form) {
    if (!form.acceptsInput()) {
        return false;
    }
    dispatch([&form] { form.DblClick(); });
    return true;
}

// KeyPress may change the key or set it to 0 to swallow it. Only the key it leaves is typed into a
// text box, or clicks a command button when it is Enter (13) or space (32).
bool HeadlessRuntime::pressKey(Control& control, std::int16_t keyAscii) {
    if (!control.acceptsInput() || !control.canTakeFocus()) {
        return false;
    }
    FocusOnInput(control);
    dispatch([&control, keyAscii] {
        std::int16_t key = keyAscii;
        control.KeyPress(key);
        if (key == 0) {
            return;
        }
        if (control.kind() == ControlKind::TextBox || control.kind() == ControlKind::RichTextBox) {
            static_cast<TextControl&>(control).typeCharacter(key);
        } else if (control.kind() == ControlKind::CommandButton && (key == 13 || key == 32)) {
            control.Click();
        }
    });
    return true;
}

// Stops at the first refused key; keys already pressed stay delivered.
bool HeadlessRuntime::type(Control& control, std::u16string_view text) {
    for (const char16_t ch : text) {
        if (!pressKey(control, AnsiCode(ch))) {
            return false;
        }
    }
    return true;
}

bool HeadlessRuntime::mouseMove(Control& control, std::int16_t button, std::int16_t shift, float x,
                                float y) {
    if (!control.acceptsInput()) {
        return false;
    }
    // MouseMove gets local copies of the arguments, as KeyPress does with the key.
    dispatch([&] {
        std::int16_t b = button;
        std::int16_t s = shift;
        float px = x;
        float py = y;
        control.MouseMove(b, s, px, py);
    });
    return true;
}

bool HeadlessRuntime::pick(ComboBox& list, std::int16_t index) {
    if (!list.acceptsInput()) {
        return false;
    }
    FocusOnInput(list);
    dispatch([&list, index] { list.pick(index); });
    return true;
}

// The focus moves directly, without dispatch.
bool HeadlessRuntime::pressTab(Form& form, bool backwards) {
    if (!form.acceptsInput()) {
        return false;
    }
    form.tabFocus(backwards);
    return true;
}

namespace {

// First command button, in the form's control order, that accepts input and is marked Default
// (when wantDefault) or Cancel; null when there is none.
CommandButton* FindButton(Form& form, bool wantDefault) {
    for (Control* control : form.controls()) {
        if (control->kind() != ControlKind::CommandButton || !control->acceptsInput()) {
            continue;
        }
        auto* button = static_cast<CommandButton*>(control);
        if (wantDefault ? button->Default() : button->Cancel()) {
            return button;
        }
    }
    return nullptr;
}

}  // namespace

// Enter goes to a focused command button first. Failing that, it goes to the focused control as
// key 13 when the form has no default button, and otherwise to the default button. A focused
// control that takes no input counts as no focus, and the result is false when nothing takes the
// key.
bool HeadlessRuntime::pressEnter(Form& form) {
    if (!form.acceptsInput()) {
        return false;
    }
    Control* focus = form.ActiveControl();
    if (focus != nullptr && !focus->acceptsInput()) {
        focus = nullptr;  // disabled with the focus: the key reaches the window only
    }
    if (focus != nullptr && focus->kind() == ControlKind::CommandButton) {
        dispatch([focus] { focus->Click(); });
        return true;
    }
    if (focus != nullptr && focus->kind() != ControlKind::CommandButton &&
        FindButton(form, true) == nullptr) {
        return pressKey(*focus, 13);
    }
    CommandButton* button = FindButton(form, true);
    if (button == nullptr) {
        return false;
    }
    dispatch([button] { button->Click(); });
    return true;
}

// Escape clicks the first Cancel button that accepts input; the result is false when there is
// none.
bool HeadlessRuntime::pressEscape(Form& form) {
    if (!form.acceptsInput()) {
        return false;
    }
    CommandButton* button = FindButton(form, false);
    if (button == nullptr) {
        return false;
    }
    dispatch([button] { button->Click(); });
    return true;
}

bool HeadlessRuntime::close(Form& form) {
    if (!form.acceptsInput()) {
        return false;
    }
    form.Unload();
    return true;
}

}  // namespace platform
