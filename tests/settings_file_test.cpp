/*
 * Drives a Tamsel console window through ConsoleFixture to check how its port, speed and window
 * placement are restored from an ini file and saved back to it. Each test seeds the file with
 * store, calls start to show the window, which reads the file, acts on the controls, then calls
 * Unload so the closing handler writes the values back. saved then checks the raw bytes, and
 * savedValue checks one key. Parameterised suites cover how restored values are clamped, the
 * column kept for an inline comment, and comment bytes that must survive a save. Later tests move
 * the file by changing App().Path or EXEName, and a second Tamsel on the same runtime checks what
 * the next start reads.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "console/public_mod.h"
#include "console/tamsel.h"
#include "platform/form.h"
#include "platform/private_profile.h"
#include "platform/utf.h"
#include "tests/support/console_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Rect;
using test_support::ReadBytes;
using test_support::WriteBytes;

// Uses the case's own name field as the generated test-name suffix, so a failure reads NoFile or
// KeepsColumnSix rather than an index. gtest needs these names to be unique and made only of
// letters, digits or underscores.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

class SettingsFile : public test_support::ConsoleFixture {
  protected:
    // The file the tests inspect. It matches the one the window uses only while App().Path and
    // EXEName are left alone, which the location tests show by changing them.
    std::string iniPath() const { return folder.file("korvel.ini"); }
    void store(const std::string& text) { WriteBytes(iniPath(), text); }
    // A missing file yields a marker string rather than an empty optional, so EXPECT_EQ prints a
    // readable mismatch.
    std::string saved() const { return ReadBytes(iniPath()).value_or("<no file>"); }
    // A saved value as text, read with a buffer large enough for any of them.
    std::u16string savedValue(std::u16string_view section, std::u16string_view key) const {
        // Goes through the profile reader rather than the raw bytes, so a key's value text comes
        // back with its blanks and inline comment. The marker default shows when the section or
        // key is absent.
        return platform::GetPrivateProfileStringA(section, key, u"<missing>", 2000,
                                                  platform::FromUtf8(iniPath()));
    }
};

// ---------------------------------------------------------------- restore

struct RestoreCase {
    const char* name;
    std::optional<std::string> file;  // nothing: no settings file
    platform::ScreenSize screen;
    // Expected ListIndex of the port list; -1 means no selection.
    std::int16_t port;
    std::int16_t speed;
    Rect bounds;  // the normal window's left, top, width, height
    // Expected WindowState. Only vbNormal and vbMaximized occur, because a saved minimised state
    // comes back normal.
    std::int16_t state;
    std::u16string settings = u"1200,N,8,1";  // what the speed list's handler wrote
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const RestoreCase& c, std::ostream* os) {
    *os << c.name;
}

// Screen for most cases. With it the limits are Top 9800 (height less 1000) and Left 17700 (width
// less 1500). A place past its limit falls back to a fifth of that side, 2160 or 3840.
constexpr platform::ScreenSize kScreen{19200, 10800};
// Placement when every Point key reads the default 50. Left and Top keep 50, while Width and
// Height of 50 are below their minimums of 3000 and 1500 and revert to 8000 and 6000. Sizes beyond
// the screen are kept as they are.
constexpr Rect kDefaultBounds{50, 50, 8000, 6000};

class Restore : public SettingsFile, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(Restore, SelectsAndPlacesWhatTheFileHolds) {
    const RestoreCase& c = GetParam();
    // Cases without a file leave the folder empty, so every key falls back to its default.
    if (c.file) {
        store(*c.file);
    }
    // The screen must be set before start, because the restore clamps Top and Left against it.
    runtime.setScreen(c.screen);
    start();
    // Port indexes 0 to 5 are kept, and 6 or more falls back to 0. Anything below 0, -40000
    // included, becomes -1. A ";" comment after the number is ignored.
    EXPECT_EQ(window.ComboPort.ListIndex(), c.port);
    // Speed indexes 0 to 17 are kept, 18 or more falls back to 6, and negatives become -1.
    EXPECT_EQ(window.ComboSpeed.ListIndex(), c.speed);
    // Negative Top or Left becomes 0, and a place past its limit becomes a fifth of the side,
    // rounded half to even: 17702.5/5 = 3540.5 gives 3540, and 17707.5/5 = 3541.5 gives 3542. On a
    // 1400 by 900 screen, Top -100 passes the screen test (limit 900-1000 = -100) and is then
    // raised to 0. Left -100 is first raised to 0, then fails the screen test (0 > 1400-1500) and
    // becomes 1400/5 = 280.
    EXPECT_EQ(window.normalBounds(), c.bounds);
    // Only a stored 2 maximises. Every other stored state in the cases, minimised 1 included,
    // restores vbNormal.
    EXPECT_EQ(window.WindowState(), c.state);
    // Settings shows which speed handler ran. A selected index writes its own rate, index 6 giving
    // 1200, while -1 runs no handler.
    EXPECT_EQ(window.MSComm.Settings(), c.settings);
    // No clamped or odd value may raise a message.
    EXPECT_TRUE(runtime.messages().empty());
    // Restoring a port selection does not open the port.
    EXPECT_FALSE(window.MSComm.PortOpen());
}

// Keys a case leaves out read 50, which gives the defaults.
const RestoreCase kRestoreCases[] = {
    {"NoFile", std::nullopt, kScreen, 0, 6, kDefaultBounds, platform::vbNormal},
    {"EmptySections", "[TamselSet]\n[Point]\n", kScreen, 0, 6, kDefaultBounds, platform::vbNormal},
    {"EveryKey",
     "[TamselSet]\nPort=2\nSpeed=9\n[Point]\nTop=300\nLeft=400\nWidth=9000\nHeight=7000\n"
     "WindowState=0\n",
     kScreen,
     2,
     9,
     {400, 300, 9000, 7000},
     platform::vbNormal,
     u"9600,N,8,1"},
    {"LastPort", "[TamselSet]\nPort=5\n", kScreen, 5, 6, kDefaultBounds, platform::vbNormal},
    {"PortPastTheList", "[TamselSet]\nPort=6\n", kScreen, 0, 6, kDefaultBounds, platform::vbNormal},
    {"PortMinusOne", "[TamselSet]\nPort=-1\n", kScreen, -1, 6, kDefaultBounds, platform::vbNormal},
    {"PortBelowMinusOne", "[TamselSet]\nPort=-2\n", kScreen, -1, 6, kDefaultBounds,
     platform::vbNormal},
    {"PortBelowSixteenBits", "[TamselSet]\nPort=-40000\n", kScreen, -1, 6, kDefaultBounds,
     platform::vbNormal},
    {"PortWithInlineComment", "[TamselSet]\nPort=5    ; COM 6\n", kScreen, 5, 6, kDefaultBounds,
     platform::vbNormal},
    {"LastSpeed", "[TamselSet]\nSpeed=17\n", kScreen, 0, 17, kDefaultBounds, platform::vbNormal,
     u"256000,N,8,1"},
    {"SpeedPastTheList", "[TamselSet]\nSpeed=18\n", kScreen, 0, 6, kDefaultBounds,
     platform::vbNormal},
    // No selection runs no handler: the control keeps its own settings.
    {"SpeedMinusOne", "[TamselSet]\nSpeed=-1\n", kScreen, 0, -1, kDefaultBounds, platform::vbNormal,
     u"9600,N,8,1"},
    {"SpeedBelowMinusOne", "[TamselSet]\nSpeed=-7\n", kScreen, 0, -1, kDefaultBounds,
     platform::vbNormal, u"9600,N,8,1"},
    {"FirstSpeed", "[TamselSet]\nSpeed=0\n", kScreen, 0, 0, kDefaultBounds, platform::vbNormal,
     u"50,N,8,1"},
    {"TopAtItsLimit",
     "[Point]\nTop=9800\n",
     kScreen,
     0,
     6,
     {50, 9800, 8000, 6000},
     platform::vbNormal},
    {"TopPastItsLimit",
     "[Point]\nTop=9801\n",
     kScreen,
     0,
     6,
     {50, 2160, 8000, 6000},
     platform::vbNormal},
    {"TopNegative", "[Point]\nTop=-1\n", kScreen, 0, 6, {50, 0, 8000, 6000}, platform::vbNormal},
    {"LeftAtItsLimit",
     "[Point]\nLeft=17700\n",
     kScreen,
     0,
     6,
     {17700, 50, 8000, 6000},
     platform::vbNormal},
    {"LeftPastItsLimit",
     "[Point]\nLeft=17701\n",
     kScreen,
     0,
     6,
     {3840, 50, 8000, 6000},
     platform::vbNormal},
    {"LeftNegative",
     "[Point]\nLeft=-300\n",
     kScreen,
     0,
     6,
     {0, 50, 8000, 6000},
     platform::vbNormal},
    // A fifth of the screen with a half goes to the even neighbour.
    {"FifthRoundsHalfDownToEven",
     "[Point]\nTop=20000\nLeft=20000\n",
     {17702.5, 10802.5},
     0,
     6,
     {3540, 2160, 8000, 6000},
     platform::vbNormal},
    {"FifthRoundsHalfUpToEven",
     "[Point]\nTop=20000\nLeft=20000\n",
     {17707.5, 10807.5},
     0,
     6,
     {3542, 2162, 8000, 6000},
     platform::vbNormal},
    // On a tiny screen the order of the two tests shows: Top is bounded by
    // the screen first and by 0 last, Left the other way round.
    {"TinyScreenNegativePlace",
     "[Point]\nTop=-100\nLeft=-100\n",
     {1400, 900},
     0,
     6,
     {280, 0, 8000, 6000},
     platform::vbNormal},
    {"SmallScreenDefaultPlace",
     std::nullopt,
     {1540, 1040},
     0,
     6,
     {308, 208, 8000, 6000},
     platform::vbNormal},
    {"WidthAtItsMinimum",
     "[Point]\nWidth=3000\n",
     kScreen,
     0,
     6,
     {50, 50, 3000, 6000},
     platform::vbNormal},
    {"WidthBelowItsMinimum", "[Point]\nWidth=2999\n", kScreen, 0, 6, kDefaultBounds,
     platform::vbNormal},
    {"WidthNegative", "[Point]\nWidth=-3000\n", kScreen, 0, 6, kDefaultBounds, platform::vbNormal},
    {"WidthBeyondTheScreen",
     "[Point]\nWidth=50000\n",
     kScreen,
     0,
     6,
     {50, 50, 50000, 6000},
     platform::vbNormal},
    {"HeightAtItsMinimum",
     "[Point]\nHeight=1500\n",
     kScreen,
     0,
     6,
     {50, 50, 8000, 1500},
     platform::vbNormal},
    {"HeightBelowItsMinimum", "[Point]\nHeight=1499\n", kScreen, 0, 6, kDefaultBounds,
     platform::vbNormal},
    {"HeightBeyondTheScreen",
     "[Point]\nHeight=40000\n",
     kScreen,
     0,
     6,
     {50, 50, 8000, 40000},
     platform::vbNormal},
    {"StateNormal", "[Point]\nWindowState=0\n", kScreen, 0, 6, kDefaultBounds, platform::vbNormal},
    {"StateMinimisedComesBackNormal", "[Point]\nWindowState=1\n", kScreen, 0, 6, kDefaultBounds,
     platform::vbNormal},
    {"StateMaximised", "[Point]\nWindowState=2\n", kScreen, 0, 6, kDefaultBounds,
     platform::vbMaximized},
    {"StateThree", "[Point]\nWindowState=3\n", kScreen, 0, 6, kDefaultBounds, platform::vbNormal},
    {"StateNegative", "[Point]\nWindowState=-1\n", kScreen, 0, 6, kDefaultBounds,
     platform::vbNormal},
    // 65538 would be a 2 if it were cut to 16 bits.
    {"StateBeyondSixteenBits", "[Point]\nWindowState=65538\n", kScreen, 0, 6, kDefaultBounds,
     platform::vbNormal},
    {"ByteOrderMark",
     "\xEF\xBB\xBF[Point]\r\nTop=3000\r\nLeft=3000\r\nWidth=9000\r\nHeight=7000\r\n"
     "WindowState=0\r\n",
     kScreen,
     0,
     6,
     {3000, 3000, 9000, 7000},
     platform::vbNormal},
    {"CrLfFileWithBlanks",
     "[ tamselset ]\r\n Port = 3 \r\n[POINT]\r\n top\t=\t120\r\n",
     kScreen,
     3,
     6,
     {50, 120, 8000, 6000},
     platform::vbNormal},
};

// One test per entry of kRestoreCases, named through CaseName.
INSTANTIATE_TEST_SUITE_P(Cases, Restore, ::testing::ValuesIn(kRestoreCases), CaseName<RestoreCase>);

TEST_F(SettingsFile, RestoreDoesNotRewriteTheFile) {
    // Port 7 lies past the list, so the window shows index 0. The file must still keep 7 and its
    // comment line, because only closing writes.
    const std::string text = "; kept\n[TamselSet]\nPort=7\n";
    store(text);
    start();
    EXPECT_EQ(saved(), text);
}

// ---------------------------------------------------------------- save

TEST_F(SettingsFile, FirstCloseWritesAllSevenKeys) {
    // With no file, the closing handler creates one from nothing: TamselSet first, a blank line,
    // then Point, each with its keys in a fixed order.
    start();
    window.Unload();
    // Unload both saves the settings and unloads the window.
    EXPECT_FALSE(window.loaded());
    EXPECT_EQ(saved(),
              "[TamselSet]\nPort=0\nSpeed=6\n\n[Point]\nTop=50\nLeft=50\nWidth=8000\n"
              "Height=6000\nWindowState=0\n");
}

TEST_F(SettingsFile, SavesTheListsAndThePlacementAtClosing) {
    // A CRLF file with a leading comment line. The save must keep that line and the CRLF endings,
    // update Port, Speed and Top in place, and append the missing Point keys after Top.
    store("; Korvel\r\n[TamselSet]\r\nPort=1\r\nSpeed=2\r\n\r\n[Point]\r\nTop=10\r\n");
    start();
    ASSERT_TRUE(runtime.pick(window.ComboPort, 4));
    ASSERT_TRUE(runtime.pick(window.ComboSpeed, 15));
    // viewResized reports a new normal placement as a user move would. Rect is left, top, width,
    // height, so Top is saved as 600 and Left as 700.
    window.viewResized({700, 600, 9100, 7200}, platform::vbNormal);
    window.Unload();
    EXPECT_EQ(saved(),
              "; Korvel\r\n[TamselSet]\r\nPort=4\r\nSpeed=15\r\n\r\n[Point]\r\nTop=600\r\n"
              "Left=700\r\nWidth=9100\r\nHeight=7200\r\nWindowState=0\r\n");
}

// An editor's UTF-8 byte-order mark stays at the head, and the first section
// is saved where it stands.
TEST_F(SettingsFile, ByteOrderMarkStaysAndTheFirstSectionIsSavedInPlace) {
    const std::string point =
        "[Point]\r\nTop=3000\r\nLeft=3000\r\nWidth=9000\r\nHeight=7000\r\nWindowState=0\r\n";
    // The file holds only Point, so TamselSet is appended after a blank line, using the file's
    // CRLF endings.
    store("\xEF\xBB\xBF" + point);
    start();
    ASSERT_TRUE(runtime.pick(window.ComboPort, 2));
    window.viewResized({3100, 3200, 9000, 7000}, platform::vbNormal);
    window.Unload();
    EXPECT_EQ(saved(),
              "\xEF\xBB\xBF[Point]\r\nTop=3200\r\nLeft=3100\r\nWidth=9000\r\nHeight=7000\r\n"
              "WindowState=0\r\n\r\n[TamselSet]\r\nPort=2\r\nSpeed=6\r\n");
}

TEST_F(SettingsFile, NoSelectionIsWrittenBackAsMinusOne) {
    // Both lists restore with no selection, and closing writes that back as -1 instead of falling
    // back to the defaults.
    store("[TamselSet]\nPort=-1\nSpeed=-1\n");
    start();
    window.Unload();
    EXPECT_EQ(savedValue(u"TamselSet", u"Port"), u"-1");
    EXPECT_EQ(savedValue(u"TamselSet", u"Speed"), u"-1");
}

TEST_F(SettingsFile, ClosingMaximisedSavesTheNormalPlacementThenTheState) {
    store("[Point]\nTop=300\nLeft=400\nWidth=9000\nHeight=7000\nWindowState=2\n");
    start();
    ASSERT_EQ(window.WindowState(), platform::vbMaximized);
    // Maximised, the window fills the screen width, so the saved Width must come from the normal
    // placement and not from the current size.
    ASSERT_EQ(window.Width(), kScreen.Width);
    window.Unload();
    // After Unload the window is normal again, yet the file still records state 2.
    EXPECT_EQ(window.WindowState(), platform::vbNormal);
    EXPECT_EQ(saved(),
              "[Point]\nTop=300\nLeft=400\nWidth=9000\nHeight=7000\nWindowState=2\n\n"
              "[TamselSet]\nPort=0\nSpeed=6\n");
}

TEST_F(SettingsFile, ClosingMinimisedSavesOneAndComesBackNormal) {
    start();
    // Minimised at close, the handler saves state 1 with the normal size. A later start treats 1
    // as normal.
    window.setWindowState(platform::vbMinimized);
    window.Unload();
    EXPECT_EQ(window.WindowState(), platform::vbNormal);
    EXPECT_EQ(savedValue(u"Point", u"WindowState"), u"1");
    EXPECT_EQ(savedValue(u"Point", u"Width"), u"8000");

    // A second window on the same runtime and ports reads the file as a fresh start would.
    console::Tamsel next(runtime, ports);
    next.Show();
    EXPECT_EQ(next.WindowState(), platform::vbNormal);
    EXPECT_EQ(next.normalBounds(), kDefaultBounds);
}

TEST_F(SettingsFile, ClosingWithThePortOpenClosesItAndLeavesTheRestAsItIs) {
    start();
    // After open(2, 9) the open line is 3, so line numbers run one above the port index.
    open(2, 9);
    ASSERT_TRUE(line(3).isOpen());
    window.Unload();
    EXPECT_FALSE(line(3).isOpen());
    EXPECT_FALSE(window.MSComm.PortOpen());
    // The handler only closes the device: the window's own state stays.
    EXPECT_TRUE(window.PortOpened);
    // The start/stop button keeps the caption it had while the port was open.
    EXPECT_EQ(window.ComStartStop.Caption(), u"关 闭 端 口");
    // The selections in force at close are saved even though the port was open.
    EXPECT_EQ(savedValue(u"TamselSet", u"Port"), u"2");
    EXPECT_EQ(savedValue(u"TamselSet", u"Speed"), u"9");
}

TEST_F(SettingsFile, ClosingWithThePortClosedLeavesTheLineAlone) {
    start();
    open(0, 9);
    ASSERT_TRUE(runtime.click(window.ComStartStop));  // closed again
    const auto changes = line(1).changes().size();
    window.Unload();
    EXPECT_EQ(line(1).changes().size(), changes);
    // The only open is the one made by open(0, 9).
    EXPECT_EQ(line(1).openCount(), 1);
}

// The geometry is written as it stands: plain digits, a fraction only when
// the value has one.
TEST_F(SettingsFile, PlacementIsWrittenAsPlainDecimalText) {
    // Each top value goes through viewResized and a save. The expected text has no exponent, no
    // trailing zeros and no sign on negative zero. 460.4f comes out as 460.4, not as the float's
    // longer exact decimal.
    const struct {
        float top;
        std::u16string text;
    } cases[] = {
        {50, u"50"},
        {0, u"0"},
        {-0.0f, u"0"},
        {-15, u"-15"},
        {20.25f, u"20.25"},
        {-12.5f, u"-12.5"},
        {460.4f, u"460.4"},
        {0.0001f, u"0.0001"},
        {1234567.5f, u"1234567.5"},
        {16777216, u"16777216"},
        {3e9f, u"3000000000"},
    };
    start();
    for (const auto& c : cases) {
        window.viewResized({50, c.top, 8000, 6000}, platform::vbNormal);
        std::int16_t cancel = 0;
        // Calling Form_Unload directly runs the save without unloading the window, so the loop can
        // write again. A nonzero cancel would mean the close was refused.
        window.Form_Unload(cancel);
        EXPECT_EQ(savedValue(u"Point", u"Top"), c.text) << c.top;
        EXPECT_EQ(cancel, 0);
    }
}

TEST_F(SettingsFile, RefusedSaveIsNotReportedAndTheWindowCloses) {
    // A folder where the file should be: reads give 50, writes fail.
    std::filesystem::create_directory(iniPath());
    start();
    // The write on close fails silently, and the close still goes ahead.
    window.Unload();
    EXPECT_FALSE(window.loaded());
    EXPECT_TRUE(runtime.messages().empty());
    // The directory is left in place rather than replaced by a file.
    EXPECT_TRUE(std::filesystem::is_directory(iniPath()));
}

// A settings file kept elsewhere through a link made before the first run.
TEST_F(SettingsFile, LinkToAFileNotMadeYetIsSavedThrough) {
    // Runs once with the link target's folder present and once without. The link is remade on each
    // pass because the earlier file or link is removed first.
    for (const bool folderMade : {true, false}) {
        test_support::TempDir elsewhere;
        const std::string target = elsewhere.file("conf/korvel.ini");
        if (folderMade) {
            ASSERT_TRUE(std::filesystem::create_directory(elsewhere.file("conf")));
        }
        std::filesystem::remove(iniPath());
        // The link dangles: its target does not exist yet.
        std::filesystem::create_symlink(target, iniPath());
        console::Tamsel next(runtime, ports);
        next.Show();
        next.Unload();
        EXPECT_FALSE(next.loaded());
        EXPECT_TRUE(runtime.messages().empty());
        // The save writes through the link to its target instead of replacing the link with a
        // plain file.
        EXPECT_TRUE(std::filesystem::is_symlink(iniPath())) << folderMade;
        EXPECT_EQ(std::filesystem::read_symlink(iniPath()), target) << folderMade;
        if (folderMade) {
            // With the folder present, the save creates the target with the default Width.
            EXPECT_EQ(
                platform::GetPrivateProfileIntA(u"Point", u"Width", -9, platform::FromUtf8(target)),
                8000);
        } else {
            // Without the folder the save fails quietly, and no folder is created.
            EXPECT_FALSE(std::filesystem::exists(elsewhere.file("conf")));
        }
    }
}

// Column rule of the inline comment, through a save of "Port".
struct CommentCase {
    const char* name;
    std::string stored;        // the value text of "Port" before the run
    std::int16_t closingPort;  // -1: no selection
    // Value text of Port expected after the close, comment included.
    std::u16string written;
};

void PrintTo(const CommentCase& c, std::ostream* os) {
    *os << c.name;
}

class InlineComment : public SettingsFile, public ::testing::WithParamInterface<CommentCase> {};

TEST_P(InlineComment, SurvivesTheSave) {
    const CommentCase& c = GetParam();
    store("[TamselSet]\nPort=" + c.stored + "\n");
    start();
    // No selection is set directly on the list rather than through a pick.
    if (c.closingPort == -1) {
        window.ComboPort.setListIndex(-1);
    } else {
        ASSERT_TRUE(runtime.pick(window.ComboPort, c.closingPort));
    }
    window.Unload();
    // The new value gets blanks up to the old ";" column, but never fewer than four. In "1    ;
    // COM 2" the ";" is at column 6, so "3" keeps it there, while "-1" would have room for only
    // three blanks and gets four, moving the ";" to column 7. Only the first 299 characters of the
    // stored value are read.
    EXPECT_EQ(savedValue(u"TamselSet", u"Port"), c.written);
}

// KeepsColumnTwelve: "-1" plus 9 blanks puts the ";" back at column 12. CommentCutAtTheLimit keeps
// 6 + 293 = 299 characters, the whole of what was read.
const CommentCase kCommentCases[] = {
    // ";" at column 6: a one-character value keeps it there ...
    {"KeepsColumnSix", "1    ; COM 2", 3, u"3    ; COM 2"},
    {"SameValueKeepsColumnSix", "1    ; COM 2", 1, u"1    ; COM 2"},
    // ... a two-character one leaves four blanks and moves it to column 7.
    {"MovesToColumnSeven", "1    ; COM 2", -1, u"-1    ; COM 2"},
    // ";" at column 12 and a two-character value: nine blanks.
    {"KeepsColumnTwelve", "4" + std::string(10, ' ') + "; x", -1,
     u"-1" + std::u16string(9, u' ') + u"; x"},
    // Only a comment (";" at column 1): it reads as 50, so "COM 1" shows.
    {"OnlyAComment", "; bench port", 3, u"3    ; bench port"},
    {"NoCommentIsReplacedWhole", "3 old text", 4, u"4"},
    // Counted in characters, not bytes: the ";" is at column 6 here.
    {"DoubleByteTextCountsOne", "1 \xD6\xD0\xCE\xC4 ;c", 2, u"2    ;c"},
    // Beyond the 299 characters the ";" is not seen.
    {"CommentPastTheCutIsLost", "1" + std::string(300, 'x') + "; late", 2, u"2"},
    // A comment that starts before the cut keeps its part up to it.
    {"CommentCutAtTheLimit", "1    ;" + std::string(320, 'c'), 2,
     u"2    ;" + std::u16string(293, u'c')},
};

INSTANTIATE_TEST_SUITE_P(Cases, InlineComment, ::testing::ValuesIn(kCommentCases),
                         CaseName<CommentCase>);

TEST_F(SettingsFile, WriteIniValueAddsNoCommentOfItsOwn) {
    const platform::Application& app = runtime.App();
    console::PublicMod::WriteIniValue(app, u"Point", u"Top", u"120");
    // Two writes of the same key leave a single Top line holding the last value, with no blanks or
    // comment added.
    console::PublicMod::WriteIniValue(app, u"Point", u"Top", u"130");
    EXPECT_EQ(saved(), "[Point]\nTop=130\n");
    // ReadIniInt gives 130, and 50 for the absent Left key.
    EXPECT_EQ(console::PublicMod::ReadIniInt(app, u"Point", u"Top"), 130);
    EXPECT_EQ(console::PublicMod::ReadIniInt(app, u"Point", u"Left"), 50);
}

// The bytes of a comment that the save leaves as it is, CP936 text or not.
struct CommentBytesCase {
    const char* name;
    std::string comment;  // from the ";" on
};

void PrintTo(const CommentBytesCase& c, std::ostream* os) {
    *os << c.name;
}

class CommentBytes : public SettingsFile, public ::testing::WithParamInterface<CommentBytesCase> {};

TEST_P(CommentBytes, StayByteForByte) {
    const CommentBytesCase& c = GetParam();
    // The head also holds a line of non-ASCII bytes, which must come back unchanged on every
    // write.
    const std::string head = "; bench \xB4\xAE\x81\r\n[TamselSet]\r\n";
    const std::string tail = "\r\nSpeed=6\r\n";
    const platform::Application& app = runtime.App();
    store(head + "Port=0    " + c.comment + tail);
    // Rewriting the same value must not alter any byte.
    console::PublicMod::WriteIniValue(app, u"TamselSet", u"Port", u"0");
    EXPECT_EQ(saved(), head + "Port=0    " + c.comment + tail);
    console::PublicMod::WriteIniValue(app, u"TamselSet", u"Port", u"5");
    EXPECT_EQ(saved(), head + "Port=5    " + c.comment + tail);
    // A two-character value gets the four-blank minimum, which moves the comment one column right
    // with its bytes intact.
    console::PublicMod::WriteIniValue(app, u"TamselSet", u"Port", u"-1");
    EXPECT_EQ(saved(), head + "Port=-1    " + c.comment + tail);
}

const CommentBytesCase kCommentBytesCases[] = {
    {"Cp936Text", "; \xB4\xAE\xBF\xDA\xBA\xC5"},
    // 串口号 as an editor saving UTF-8 writes it: the last byte has no partner.
    {"Utf8Text", "; \xE4\xB8\xB2\xE5\x8F\xA3\xE5\x8F\xB7"},
    {"UserDefinedAndUnassigned", "; \xFE\x50\xA2\xE3 \xAA\xA1\xF8\xA1"},
    {"EveryUserDefinedArea", ";\xAA\xA1\xAF\xFE\xF8\xA1\xFE\xFE\xA1\x40\xA7\xA0"},
    {"CodesWithoutACharacter", ";\xA2\xAB\xA2\xB0\xA2\xE3\xD7\xFA\xD7\xFE\xFE\x50\xFE\xA0"},
    {"LoneLeadByteAtTheEnd", "; COM \xD6"},
    {"LeadBytesWithoutPartners", "; \x81 \xFE\x7F\xFF;"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CommentBytes, ::testing::ValuesIn(kCommentBytesCases),
                         CaseName<CommentBytesCase>);

// ---------------------------------------------------------------- location

TEST_F(SettingsFile, RenamedExecutableReadsAndWritesItsOwnFile) {
    // The settings file is named after EXEName, so bench2 reads and writes bench2.ini.
    runtime.App().EXEName = u"bench2";
    store("[TamselSet]\nPort=1\n");
    WriteBytes(folder.file("bench2.ini"), "[TamselSet]\nPort=4\n");
    start();
    EXPECT_EQ(window.ComboPort.ListIndex(), 4);
    ASSERT_TRUE(runtime.pick(window.ComboPort, 3));
    window.Unload();
    // korvel.ini keeps Port=1 although index 3 was picked.
    EXPECT_EQ(saved(), "[TamselSet]\nPort=1\n");
    const std::u16string path = platform::FromUtf8(folder.file("bench2.ini"));
    EXPECT_EQ(platform::GetPrivateProfileIntA(u"TamselSet", u"Port", -9, path), 3);
}

TEST_F(SettingsFile, PathIsBuiltAnewAtEveryCall) {
    start();
    test_support::TempDir moved;
    // Path and EXEName change after start, so the close must build the path anew from them and not
    // reuse the one read at start.
    runtime.App().Path = platform::FromUtf8(moved.path());
    runtime.App().EXEName = u"moved";
    window.Unload();
    // Nothing is written at the old place.
    EXPECT_FALSE(ReadBytes(iniPath()).has_value());
    const std::u16string path = platform::FromUtf8(moved.file("moved.ini"));
    // The new file receives the default Height of 6000 and state 0.
    EXPECT_EQ(platform::GetPrivateProfileIntA(u"Point", u"Height", -9, path), 6000);
    EXPECT_EQ(platform::GetPrivateProfileIntA(u"Point", u"WindowState", -9, path), 0);
}

TEST_F(SettingsFile, FolderEndingInASlashStillFindsTheFile) {
    runtime.App().Path = platform::FromUtf8(folder.path() + "/");
    store("[TamselSet]\nPort=2\n");
    // The folder and file name are joined with a slash without trimming the one already there,
    // which gives a double slash. POSIX resolves this as a single separator.
    EXPECT_EQ(console::PublicMod::SettingsPath(runtime.App()),
              platform::FromUtf8(folder.path()) + u"//korvel.ini");
    start();
    EXPECT_EQ(window.ComboPort.ListIndex(), 2);
}

TEST_F(SettingsFile, FolderWithABackslashInItsNameKeepsItsOwnFile) {
    // A backslash in a folder name must stay part of the name and not be taken as a separator.
    const std::string bench = folder.file("bench\\pc");
    ASSERT_TRUE(std::filesystem::create_directory(bench));
    runtime.App().Path = platform::FromUtf8(bench);
    WriteBytes(bench + "/korvel.ini", "[TamselSet]\nPort=2\n");
    start();
    EXPECT_EQ(window.ComboPort.ListIndex(), 2);
    ASSERT_TRUE(runtime.pick(window.ComboPort, 4));
    window.Unload();
    const std::u16string path = platform::FromUtf8(bench + "/korvel.ini");
    EXPECT_EQ(platform::GetPrivateProfileIntA(u"TamselSet", u"Port", -9, path), 4);
    // No folder named bench is created beside it.
    EXPECT_FALSE(std::filesystem::exists(folder.file("bench")));
}

// ---------------------------------------------------------------- next start

TEST_F(SettingsFile, PortSpeedAndPlacementComeBackAtTheNextStart) {
    // The stored Port carries an inline comment, which must survive the save alongside the new
    // index.
    store("[TamselSet]\nPort=0    ; bench port\n");
    start();
    ASSERT_TRUE(runtime.pick(window.ComboPort, 2));
    ASSERT_TRUE(runtime.pick(window.ComboSpeed, 13));
    window.viewResized({1200, 900, 9500, 7500}, platform::vbNormal);
    // Maximising after the resize means the next start must restore both the normal placement and
    // the maximised state.
    window.setWindowState(platform::vbMaximized);
    window.Unload();
    EXPECT_EQ(savedValue(u"TamselSet", u"Port"), u"2    ; bench port");

    console::Tamsel next(runtime, ports);
    next.Show();
    // Index 2 shows as COM 3, and speed index 13 shows as 38400bps.
    EXPECT_EQ(next.ComboPort.Text(), u"COM 3");
    EXPECT_EQ(next.ComboSpeed.Text(), u"38400bps");
    EXPECT_EQ(next.normalBounds(), (Rect{1200, 900, 9500, 7500}));
    EXPECT_EQ(next.WindowState(), platform::vbMaximized);
}

}  // namespace
