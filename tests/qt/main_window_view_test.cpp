/*
 * Tests the Qt view of the main window through the RealMainWindow fixture, which provides the
 * model `window`, the `runtime` that maps each model control to its widget, the top-level widget
 * `top()` and the typed lookup `widget<T>()`. The tests check how the model is shown: pixel
 * geometry at twips over fifteen, captions, colours, fonts and the splitter cursor. They also
 * check how input reaches the model's event handlers: clicks, keys, input-method text, pastes,
 * drops, double-clicks and drags. Each such test first installs a lambda on a model event such as
 * Click, KeyPress, MouseMove or DblClick, and the lambda records into locals. The test then drives
 * the widgets with QTest and compares both the model's and the widget's state. DropText, Route,
 * Bring and Routes give the paste tests one loop over every way text can arrive.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <string>
#include <vector>

#include "console/colors.h"
#include "device_commands/module_tests.h"
#include "platform/ansi_codepage.h"
#include "tests/qt/qt_fixture.h"

namespace {

using korvel_test::RealMainWindow;

// Unpacks a model colour with red in the low byte, green in the next and blue in the third. For
// example, 0x0000FF gives red 255, green 0 and blue 0.
QColor Rgb(platform::Color color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

TEST_F(RealMainWindow, ControlsArePlacedAtTwipsOverFifteen) {
    struct Case {
        const platform::Control* control;
        QRect pixels;
    };
    // Every expected rectangle is the design's twips divided by 15. For example, 8 px is 120 twips
    // and 88 px is 1320 twips.
    const Case cases[] = {
        {&window.ComboPort, {8, 8, 88, 21}},
        {&window.ComStartStop, {8, 56, 89, 25}},
        {&window.TextPIN, {8, 112, 41, 21}},
        {&window.ComDial[4], {40, 276, 25, 21}},
        {&window.LabelDTR, {8, 348, 88, 17}},
        {&window.TextSend, {35, 389, 13, 18}},
        {&window.CheckDisplay, {8, 472, 93, 17}},
        // The right-hand column as the resize lays it out in an 8235 x 10000 window.
        {&window.TextOut, {104, 0, 438, 244}},
        {&window.LabelMove, {104, 243, 438, 4}},
        {&window.RTextBuf, {104, 247, 438, 392}},
    };
    for (const Case& c : cases) {
        // The runtime returns the widget that shows a model control; a null result means the
        // control was never shown.
        QWidget* shown = runtime.widget(*c.control);
        ASSERT_NE(shown, nullptr);
        // The control's name is streamed so that a failing case says which control it was.
        EXPECT_EQ(shown->geometry(), c.pixels) << platform::ToAnsi(c.control->Name());
        EXPECT_TRUE(shown->isVisible());
    }
}

// The frame is measured from Qt and given back to the model in twips, while the model's outer size
// drives the inner widget size.
TEST_F(RealMainWindow, WindowTakesTheModelsOuterSizeAndReportsItsFrame) {
    ASSERT_NE(top(), nullptr);
    EXPECT_TRUE(top()->isVisible());
    const QRect frame = top()->frameGeometry();
    const QRect inner = top()->geometry();
    // Frame thickness in twips is the pixel difference between the frame and inner rectangles,
    // times 15.
    EXPECT_EQ(window.frameWidth(), static_cast<float>((frame.width() - inner.width()) * 15));
    EXPECT_EQ(window.frameHeight(), static_cast<float>((frame.height() - inner.height()) * 15));
    // The inner pixel size is the model's outer twips minus the frame, divided by 15 and rounded.
    EXPECT_EQ(inner.width(), qRound((window.Width() - window.frameWidth()) / 15.0));
    EXPECT_EQ(inner.height(), qRound((window.Height() - window.frameHeight()) / 15.0));
    // 5175 / 15 = 345 and 1035 / 15 = 69, so the frame's corner lands where the model's Left and
    // Top put it.
    EXPECT_EQ(frame.topLeft(), QPoint(345, 69));
    // Geometry still reads back exactly as the design assigned it.
    EXPECT_EQ(window.Left(), 5175);
    EXPECT_EQ(window.Top(), 1035);
}

// The literals are the texts the model loads at start-up, read back from the matching Qt widgets.
TEST_F(RealMainWindow, ShowsTheLoadedTextsAndCaptions) {
    EXPECT_EQ(top()->windowTitle(), QStringLiteral(u"设备测试程序  版本 V1.04"));
    EXPECT_EQ(widget<QPushButton>(window.ComStartStop)->text(), QStringLiteral(u"打 开 端 口"));
    EXPECT_EQ(widget<QPushButton>(window.ComDial[9])->text(), QStringLiteral("*"));
    EXPECT_EQ(widget<QLabel>(window.LabelDTR)->text(), QStringLiteral("  DTR"));
    EXPECT_EQ(widget<QLabel>(window.LabelMove)->text(), QString());
    EXPECT_EQ(widget<QLineEdit>(window.TextPIN)->text(), QStringLiteral("7395"));
    // The PIN box's four-character limit reaches the QLineEdit.
    EXPECT_EQ(widget<QLineEdit>(window.TextPIN)->maxLength(), 4);
    EXPECT_EQ(widget<QCheckBox>(window.CheckDisplay)->text(), QStringLiteral(u"显示十六进制"));
    EXPECT_EQ(widget<QPlainTextEdit>(window.TextOut)->toPlainText(),
              QStringLiteral(u"请先打开端口!"));
    EXPECT_FALSE(widget<QPlainTextEdit>(window.TextOut)->isEnabled());
    auto* speeds = widget<QComboBox>(window.ComboSpeed);
    // The speed list holds 18 entries, and at start none is selected, so currentIndex is -1.
    ASSERT_EQ(speeds->count(), 18);
    EXPECT_EQ(speeds->itemText(17), QStringLiteral("256000bps"));
    EXPECT_EQ(speeds->currentIndex(), -1);
    EXPECT_EQ(widget<QLabel>(window.LabelDTR)->toolTip(), QStringLiteral(u"改变DTR的状态"));
}

TEST_F(RealMainWindow, PaintsTheModelsColours) {
    // One grab of the whole window is sampled at fixed points, each inside a control or the
    // background.
    const QImage shot = top()->grab().toImage();
    struct Case {
        QPoint at;
        platform::Color color;
    };
    const Case cases[] = {
        {{2, 2}, console::kBlue},            // window background
        {{90, 360}, console::kLightYellow},  // LabelDTR, inside its border
        {{40, 400}, console::kYellow},       // send lamp
        {{9, 407}, console::kLightBlue},     // Label3, below its text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shot.pixelColor(c.at), Rgb(c.color)) << c.at.x() << "," << c.at.y();
    }
    // A colour set on the model after showing must reach the widget; a fresh grab shows it at the
    // same point.
    window.TextSend.setBackColor(console::kGreen);
    EXPECT_EQ(top()->grab().toImage().pixelColor(40, 400), Rgb(console::kGreen));
}

TEST_F(RealMainWindow, FontsFollowTheDesign) {
    const QFont pin = widget(window.TextPIN)->font();
    // SimSun is asked for first, and WenQuanYi Micro Hei is in the family list as well, so text
    // still renders where SimSun is absent.
    EXPECT_EQ(pin.families().value(0), QStringLiteral("SimSun"));
    EXPECT_TRUE(pin.families().contains(QStringLiteral("WenQuanYi Micro Hei")));
    EXPECT_DOUBLE_EQ(pin.pointSizeF(), 10.5);
    EXPECT_EQ(pin.weight(), QFont::Normal);
    EXPECT_DOUBLE_EQ(widget(window.RTextBuf)->font().pointSizeF(), 12.0);
    // A control with no font of its own in the design keeps the application's default font.
    EXPECT_EQ(widget(window.ComStartStop)->font(), QApplication::font());
}

TEST_F(RealMainWindow, SplitterBarHasTheCustomCursorWithItsHotSpot) {
    const QCursor cursor = widget(window.LabelMove)->cursor();
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    // The bar's custom bitmap cursor keeps its hot spot at (15, 14), while other controls keep the
    // arrow.
    EXPECT_EQ(cursor.hotSpot(), QPoint(15, 14));
    EXPECT_EQ(widget(window.ComStartStop)->cursor().shape(), Qt::ArrowCursor);
}

// A real mouse click and the button's programmatic click() both have to end in the model's Click
// handler.
TEST_F(RealMainWindow, ButtonClickReachesTheModel) {
    int clicks = 0;
    window.ComVersion.Click = [&clicks] { ++clicks; };
    QTest::mouseClick(widget(window.ComVersion), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    widget<QPushButton>(window.ComVersion)->click();
    EXPECT_EQ(clicks, 2);
    // A disabled control is a disabled widget.
    window.ComVersion.setEnabled(false);
    EXPECT_FALSE(widget(window.ComVersion)->isEnabled());
    QTest::mouseClick(widget(window.ComVersion), Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
}

TEST_F(RealMainWindow, TypedKeysReachKeyPressFirst) {
    std::vector<std::int16_t> seen;
    // KeyPress gets the character code by reference. Setting it to 0 drops the key, and any other
    // value is typed instead.
    window.TextNumber.KeyPress = [&seen](std::int16_t& key) {
        seen.push_back(key);
        if (key == 'x') {
            key = 0;  // dropped
        } else if (key == 'y') {
            key = '9';  // typed in its place
        }
    };
    // TextNumber starts as "10086", so the caret is put after its last character.
    window.TextNumber.setSelStart(5);
    QLineEdit* box = widget<QLineEdit>(window.TextNumber);
    QTest::keyClick(box, Qt::Key_1);
    QTest::keyClick(box, Qt::Key_X);
    QTest::keyClick(box, Qt::Key_Y);
    // Trace: '1' gives "100861" and 'x' is dropped. 'y' becomes '9', giving "1008619", and Left
    // moves the caret before the '9'. Backspace, passed as code 8, then removes the '1', which
    // leaves "100869" with the caret at 5.
    QTest::keyClick(box, Qt::Key_Left);  // no character, no KeyPress
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(seen, (std::vector<std::int16_t>{'1', 'x', 'y', 8}));
    EXPECT_EQ(window.TextNumber.Text(), u"100869");
    EXPECT_EQ(box->text(), QStringLiteral("100869"));
    EXPECT_EQ(window.TextNumber.SelStart(), 5);
}

// Each character of a committed input-method string goes through KeyPress one at a time, just as a
// typed key does.
TEST_F(RealMainWindow, InputMethodTextGoesThroughKeyPressToo) {
    std::vector<std::int16_t> seen;
    window.TextNumber.KeyPress = [&seen](std::int16_t& key) {
        seen.push_back(key);
        if (key < '0' || key > '9') {
            key = 0;
        }
    };
    window.TextNumber.setSelStart(5);
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral(u"1中2"));
    QApplication::sendEvent(widget(window.TextNumber), &committed);
    // A non-ASCII character is passed as its ANSI code page value. It is not a digit, so the
    // handler drops it, and "10086" becomes "1008612".
    EXPECT_EQ(seen, (std::vector<std::int16_t>{'1', platform::AnsiCode(u'中'), '2'}));
    EXPECT_EQ(window.TextNumber.Text(), u"1008612");
}

// MaxLength only stops the user's typing; text set from code may be longer, and typing into that
// longer text is still refused.
TEST_F(RealMainWindow, MaxLengthLimitsTypingOnly) {
    QLineEdit* pin = widget<QLineEdit>(window.TextPIN);
    window.TextPIN.setSelStart(4);
    // "7395" is already four characters, so the '5' typed at the end is refused.
    QTest::keyClick(pin, Qt::Key_5);
    EXPECT_EQ(window.TextPIN.Text(), u"7395");
    window.TextPIN.setText(u"123456");
    EXPECT_EQ(pin->text(), QStringLiteral("123456"));
    window.TextPIN.setSelStart(6);
    QTest::keyClick(pin, Qt::Key_7);
    EXPECT_EQ(window.TextPIN.Text(), u"123456");
}

// In the multi-line send pane, Return reaches KeyPress as 13. Zeroing it keeps the line break out
// of the text.
TEST_F(RealMainWindow, EnterInTheSendPaneGoesToKeyPress) {
    window.TextOut.setEnabled(true);
    window.TextOut.setText(u"AT");
    window.TextOut.setSelStart(2);
    std::vector<std::int16_t> seen;
    window.TextOut.KeyPress = [&seen](std::int16_t& key) {
        seen.push_back(key);
        if (key == 13) {
            key = 0;
        }
    };
    auto* pane = widget<QPlainTextEdit>(window.TextOut);
    QTest::keyClick(pane, Qt::Key_Return);
    // Ctrl+C reaches KeyPress as control code 3, and copying leaves the text as it was.
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(seen, (std::vector<std::int16_t>{13, 3}));
    EXPECT_EQ(window.TextOut.Text(), u"AT");
    EXPECT_EQ(pane->toPlainText(), QStringLiteral("AT"));
    window.TextOut.KeyPress = [](std::int16_t&) {};
    // With a handler that changes nothing, Return inserts a line break and the model reads it back
    // as "\r\n". An unshifted B is typed as 'b'.
    QTest::keyClick(pane, Qt::Key_Return);
    QTest::keyClick(pane, Qt::Key_B);
    EXPECT_EQ(window.TextOut.Text(), u"AT\r\nb");
}

// Disabling the model window blocks clicks, keys and the combo popup. The Qt widgets stay enabled,
// so nothing is drawn greyed.
TEST_F(RealMainWindow, DisabledWindowSwallowsInputButIsNotGreyed) {
    int clicks = 0;
    int keys = 0;
    window.ComStartStop.Click = [&clicks] { ++clicks; };
    window.TextNumber.KeyPress = [&keys](std::int16_t&) { ++keys; };
    window.setEnabled(false);
    QTest::mouseClick(widget(window.ComStartStop), Qt::LeftButton);
    widget<QPushButton>(window.ComStartStop)->click();
    window.TextNumber.setSelStart(0);
    QTest::keyClick(widget(window.TextNumber), Qt::Key_5);
    // Delete brings no character, so it could never reach KeyPress. The check is that it also does
    // not delete anything.
    QTest::keyClick(widget(window.TextNumber), Qt::Key_Delete);  // a key without a character
    QTest::mouseClick(widget(window.ComboPort), Qt::LeftButton);
    // A click on the port list must not open its drop-down while the window is disabled.
    EXPECT_FALSE(widget<QComboBox>(window.ComboPort)->view()->isVisible());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(window.TextNumber.Text(), u"10086");
    // The widget and the top window stay enabled, so the blocking happens above Qt's own enabled
    // state.
    EXPECT_TRUE(widget(window.ComStartStop)->isEnabled());
    EXPECT_TRUE(top()->isEnabled());
    // Once the window is enabled again, the same click reaches Click.
    window.setEnabled(true);
    QTest::mouseClick(widget(window.ComStartStop), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// Drags text in from another program and drops it in the middle of `target`.
void DropText(QWidget& target, const QString& text) {
    // The MIME data lives on the stack and all three events refer to it, so it must outlive the
    // last sendEvent.
    QMimeData data;
    data.setText(text);
    // A scroll area takes drag events on its viewport rather than on itself, so the events are
    // sent there.
    auto* scrolled = qobject_cast<QAbstractScrollArea*>(&target);
    QWidget& receiver = scrolled != nullptr ? *scrolled->viewport() : target;
    const QPoint at = receiver.rect().center();
    // Enter, move and drop are sent in that order, because a widget takes a drop only after it has
    // accepted the drag's entry and move.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&receiver, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&receiver, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&receiver, &drop);
}

TEST_F(RealMainWindow, ADisabledWindowTakesNoDrop) {
    struct Case {
        const platform::TextControl* control;
        std::u16string text;
    };
    // Each case keeps the text the control holds before the drops. RTextBuf is set to "OK" next,
    // and TextNumber still has its start-up "10086".
    const Case cases[] = {{&window.RTextBuf, u"OK"}, {&window.TextNumber, u"10086"}};
    window.RTextBuf.setText(u"OK");
    // As while a command waits out its reply window.
    window.setEnabled(false);
    // While the window is disabled, a drop must leave each text unchanged.
    for (const Case& c : cases) {
        DropText(*runtime.widget(*c.control), QStringLiteral("+CSQ: 25,99"));
        EXPECT_EQ(c.control->Text(), c.text) << platform::ToAnsi(c.control->Name());
    }
    window.setEnabled(true);
    // Once enabled, the same drop must change the text, which shows the first loop tested blocking
    // and not a control that ignores drops.
    for (const Case& c : cases) {
        DropText(*runtime.widget(*c.control), QStringLiteral("+CSQ: 25,99"));
        EXPECT_NE(c.control->Text(), c.text) << platform::ToAnsi(c.control->Name());
    }
}

// The ways text comes into a box other than typing.
enum class Route { PasteKey, PasteMenu, MiddleClick, Drop, InputMethod };

// Gives each route a short label for SCOPED_TRACE messages; a value outside the enum gets an empty
// string.
const char* Name(Route route) {
    switch (route) {
        case Route::PasteKey:
            return "Ctrl+V";
        case Route::PasteMenu:
            return "menu paste";
        case Route::MiddleClick:
            return "middle click";
        case Route::Drop:
            return "drop";
        case Route::InputMethod:
            return "input method";
    }
    return "";
}

// Brings `text` into `box` by one route. Each route except Drop and InputMethod first puts the
// text on a clipboard that the widget then reads.
void Bring(QWidget& box, Route route, const QString& text) {
    QClipboard& clipboard = *QGuiApplication::clipboard();
    switch (route) {
        case Route::PasteKey:
            clipboard.setText(text);
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
            break;
        case Route::PasteMenu:
            clipboard.setText(text);
            // Calls the widget's paste slot by name, so no context menu has to be opened.
            QMetaObject::invokeMethod(&box, "paste");  // what the context menu's entry calls
            break;
        case Route::MiddleClick:
            // A middle click pastes from the selection clipboard, not the main one, so the text
            // goes there.
            clipboard.setText(text, QClipboard::Selection);
            QTest::mouseClick(&box, Qt::MiddleButton);
            break;
        case Route::Drop:
            DropText(box, text);
            break;
        case Route::InputMethod: {
            QInputMethodEvent committed;
            committed.setCommitString(text);
            QApplication::sendEvent(&box, &committed);
            break;
        }
    }
}

// Middle-click paste is listed only when the platform's clipboard supports a selection; elsewhere
// that route does not exist.
std::vector<Route> Routes() {
    std::vector<Route> routes{Route::PasteKey, Route::PasteMenu, Route::Drop, Route::InputMethod};
    if (QGuiApplication::clipboard()->supportsSelection()) {
        routes.push_back(Route::MiddleClick);
    }
    return routes;
}

// In a one-line box, whatever arrives is cut at its first CR or LF, and the box's length limit
// then applies.
TEST_F(RealMainWindow, WhatComesIntoAOneLineBoxEndsAtItsFirstLineBreak) {
    struct Case {
        platform::TextBox* box;
        const char16_t* brought;
        const char16_t* kept;
    };
    // TextNumber keeps 20 characters, so 24 digits become 20 while 19 digits stay whole. TextPIN
    // keeps 4, so "123456" becomes "1234". Text that starts with a break leaves the box empty.
    const Case cases[] = {
        {&window.TextNumber, u"13800138000\r\nATH\r\n", u"13800138000"},
        {&window.TextNumber, u"138;\r\nATH\r\nAT+CFUN=0", u"138;"},
        {&window.TextNumber, u"13800138000\nATH\n", u"13800138000"},
        {&window.TextNumber, u"10010\rATH\r", u"10010"},
        {&window.TextNumber, u"\r\n13800138000", u""},
        {&window.TextNumber, u"\n13800138000", u""},
        {&window.TextNumber, u"123456789012345678901234\r\n", u"12345678901234567890"},
        {&window.TextNumber, u"1234567890123456789\r\n", u"1234567890123456789"},
        {&window.TextPIN, u"73\r\n", u"73"},
        {&window.TextPIN, u"1234\r\n", u"1234"},
        {&window.TextPIN, u"12\n34", u"12"},
        {&window.TextPIN, u"5\r6", u"5"},
        {&window.TextPIN, u"\r\n7395", u""},
        {&window.TextPIN, u"\r7395", u""},
        {&window.TextPIN, u"123456\r\n", u"1234"},
        {&window.TextPIN, u"123456", u"1234"},
    };
    for (const Route route : Routes()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << Name(route) << " into " << platform::ToAnsi(c.box->Name()) << ": "
                         << platform::ToUtf8(c.brought));
            // Each case starts from an empty box, so the cases and routes do not affect one
            // another.
            c.box->setText(u"");
            auto* shown = widget<QLineEdit>(*c.box);
            Bring(*shown, route, QString::fromStdU16String(c.brought));
            // Both the model's text and the widget's text must hold only the kept part.
            EXPECT_EQ(c.box->Text(), c.kept);
            EXPECT_EQ(shown->text().toStdU16String(), c.kept);
        }
    }
}

// A paste replaces the selection or goes in at the caret. Only its first line is inserted, and the
// length limit is still applied.
TEST_F(RealMainWindow, APasteOverTheSelectionOrAtTheCaretKeepsItsFirstLine) {
    struct Case {
        platform::TextBox* box;
        const char16_t* before;
        std::int32_t selStart;
        std::int32_t selLength;
        const char16_t* pasted;
        const char16_t* after;
    };
    // Trace: with "10086", start 1 and length 3, the "008" is replaced by "2" to give "126". In
    // "7395" at 4, the PIN box is full, so "1" is not added.
    const Case cases[] = {
        {&window.TextNumber, u"10086", 0, 5, u"13800138000\r\nATH\r\n", u"13800138000"},
        {&window.TextNumber, u"10086", 0, 5, u"\r\nATH", u""},
        {&window.TextNumber, u"10086", 2, 0, u"7\r\n8", u"107086"},
        {&window.TextNumber, u"10086", 5, 0, u"6\n", u"100866"},
        {&window.TextNumber, u"10086", 5, 0, u"\n6", u"10086"},
        {&window.TextNumber, u"10086", 1, 3, u"2\r", u"126"},
        {&window.TextPIN, u"7395", 0, 4, u"73\r\n", u"73"},
        {&window.TextPIN, u"7395", 4, 0, u"1\r\n", u"7395"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << platform::ToAnsi(c.box->Name()) << ": "
                                        << platform::ToUtf8(c.pasted) << " at " << c.selStart);
        c.box->setText(c.before);
        c.box->setSelStart(c.selStart);
        c.box->setSelLength(c.selLength);
        Bring(*widget(*c.box), Route::PasteKey, QString::fromStdU16String(c.pasted));
        EXPECT_EQ(c.box->Text(), c.after);
        EXPECT_EQ(widget<QLineEdit>(*c.box)->text().toStdU16String(), c.after);
    }
    // The send pane is not a one-line box: its line breaks stay.
    window.TextOut.setEnabled(true);
    // The send pane is a plain-text edit, not a QLineEdit, so its line breaks are kept.
    window.TextOut.setText(u"");
    Bring(*widget(window.TextOut), Route::PasteKey, QStringLiteral("AT\r\nATI\r\n"));
    EXPECT_EQ(window.TextOut.Text(), u"AT\r\nATI\r\n");
}

// The whole path is tested: a pasted number is cut to one line, and the dial command then sends it
// as one line.
TEST_F(RealMainWindow, APastedNumberWithItsLineEndIsDialledAsOneCommand) {
    device_commands::ModuleTests tests{window};
    // Picking a port and speed and then clicking ComStartStop opens the port; the test stops at
    // once if it did not open.
    window.ComboPort.setListIndex(0);
    window.ComboSpeed.setListIndex(9);
    window.ComStartStop.Click();
    ASSERT_TRUE(window.PortOpened);
    QWidget* number = widget(window.TextNumber);
    // Ctrl+A selects the whole "10086", so the paste replaces it.
    QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
    Bring(*number, Route::PasteKey, QStringLiteral("13800138000\r\nATH\r\n"));
    QTest::mouseClick(widget(window.Command3), Qt::LeftButton);
    std::string sent;
    for (const auto& write : ports.line(1).writes()) {
        sent += write.bytes;
    }
    EXPECT_EQ(sent, "ATD13800138000;\r\n");
    EXPECT_EQ(window.TextNumber.Text(), u"13800138000");
}

// Clicking the entry already shown still raises Click, so the picks record 9 twice.
TEST_F(RealMainWindow, PickingAListEntryRaisesClickAlsoForTheOneShown) {
    std::vector<std::int16_t> picks;
    window.ComboSpeed.Click = [this, &picks] { picks.push_back(window.ComboSpeed.ListIndex()); };
    auto* list = widget<QComboBox>(window.ComboSpeed);
    for (const int entry : {9, 9, 3}) {
        list->showPopup();
        QAbstractItemView* view = list->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        // Scrolling first puts the entry on the viewport, so the rectangle used for the click lies
        // inside the popup.
        view->scrollTo(list->model()->index(entry, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(list->model()->index(entry, 0)).center());
        // Waiting for the popup to hide means the pick has finished before the next popup opens.
        ASSERT_TRUE(QTest::qWaitFor([view] { return !view->window()->isVisible(); }));
    }
    EXPECT_EQ(picks, (std::vector<std::int16_t>{9, 9, 3}));
    // Entry 3 is "150bps", the last one picked.
    EXPECT_EQ(list->currentText(), QStringLiteral("150bps"));
    // Code that sets the list moves the widget too.
    window.ComboSpeed.setListIndex(15);
    EXPECT_EQ(list->currentIndex(), 15);
}

// Click sees the model's Value already changed: the first click checks and gives 1, and the second
// unchecks and gives 0.
TEST_F(RealMainWindow, CheckBoxClickGoesThroughTheModelsValue) {
    std::vector<std::int16_t> values;
    window.CheckDisplay.Click = [this, &values] { values.push_back(window.CheckDisplay.Value()); };
    auto* box = widget<QCheckBox>(window.CheckDisplay);
    // The click is sent at x = 6, halfway down the box, so it lands on the check indicator.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    box->click();
    EXPECT_EQ(values, (std::vector<std::int16_t>{1, 0}));
    EXPECT_FALSE(box->isChecked());
    window.CheckDisplay.setValue(1);
    EXPECT_TRUE(box->isChecked());
}

// A label raises Click only for a left press and release that are both on it.
TEST_F(RealMainWindow, LabelClickNeedsPressAndReleaseOnIt) {
    int clicks = 0;
    window.LabelDTR.Click = [&clicks] { ++clicks; };
    QWidget* label = widget(window.LabelDTR);
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(clicks, 1);
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(10, 5));
    // The label is 17 px tall, so a release at y = 60 is outside it and gives no click.
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(10, 60));  // released elsewhere
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(label, Qt::RightButton, {}, QPoint(10, 5));
    EXPECT_EQ(clicks, 1);
}

// One MouseMove call as the model sees it: button state, shift state and position in twips
// relative to the bar.
struct Move {
    std::int16_t button;
    std::int16_t shift;
    float x;
    float y;
    bool operator==(const Move&) const = default;
};

TEST_F(RealMainWindow, DraggingTheSplitterDeliversMouseMovesInTwipsWithCapture) {
    std::vector<Move> moves;
    // MouseMove gets its values by reference, and this handler only records them.
    window.LabelMove.MouseMove = [&moves](std::int16_t& b, std::int16_t& s, float& x, float& y) {
        moves.push_back({b, s, x, y});
    };
    QWindow* handle = top()->windowHandle();
    ASSERT_NE(handle, nullptr);
    // The bar shows in the 40-twip gap between the panes, 10 twips below its top.
    const QPoint bar = widget(window.LabelMove)->geometry().topLeft();  // (104, 243)
    // The events go to the window handle, as from the window system, so Qt does the routing and
    // the mouse grab.
    QTest::mouseMove(handle, bar + QPoint(10, 2));
    QTest::mousePress(handle, Qt::LeftButton, {}, bar + QPoint(10, 2));
    // While the button is held, the bar keeps getting the moves even over another pane.
    QTest::mouseMove(handle, bar + QPoint(12, 27));   // over the lower pane: still the bar's
    QTest::mouseMove(handle, bar + QPoint(12, -30));  // over the upper pane
    QTest::mouseRelease(handle, Qt::LeftButton, {}, bar + QPoint(12, -30));
    // Pixel offsets times 15 give twips: (10, 2) is (150, 30), (12, 27) is (180, 405) and (12,
    // -30) is (180, -450), negative above the bar.
    ASSERT_GE(moves.size(), 3U);
    EXPECT_EQ(moves.front(), (Move{0, 0, 150, 30}));  // hovering
    // Only the last two recorded moves are compared, because they are the ones made with the
    // button held.
    const std::vector<Move> dragged(moves.end() - 2, moves.end());
    EXPECT_EQ(dragged, (std::vector<Move>{{1, 0, 180, 405}, {1, 0, 180, -450}}));
}

// The window's DblClick fires only for a double-click on the background itself, not on any
// control.
TEST_F(RealMainWindow, DoubleClickOnTheBackgroundOnlyReachesTheWindow) {
    int doubleClicks = 0;
    int buttonClicks = 0;
    int labelClicks = 0;
    window.DblClick = [&doubleClicks] { ++doubleClicks; };
    window.ComSignal.Click = [&buttonClicks] { ++buttonClicks; };
    window.Label3.Click = [&labelClicks] { ++labelClicks; };
    // Through the window, as the window system delivers it: press, release, press, release.
    auto doubleClick = [this](const platform::Control* on, QPoint at) {
        if (on != nullptr) {
            // A control's centre is mapped into top-window coordinates, since the double-click is
            // sent to the window handle.
            at = widget(*on)->mapTo(top(), widget(*on)->rect().center());
        }
        QTest::mouseDClick(top()->windowHandle(), Qt::LeftButton, {}, at);
    };
    doubleClick(nullptr, QPoint(3, 3));
    EXPECT_EQ(doubleClicks, 1);
    // A button takes a double-click as two clicks; a label as one click.
    for (const platform::Control* control : std::initializer_list<const platform::Control*>{
             &window.ComSignal, &window.Label3, &window.TextSend, &window.TextOut,
             &window.TextNumber}) {
        // ComSignal counts two clicks and Label3 one. TextSend, TextOut and TextNumber raise
        // nothing the test counts.
        doubleClick(control, {});
    }
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(buttonClicks, 2);
    EXPECT_EQ(labelClicks, 1);
    // A disabled window ignores the background double-click as well.
    window.setEnabled(false);
    doubleClick(nullptr, QPoint(3, 3));
    EXPECT_EQ(doubleClicks, 1);
}

// The walk follows the widget focus chain from ComboPort and keeps the name of each control whose
// widget is enabled and takes Tab focus.
TEST_F(RealMainWindow, TabOrderFollowsTabIndexAndSkipsLabelsAndDisabledControls) {
    std::vector<std::u16string> order;
    QWidget* at = widget(window.ComboPort);
    // The guard ends the walk after 200 steps even if the chain loops before six names are found.
    for (int guard = 0; guard < 200 && order.size() < 6; ++guard) {
        for (const platform::Control* control : window.controls()) {
            if (runtime.widget(*control) == at && at->isEnabled() &&
                (at->focusPolicy() & Qt::TabFocus)) {
                order.push_back(control->Name());
            }
        }
        at = at->nextInFocusChain();
    }
    EXPECT_EQ(order, (std::vector<std::u16string>{u"ComboPort", u"ComboSpeed", u"ComStartStop",
                                                  u"CheckDisplay", u"RTextBuf", u"ComVersion"}));
}

// Focus set on the model moves the widget focus, and focus given to a widget is reported back as
// the model's ActiveControl.
TEST_F(RealMainWindow, FocusFollowsTheModelAndTellsIt) {
    EXPECT_EQ(top()->focusWidget(), widget(window.ComboPort));
    window.ComStartStop.SetFocus();
    EXPECT_EQ(top()->focusWidget(), widget(window.ComStartStop));
    // Qt sends focus-in events only to an active window, so the test waits for activation before
    // focusing directly.
    top()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top()));
    widget(window.TextNumber)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(window.ActiveControl(), &window.TextNumber);
}

TEST_F(RealMainWindow, KeysTypedWhileTheFocusedSendPaneIsDisabledGoNowhere) {
    top()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top()));
    QWindow* handle = top()->windowHandle();
    window.TextOut.setEnabled(true);
    window.TextOut.setText(u"");
    window.TextOut.SetFocus();
    ASSERT_EQ(QApplication::focusWidget(), widget(window.TextOut));
    window.RTextBuf.setText(u"OK\r\n");
    // The texts of all four boxes are saved so that any key reaching any of them shows up.
    const std::vector<const platform::TextControl*> boxes{&window.TextOut, &window.RTextBuf,
                                                          &window.TextNumber, &window.TextPIN};
    std::vector<std::u16string> texts;
    for (const auto* box : boxes) {
        texts.push_back(box->Text());
    }
    // Keys go to the window handle, the way the window system delivers them, not straight to a
    // widget.
    auto typeLine = [handle] {
        for (const Qt::Key key : {Qt::Key_H, Qt::Key_E, Qt::Key_L, Qt::Key_L, Qt::Key_O,
                                  Qt::Key_Space, Qt::Key_1, Qt::Key_2, Qt::Key_Return}) {
            QTest::keyClick(handle, key);
        }
    };
    // As when a send starts, and when the port is closed.
    window.TextOut.setEnabled(false);
    // With the focused pane disabled, no box's text changes, and the focus and ActiveControl stay
    // on the pane.
    typeLine();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i]->Text(), texts[i]) << platform::ToAnsi(boxes[i]->Name());
    }
    EXPECT_EQ(window.ActiveControl(), &window.TextOut);
    EXPECT_EQ(top()->focusWidget(), widget(window.TextOut));
    // The send ends: the pane takes the keys again.
    window.TextOut.setEnabled(true);
    window.TextOut.SetFocus();
    EXPECT_EQ(QApplication::focusWidget(), widget(window.TextOut));
    QTest::keyClick(handle, Qt::Key_A);
    EXPECT_EQ(window.TextOut.Text(), u"a");
    // The operator may still move the focus away from the disabled pane.
    window.TextOut.setEnabled(false);
    // A click on the other pane's viewport still moves the focus, and the model follows it.
    QTest::mouseClick(widget<QPlainTextEdit>(window.RTextBuf)->viewport(), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), widget(window.RTextBuf));
    EXPECT_EQ(window.ActiveControl(), &window.RTextBuf);
}

}  // namespace
