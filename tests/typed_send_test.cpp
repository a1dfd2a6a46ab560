/*
 * Tests how the console's send pane handles Enter: typed text goes to the serial line in one or
 * more writes, and the pane stays disabled until timer ticks end the send. For the short texts
 * tried, a carriage return is added only when the text starts with A or a. ConsoleFixture supplies
 * a fake line whose writes are listed, and the last fixture opens a real pseudo-terminal and reads
 * what reaches its far end.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console/colors.h"
#include "console/tamsel.h"
#include "platform/headless/headless_runtime.h"
#include "platform/posix/posix_serial_ports.h"
#include "tests/support/console_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Each test starts the console and opens the fake line before it runs.
class TypedSend : public test_support::ConsoleFixture {
  protected:
    TypedSend() {
        start();
        open(0, 9);
    }
    // Bytes of every write to the fake line, one element per write call.
    std::vector<std::string> written() {
        std::vector<std::string> out;
        for (const auto& write : line().writes()) {
            out.push_back(write.bytes);
        }
        return out;
    }
};

TEST_F(TypedSend, EnterOnAnEmptyPaneIsDiscardedAndSendsNothing) {
    // Key code 13 is the Enter the pane acts on.
    ASSERT_TRUE(runtime.pressKey(window.TextOut, 13));
    EXPECT_EQ(window.TextOut.Text(), u"");
    EXPECT_TRUE(window.TextOut.Enabled());
    // An empty pane starts no send, so the colour stays yellow and a later tick writes nothing.
    EXPECT_FALSE(window.SendPending);
    EXPECT_EQ(window.TextSend.BackColor(), console::kYellow);
    runtime.advanceMs(20);
    EXPECT_TRUE(written().empty());
}

TEST_F(TypedSend, FirstCharacterDecidesTheCarriageReturn) {
    struct Case {
        std::u16string typed;
        std::string sent;
    };
    for (const Case& c : {Case{u"AT", "AT\r"}, Case{u"at+csq", "at+csq\r"}, Case{u"hello", "hello"},
                          Case{u" AT", " AT"}}) {
        ASSERT_TRUE(runtime.type(window.TextOut, c.typed));
        ASSERT_TRUE(runtime.pressKey(window.TextOut, 13));
        ASSERT_FALSE(written().empty());
        EXPECT_EQ(written().back(), c.sent);
        EXPECT_FALSE(window.TextOut.Enabled()) << "disabled until the tick ends the send";
        EXPECT_EQ(window.TextSend.BackColor(), console::kGreen);
        EXPECT_EQ(window.TextOut.Text(), c.typed) << "no line break entered the pane";
        // 20 ms of ticks end each send before the next case types.
        runtime.advanceMs(20);
        EXPECT_TRUE(window.TextOut.Enabled());
        EXPECT_EQ(window.TextOut.Text(), u"");
    }
    // One write per case, four in all.
    EXPECT_EQ(written().size(), 4U);
}

TEST_F(TypedSend, TheFocusStaysOnTheDisabledPaneWhileTheSendIsUnderWay) {
    ASSERT_TRUE(runtime.type(window.TextOut, u"AT"));
    ASSERT_TRUE(runtime.pressKey(window.TextOut, 13));
    ASSERT_FALSE(window.TextOut.Enabled());
    EXPECT_EQ(window.ActiveControl(), &window.TextOut);
    EXPECT_FALSE(runtime.pressEnter(window)) << "a key typed now goes nowhere";
    EXPECT_EQ(window.RTextBuf.Text(), u"");
    runtime.advanceMs(20);
    EXPECT_TRUE(window.TextOut.Enabled());
    EXPECT_EQ(window.ActiveControl(), &window.TextOut);
    EXPECT_EQ(written(), std::vector<std::string>{"AT\r"});
}

TEST_F(TypedSend, LongTextNotStartingWithAGoesOutFirstWithoutCarriageReturn) {
    // 600 characters: the first 512 go out in one write without a carriage return, and the
    // remaining 88 follow with one, even though the text starts with x.
    const std::u16string text = u"x" + std::u16string(599, u'1');
    window.TextOut.setText(text);
    ASSERT_TRUE(runtime.pressKey(window.TextOut, 13));
    // Long enough for the second piece to go out.
    runtime.advanceMs(1500);
    EXPECT_EQ(written(), (std::vector<std::string>{platform::ToUtf8(text.substr(0, 512)),
                                                   std::string(88, '1') + "\r"}));
}

TEST_F(TypedSend, PastedLineBreaksAreSentUnchanged) {
    window.TextOut.applyViewEdit(0, 0, u"AT\r\nATI");  // as a paste in the pane leaves it
    ASSERT_TRUE(runtime.pressKey(window.TextOut, 13));
    // The pasted CR LF is kept, and one carriage return is still added because the text starts
    // with A.
    EXPECT_EQ(written(), std::vector<std::string>{"AT\r\nATI\r"});
}

TEST_F(TypedSend, KeysOtherThanEnterAreLeftToThePane) {
    // Includes backspace, line feed, Escape, letters, a blank, and a negative code that fits the
    // int16 round trip.
    for (const int key : {8, 10, 27, 1, 65, 97, 32, -10544}) {
        std::int16_t code = static_cast<std::int16_t>(key);
        window.TextOut_KeyPress(code);
        // The handler must leave every key but Enter unchanged.
        EXPECT_EQ(code, key);
    }
    EXPECT_FALSE(window.SendPending);
    EXPECT_TRUE(written().empty());
}

// A typed send through the real serial device on a pseudo-terminal.
class TypedSendOnPty : public testing::Test {
  protected:
    void SetUp() override {
        // A non-blocking master keeps reads in peerReads from stalling the ticks.
        master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        // Placing the link in the folder the ports are listed from lets the console pick the
        // pseudo-terminal as a port.
        ASSERT_EQ(symlink(ptsname(master), folder.file("COM1").c_str()), 0);
        runtime.App().Path = platform::FromUtf8(folder.path());
        window.Show();
        ASSERT_TRUE(runtime.pick(window.ComboPort, 0));
        ASSERT_TRUE(runtime.pick(window.ComboSpeed, 15));
        ASSERT_TRUE(runtime.click(window.ComStartStop));
        ASSERT_TRUE(window.PortOpened);
    }
    // Stops the port only if the test left it open, then releases the master.
    void TearDown() override {
        if (window.PortOpened) {
            runtime.click(window.ComStartStop);
        }
        close(master);
    }

    // Reads what reached the far end, letting the console tick meanwhile,
    // until `count` bytes are there or a generous time has passed.
    std::string peerReads(std::size_t count) {
        std::string got;
        // At most 2000 rounds of a 5 ms tick plus up to 5 ms of polling.
        for (int round = 0; round < 2000 && got.size() < count; ++round) {
            runtime.advanceMs(5);
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 5) > 0 && (p.revents & POLLIN) != 0) {
                char buffer[4096];
                const ssize_t n = read(master, buffer, sizeof buffer);
                if (n > 0) {
                    got.append(buffer, static_cast<std::size_t>(n));
                }
            }
        }
        return got;
    }

    test_support::TempDir folder;
    platform::HeadlessRuntime runtime;
    platform::posix::PosixSerialPorts ports{folder.path()};
    console::Tamsel window{runtime, ports};
    int master = -1;
};

TEST_F(TypedSendOnPty, PeerReadsExactlyTheTypedLineInItsPieces) {
    const std::u16string text = u"AT+CMGS=" + std::u16string(600, u'5');
    window.TextOut.setText(text);
    ASSERT_TRUE(runtime.pressKey(window.TextOut, 13));
    const std::string expected =
        platform::ToUtf8(text.substr(0, 512)) + "\r" + platform::ToUtf8(text.substr(512)) + "\r";
    // Asking for one byte more than expected makes the loop wait its full time, so any extra byte
    // would show up in the result.
    EXPECT_EQ(peerReads(expected.size() + 1), expected);
    // Ticks until the send finishes, so the pane's state can be checked afterwards.
    for (int round = 0; round < 200 && window.SendPending; ++round) {
        runtime.advanceMs(5);
    }
    EXPECT_FALSE(window.SendPending);
    EXPECT_TRUE(window.TextOut.Enabled());
}

}  // namespace
