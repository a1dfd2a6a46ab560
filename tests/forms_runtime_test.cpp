/*
 * Drives platform forms through a HeadlessRuntime whose clock moves only when a test moves it
 * (advanceMs, Sleep, DoEvents), so timer ticks are checked at exact microsecond times. Each
 * FormsRuntime test gets a freshly shown TestWindow and acts either as the operator, through the
 * runtime's input calls, which return false when input is refused, or as program code, through the
 * controls' setters. Separate tests cover IgnoredFailures, RuntimeError texts and the edits a
 * TextBox reports to its view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/headless/headless_runtime.h"
#include "platform/ignored_failures.h"
#include "platform/runtime_error.h"
#include "platform/timer.h"
#include "platform/utf.h"

namespace {

using platform::Micros;

// Tab order is list 0, button 1, box 2, not the order of declaration; the focus tests step through
// it.
class TestWindow : public platform::Form {
  public:
    explicit TestWindow(platform::Runtime& runtime) : Form(runtime, u"TestWindow") {
        list.AddItem(u"a");
        list.AddItem(u"b");
        list.AddItem(u"c");
        button.setTabIndex(1);
        list.setTabIndex(0);
        box.setTabIndex(2);
    }
    platform::ComboBox list{*this, u"list"};
    platform::CommandButton button{*this, u"button"};
    platform::TextBox box{*this, u"box"};
    platform::Label label{*this, u"label"};
    platform::Timer fast{*this, u"fast"};
    platform::Timer slow{*this, u"slow"};
};

// runtime is declared before window, so it is built first and destroyed last; the constructor
// shows the window, so every test starts on a loaded form.
class FormsRuntime : public testing::Test {
  protected:
    FormsRuntime() { window.Show(); }
    platform::HeadlessRuntime runtime;
    TestWindow window{runtime};
};

TEST_F(FormsRuntime, ListIndexFromCodeRaisesClickOnlyForAnotherEntry) {
    std::vector<std::int16_t> clicks;
    window.list.Click = [&] { clicks.push_back(window.list.ListIndex()); };
    window.list.setListIndex(1);  // raised before the assignment returns
    EXPECT_EQ(clicks, std::vector<std::int16_t>{1});
    window.list.setListIndex(1);   // already selected
    window.list.setListIndex(-1);  // nothing selected, nothing raised
    EXPECT_EQ(clicks, std::vector<std::int16_t>{1});
    EXPECT_EQ(window.list.Text(), u"");
    // Raises the second Click with ListIndex 2; the pick below raises the third, so clicks ends as
    // 1, 2, 2.
    window.list.setListIndex(2);
    EXPECT_EQ(window.list.Text(), u"c");
    // Indices past the last entry or below -1 are refused and leave the selection at 2.
    EXPECT_THROW(window.list.setListIndex(3), platform::RuntimeError);
    EXPECT_THROW(window.list.setListIndex(-2), platform::RuntimeError);
    EXPECT_EQ(window.list.ListIndex(), 2);
    // The operator's pick raises Click also for the entry already shown.
    EXPECT_TRUE(runtime.pick(window.list, 2));
    EXPECT_EQ(clicks, (std::vector<std::int16_t>{1, 2, 2}));
}

TEST_F(FormsRuntime, DisabledWindowRefusesInputWhileItsTimersTick) {
    int clicks = 0;
    int ticks = 0;
    window.button.Click = [&] { ++clicks; };
    window.fast.OnTimer = [&] { ++ticks; };
    window.fast.setInterval(5);
    window.setEnabled(false);
    EXPECT_FALSE(runtime.click(window.button));
    EXPECT_FALSE(runtime.pressKey(window.box, 'x'));
    EXPECT_FALSE(runtime.mouseMove(window.label, 1, 0, 0, 0));
    EXPECT_FALSE(runtime.doubleClickBackground(window));
    EXPECT_FALSE(runtime.close(window));
    // Timers still run on a disabled window: 50 ms at interval 5 gives 10 ticks.
    runtime.advanceMs(50);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(window.box.Text(), u"");
    window.setEnabled(true);
    EXPECT_TRUE(runtime.click(window.button));
    EXPECT_EQ(clicks, 1);
}

TEST_F(FormsRuntime, DisabledControlTakesNoInputButCodeStillWritesIt) {
    window.box.setEnabled(false);
    EXPECT_FALSE(runtime.type(window.box, u"ab"));
    window.box.setText(u"from code");
    EXPECT_EQ(window.box.Text(), u"from code");
    // Code may write a disabled control's text but may not move the focus to it.
    EXPECT_THROW(window.box.SetFocus(), platform::RuntimeError);
}

TEST_F(FormsRuntime, ADisabledControlKeepsTheFocusUntilTheOperatorMovesIt) {
    window.button.SetFocus();
    window.button.setEnabled(false);
    // Disabling the focused control does not move the focus, and Enter is refused while it holds
    // the focus.
    EXPECT_EQ(window.ActiveControl(), &window.button);
    EXPECT_FALSE(runtime.pressEnter(window));
    window.button.setEnabled(true);
    window.button.SetFocus();
    EXPECT_EQ(window.ActiveControl(), &window.button);
    // Tab goes on from the disabled control, to the next or previous in tab order.
    window.button.setEnabled(false);
    EXPECT_TRUE(runtime.pressTab(window, true));
    EXPECT_EQ(window.ActiveControl(), &window.list);
    window.button.setEnabled(true);
    window.button.SetFocus();
    window.button.setEnabled(false);
    EXPECT_TRUE(runtime.pressTab(window));
    EXPECT_EQ(window.ActiveControl(), &window.box);
    // A hidden control gives the focus on at once.
    window.box.setVisible(false);
    // With button still disabled, the focus leaves the hidden box for list.
    EXPECT_EQ(window.ActiveControl(), &window.list);
}

TEST_F(FormsRuntime, TimerWithIntervalZeroNeverFires) {
    int ticks = 0;
    window.fast.OnTimer = [&] { ++ticks; };
    window.fast.setEnabled(true);
    runtime.advanceMs(1000);
    EXPECT_EQ(ticks, 0);
}

TEST_F(FormsRuntime, SettingEnabledOrIntervalRestartsTheCountdown) {
    std::vector<Micros> ticks;
    window.fast.OnTimer = [&] { ticks.push_back(runtime.now()); };
    window.fast.setInterval(10);
    runtime.advanceMs(8);
    window.fast.setEnabled(true);  // restarts: next tick at 18 ms, not 10
    runtime.advanceMs(12);
    window.fast.setInterval(10);
    runtime.advanceMs(15);
    // First due at 10, restarted at 8 to 18; after the tick at 18 the next is due at 28, but
    // setInterval at 20 restarts it to 30, and the one after, at 40, lies past 35.
    EXPECT_EQ(ticks, (std::vector<Micros>{18000, 30000}));
}

TEST_F(FormsRuntime, DoEventsAdvancesToTheNextDueTimerAndFiresItInOrder) {
    std::vector<std::string> fired;
    window.fast.OnTimer = [&] { fired.push_back("fast@" + std::to_string(runtime.now())); };
    window.slow.OnTimer = [&] {
        fired.push_back("slow@" + std::to_string(runtime.now()));
        window.slow.setEnabled(false);
    };
    window.slow.setInterval(15);
    window.fast.setInterval(5);
    // Each DoEvents jumps to the next due time, 5, 10, 15 and 20; at 15, slow, armed first, fires
    // before fast and disables itself.
    for (int i = 0; i < 4; ++i) {
        runtime.DoEvents();
    }
    // Both due at 15 ms fire in one pass, in the order they were armed.
    EXPECT_EQ(fired, (std::vector<std::string>{"fast@5000", "fast@10000", "slow@15000",
                                               "fast@15000", "fast@20000"}));
}

TEST_F(FormsRuntime, PauseAdvancesTheClockAndFiresNothing) {
    int ticks = 0;
    window.fast.OnTimer = [&] { ++ticks; };
    window.fast.setInterval(5);
    runtime.Sleep(800);
    EXPECT_EQ(runtime.now(), 800000);
    // Sleep moves the clock 800 ms but fires no timer, and the 160 intervals missed add up to just
    // one tick.
    EXPECT_EQ(ticks, 0);
    runtime.DoEvents();  // the overdue tick comes once the pump runs again
    EXPECT_EQ(ticks, 1);
}

TEST_F(FormsRuntime, AFailureEscapingAHandlerIsShownAndTheProgramGoesOn) {
    window.button.Click = [] { platform::Raise(platform::kErrDeviceNotOpen); };
    EXPECT_TRUE(runtime.click(window.button));
    // The failure is shown as one message naming the number and its standard text under the
    // program's title, and the click still counts as taken.
    ASSERT_EQ(runtime.messages().size(), 1U);
    EXPECT_NE(runtime.messages()[0].prompt.find(u"8012"), std::u16string::npos);
    EXPECT_NE(runtime.messages()[0].prompt.find(platform::StandardErrorText(8012)),
              std::u16string::npos);
    EXPECT_EQ(runtime.messages()[0].title, u"Korvel");
    int ticks = 0;
    window.fast.OnTimer = [&] {
        ++ticks;
        platform::Raise(platform::kErrOverflow);
    };
    window.fast.setInterval(5);
    // The ticks at 5 and 10 ms each raise, and neither stops the timer.
    runtime.advanceMs(10);
    EXPECT_EQ(ticks, 2);  // the timer keeps ticking after a failing tick
}

TEST(IgnoredFailures, AbandonsTheStepRecordsTheNumberAndGoesOn) {
    platform::IgnoredFailures failures;
    std::vector<int> done;
    failures.step([&] { done.push_back(1); });
    EXPECT_EQ(failures.number(), 0);
    failures.step([&] {
        platform::Raise(platform::kErrInvalidPortNumber);
        done.push_back(2);
    });
    failures.step([&] { done.push_back(3); });
    // The failing step stops at Raise, so 2 is never pushed, and the step after it still runs.
    EXPECT_EQ(done, (std::vector<int>{1, 3}));
    // A later step that succeeds does not clear the recorded number; only clear does.
    EXPECT_EQ(failures.number(), platform::kErrInvalidPortNumber);
    failures.clear();
    EXPECT_EQ(failures.number(), 0);
}

TEST(RuntimeError, CarriesTheStandardTextOfItsNumber) {
    const platform::RuntimeError error(platform::kErrInvalidCall);
    EXPECT_EQ(error.number(), 5);
    EXPECT_EQ(error.text(), u"无效的过程调用或参数");
    EXPECT_NE(platform::StandardErrorText(platform::kErrPermissionDenied).find(u"dialout"),
              std::u16string::npos);
}

TEST_F(FormsRuntime, TypingHonoursMaxLengthAndBackspace) {
    window.box.setMaxLength(4);
    // Typing stops at the limit of 4: the last two characters are dropped, yet the call reports
    // the input as taken.
    EXPECT_TRUE(runtime.type(window.box, u"123456"));
    EXPECT_EQ(window.box.Text(), u"1234");
    EXPECT_TRUE(runtime.pressKey(window.box, 8));
    EXPECT_EQ(window.box.Text(), u"123");
    window.box.KeyPress = [](std::int16_t& key) {
        if (key == 'x') {
            key = 0;
        }
    };
    // KeyPress setting the key to 0 swallows it, so the text stays as it was.
    EXPECT_TRUE(runtime.type(window.box, u"x"));
    EXPECT_EQ(window.box.Text(), u"123");
}

TEST_F(FormsRuntime, UnloadStopsTheTimersAndShowLoadsAgain) {
    int loads = 0;
    int ticks = 0;
    window.Load = [&] { ++loads; };
    window.fast.OnTimer = [&] { ++ticks; };
    window.fast.setInterval(5);
    window.Unload();
    EXPECT_FALSE(window.loaded());
    runtime.advanceMs(20);
    // Unload stops the timer: 20 ms pass without a tick.
    EXPECT_EQ(ticks, 0);
    window.Show();
    // Show loads the unloaded window again and runs Load once; the interval of 5 set before Unload
    // still holds, so 5 ms later it ticks.
    EXPECT_EQ(loads, 1);
    runtime.advanceMs(5);
    EXPECT_EQ(ticks, 1);
}

TEST_F(FormsRuntime, MaximisedWindowReadsTheMaximisedBoundsAndRestoresTheNormalOnes) {
    runtime.setScreen({19200, 10800});
    int resizes = 0;
    window.Resize = [&] { ++resizes; };
    window.setWidth(8000);
    window.setHeight(6000);
    window.setWindowState(platform::vbMaximized);
    EXPECT_EQ(window.Width(), 19200);
    window.setWindowState(platform::vbNormal);
    EXPECT_EQ(window.Width(), 8000);
    EXPECT_EQ(window.Height(), 6000);
    // Resize is counted 4 times over the two size setters and the two state changes.
    EXPECT_EQ(resizes, 4);
    // 3 is not a window state the setter accepts.
    EXPECT_THROW(window.setWindowState(3), platform::RuntimeError);
}

TEST_F(FormsRuntime, TheRealFrameKeepsADesignedInnerSizeAndASetOuterSize) {
    // Designed by its inner area: the outer size takes whatever frame is drawn.
    window.setClientSize(5730, 3195);
    window.setFrameSize(30, 315);
    EXPECT_EQ(window.ScaleWidth(), 5730);
    EXPECT_EQ(window.ScaleHeight(), 3195);
    // An inner 5730 by 3195 plus a frame of 30 by 315 gives an outer 5760 by 3510.
    EXPECT_EQ(window.Width(), 5760);
    EXPECT_EQ(window.Height(), 3510);
    // An outer size set by code stays; the inner area takes what the frame leaves.
    window.setWidth(8000);
    window.setFrameSize(0, 285);
    EXPECT_EQ(window.Width(), 8000);
    EXPECT_EQ(window.ScaleWidth(), 8000);
    // Width was set by code, so it stays 8000 and the inner width is 8000 - 0; height was not, so
    // the inner 3195 stays and the outer becomes 3195 + 285 = 3480.
    EXPECT_EQ(window.Height(), 3480);
    EXPECT_EQ(window.ScaleHeight(), 3195);
    // Also when code sets the size it already has.
    window.setHeight(3480);
    window.setFrameSize(30, 375);
    // Setting the same height still marks it as set by code: the outer height stays 3480 and the
    // inner is 3480 - 375 = 3105.
    EXPECT_EQ(window.Height(), 3480);
    EXPECT_EQ(window.ScaleHeight(), 3105);
}

}  // namespace

namespace {

// Typing over a selection replaces it, also in a text without a length limit.
TEST_F(FormsRuntime, TypingReplacesTheSelection) {
    struct Case {
        std::int32_t maxLength;
        std::int32_t selected;
        std::u16string after;
    };
    // From "abcd" with the caret at 1, replacing one or two units fits any limit; with limit 4 and
    // nothing selected, X would make 5 units and is refused, though pressKey still reports the key
    // as taken.
    for (const Case& c :
         {Case{0, 1, u"aXcd"}, Case{0, 2, u"aXd"}, Case{4, 1, u"aXcd"}, Case{4, 0, u"abcd"}}) {
        window.box.setMaxLength(c.maxLength);
        window.box.setText(u"abcd");
        window.box.setSelStart(1);
        window.box.setSelLength(c.selected);
        ASSERT_TRUE(runtime.pressKey(window.box, 'X'));
        EXPECT_EQ(window.box.Text(), c.after) << c.maxLength << " " << c.selected;
    }
}

// What a text control tells its view when code writes its text.
class EditRecorder final : public platform::ControlView {
  public:
    // Property changes are of no interest here; only text replacements are kept.
    void propertyChanged(platform::Property) override {}
    void textReplaced(std::int32_t start, std::int32_t removed,
                      std::u16string_view inserted) override {
        edits.push_back({start, removed, std::u16string(inserted)});
    }
    struct Edit {
        std::int32_t start;
        std::int32_t removed;
        std::u16string inserted;
        bool operator==(const Edit&) const = default;
    };
    std::vector<Edit> edits;
};

TEST_F(FormsRuntime, WritingTheTextTellsTheViewOnlyWhatChanged) {
    struct Case {
        std::u16string before;
        std::u16string after;
        EditRecorder::Edit edit;
    };
    // The first case expects the whole removed head, 9 units at start 0, not an edit at 6 found by
    // matching the shared "+CSQ: " prefix.
    const Case cases[] = {
        // Cutting down to the tail, as the receive pane's trim does, even
        // where the head happens to begin like the tail.
        {u"+CSQ: 1\r\n+CSQ: 2\r\n", u"+CSQ: 2\r\n", {0, 9, u""}},
        {u"abc", u"abXc", {2, 0, u"X"}},
        {u"AT\r\nOK", u"", {0, 6, u""}},
        {u"", u"x", {0, 0, u"x"}},
        {u"same", u"same", {0, 0, u""}},
    };
    EditRecorder recorder;
    for (const Case& c : cases) {
        window.box.setText(c.before);
        // The view is attached only for the second write and taken off after it, so exactly one
        // edit, the change from before to after, is recorded; an unchanged text still reports an
        // empty edit.
        window.box.setView(&recorder);
        window.box.setText(c.after);
        window.box.setView(nullptr);
        ASSERT_EQ(recorder.edits.size(), 1U);
        EXPECT_EQ(recorder.edits[0], c.edit) << platform::ToUtf8(c.after);
        EXPECT_EQ(window.box.Text(), c.after);
        recorder.edits.clear();
    }
}

}  // namespace
