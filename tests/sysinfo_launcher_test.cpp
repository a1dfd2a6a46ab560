/*
 * Checks the about box's registry read and its start of the system-information program, using an
 * in-memory registry and a headless runtime that records message boxes. The GetKeyValue cases fix
 * how each stored value type and size becomes text, and each check confirms afterwards that no
 * registry handle is left open. The StartSysInfo cases replace the program start with a recorder,
 * fill the two lookups, and expect either the requested paths or one "unavailable" message. The
 * real-start tests let the box start shell scripts that write to a FIFO, and what the FIFO
 * receives shows which program actually ran.
 */
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "about/frm_about.h"
#include "platform/headless/headless_runtime.h"
#include "platform/posix/unique_fd.h"
#include "platform/registry.h"
#include "platform/runtime_error.h"
#include "platform/shell.h"
#include "platform/utf.h"
#include "tests/support/fd_reading.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::ReadUntilClosed;

using about::frmAbout;
using platform::HKEY_LOCAL_MACHINE;
using platform::Registry;

// Key of lookup 1, whose PATH value names the program file itself.
constexpr const char* kPathKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
// Key of lookup 2, whose value names the folder that should hold the program.
constexpr const char* kFolderKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
// The only message text a failed start may show; the tests compare it character for character.
const std::u16string kUnavailable = u"此时系统信息不可用";

// Keeps embedded zeros, so a case written with an "\0"s literal stores its terminator as part of
// the data.
std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// "@" in a text stands for the test's folder.
std::string InFolder(std::string text, const std::string& folder) {
    // Searching again from just past the inserted folder keeps an "@" inside the folder path from
    // being replaced in turn; with folder "/t", "@/a" becomes "/t/a".
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
        text.replace(at, 1, folder);
        at += folder.size();
    }
    return text;
}

// Uses each case's own name as the test suffix, so names must be unique and made only of letters,
// digits and underscores.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

// ------------------------------------------------------------ GetKeyValue

enum class Stored { Value, NoValue, NoKey, ReadOnlyKey };

// One GetKeyValue case: what is stored under the path key, what KeyVal holds before the call, and
// the result and KeyVal expected after it.
struct ValueCase {
    const char* name;
    Stored stored;
    std::uint32_t type;
    // Raw bytes as stored, including any terminating zero.
    std::string data;
    std::u16string before;  // what KeyVal holds at the call
    bool result;
    // Every failing case expects KeyVal cleared to empty, whatever it held before.
    std::u16string after;
};

// Lets gtest name a failing case instead of dumping its bytes.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

class GetKeyValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(GetKeyValueTest, ReadsOneValueAsText) {
    const ValueCase& c = GetParam();
    platform::HeadlessRuntime runtime;
    Registry registry;
    frmAbout box(runtime, registry);
    // ReadOnlyKey stores the same value as Value and then removes write access, so access is the
    // only difference between the two.
    if (c.stored == Stored::Value || c.stored == Stored::ReadOnlyKey) {
        registry.SetValue(HKEY_LOCAL_MACHINE, kPathKey, "PATH", c.type, Bytes(c.data));
    } else if (c.stored == Stored::NoValue) {
        registry.SetValue(HKEY_LOCAL_MACHINE, kPathKey, "OTHER", c.type, Bytes(c.data));
    }
    if (c.stored == Stored::ReadOnlyKey) {
        registry.SetReadOnly(HKEY_LOCAL_MACHINE, kPathKey);
    }

    // Many cases start with "old" to show whether the call overwrites, clears or keeps the text.
    std::u16string KeyVal = c.before;
    EXPECT_EQ(box.GetKeyValue(HKEY_LOCAL_MACHINE, platform::FromUtf8(kPathKey), u"PATH", KeyVal),
              c.result);
    EXPECT_EQ(KeyVal, c.after);
    // Failing reads must close the key they opened, just as successful ones do.
    EXPECT_EQ(registry.OpenHandles(), 0u);
    // A failed read is reported by the return value alone, with no message box.
    EXPECT_TRUE(runtime.messages().empty());
}

using std::string_literals::operator""s;
using platform::REG_DWORD;
using platform::REG_EXPAND_SZ;
using platform::REG_SZ;
// Type code for the binary case, defined here rather than imported like the other three.
constexpr std::uint32_t REG_BINARY = 3;

// Text loses only one trailing zero and is converted from the code page. A number needs exactly
// four bytes, low byte first, so bytes 02 01 00 00 give 2 + 1×256 = 258. Expandable text and
// binary data succeed but leave KeyVal unchanged. 1025 bytes fail, while 1024 bytes without a
// terminator still read.
const ValueCase kValueCases[] = {
    {"TextWithTerminator", Stored::Value, REG_SZ, "C:\\Tools\\msinfo32.exe\0"s, u"", true,
     u"C:\\Tools\\msinfo32.exe"},
    {"TextWithoutTerminator", Stored::Value, REG_SZ, "C:\\Tools\\msinfo32.exe", u"", true,
     u"C:\\Tools\\msinfo32.exe"},
    {"EmptyText", Stored::Value, REG_SZ, "", u"old", true, u""},
    {"EmptyTextWithTerminator", Stored::Value, REG_SZ, "\0"s, u"old", true, u""},
    {"OnlyTheLastZeroGoes", Stored::Value, REG_SZ, "ab\0\0"s, u"", true, u"ab\0"s},
    {"TextInTheCodePage", Stored::Value, REG_SZ, "\xCF\xB5\xCD\xB3\0"s, u"", true, u"系统"},
    {"TextReplacesWhatWasThere", Stored::Value, REG_SZ, "new", u"old", true, u"new"},
    {"Number258", Stored::Value, REG_DWORD, "\x02\x01\x00\x00"s, u"", true, u"258"},
    {"Number255", Stored::Value, REG_DWORD, "\xFF\x00\x00\x00"s, u"", true, u"255"},
    {"NumberZero", Stored::Value, REG_DWORD, "\x00\x00\x00\x00"s, u"old", true, u"0"},
    {"NumberHighByteLast", Stored::Value, REG_DWORD, "\x00\x00\x00\x01"s, u"", true, u"16777216"},
    {"NumberTopBitIsUnsigned", Stored::Value, REG_DWORD, "\x00\x00\x00\x80"s, u"", true,
     u"2147483648"},
    {"NumberAllOnes", Stored::Value, REG_DWORD, "\xFF\xFF\xFF\xFF"s, u"", true, u"4294967295"},
    {"NumberOfThreeBytes", Stored::Value, REG_DWORD, "\x02\x01\x00"s, u"old", false, u""},
    {"NumberOfFiveBytes", Stored::Value, REG_DWORD, "\x02\x01\x00\x00\x00"s, u"old", false, u""},
    {"NumberWithoutBytes", Stored::Value, REG_DWORD, "", u"old", false, u""},
    {"ExpandableTextLeftAlone", Stored::Value, REG_EXPAND_SZ, "%SystemRoot%\0"s, u"old", true,
     u"old"},
    {"BinaryLeftAlone", Stored::Value, REG_BINARY, "\x01\x02"s, u"", true, u""},
    {"MissingKey", Stored::NoKey, REG_SZ, "x", u"old", false, u""},
    {"MissingValue", Stored::NoValue, REG_SZ, "x", u"old", false, u""},
    {"KeyWithoutWriteAccess", Stored::ReadOnlyKey, REG_SZ, "x", u"old", false, u""},
    {"TextOfExactly1024Bytes", Stored::Value, REG_SZ, std::string(1023, 'a') + "\0"s, u"", true,
     std::u16string(1023, u'a')},
    {"TextFilling1024BytesUnterminated", Stored::Value, REG_SZ, std::string(1024, 'a'), u"", true,
     std::u16string(1024, u'a')},
    {"TextOver1024Bytes", Stored::Value, REG_SZ, std::string(1024, 'a') + "\0"s, u"old", false,
     u""},
};

INSTANTIATE_TEST_SUITE_P(Cases, GetKeyValueTest, ::testing::ValuesIn(kValueCases),
                         CaseName<ValueCase>);

// The UTF-16 key and value names must be converted to code-page bytes to match what the registry
// holds.
TEST(GetKeyValue, PassesKeyAndValueNamesInTheCodePage) {
    platform::HeadlessRuntime runtime;
    Registry registry;
    frmAbout box(runtime, registry);
    // "SOFTWARE\测试", value "路径", in code page 936.
    registry.SetValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\\xB2\xE2\xCA\xD4", "\xC2\xB7\xBE\xB6", REG_SZ,
                      Bytes("ok"));
    std::u16string KeyVal;
    EXPECT_TRUE(box.GetKeyValue(HKEY_LOCAL_MACHINE, u"SOFTWARE\\测试", u"路径", KeyVal));
    EXPECT_EQ(KeyVal, u"ok");
}

TEST(GetKeyValue, ReadsUnderTheRootItIsGiven) {
    platform::HeadlessRuntime runtime;
    Registry registry;
    frmAbout box(runtime, registry);
    registry.SetValue(platform::HKEY_CURRENT_USER, kPathKey, "PATH", REG_SZ, Bytes("user"));
    const std::u16string key = platform::FromUtf8(kPathKey);
    std::u16string KeyVal;
    EXPECT_TRUE(box.GetKeyValue(platform::HKEY_CURRENT_USER, key, u"PATH", KeyVal));
    EXPECT_EQ(KeyVal, u"user");
    // The same key does not exist under HKEY_LOCAL_MACHINE, and the failed read clears the text
    // the previous call left.
    EXPECT_FALSE(box.GetKeyValue(HKEY_LOCAL_MACHINE, key, u"PATH", KeyVal));
    EXPECT_EQ(KeyVal, u"");
    // An unrecognised root value also fails, and it must still leave no handle open.
    EXPECT_FALSE(box.GetKeyValue(0x12345, key, u"PATH", KeyVal));
    EXPECT_EQ(registry.OpenHandles(), 0u);
}

// ------------------------------------------------------------ StartSysInfo

struct Value {
    std::uint32_t type;
    std::string data;  // "@" stands for the test's folder
    // When set, store removes write access from the key after writing, which makes that lookup
    // fail.
    bool readOnly = false;
};

struct LaunchCase {
    const char* name;
    std::optional<Value> path;    // lookup 1
    std::optional<Value> folder;  // lookup 2
    bool programInFolder;         // the folder holds MSINFO32.EXE
    int startFailure;             // what starting raises; 0 starts
    // Paths expected to reach the program start, in order, with "@" for the folder; an empty list
    // means nothing was started.
    std::vector<std::string> started;
    // Whether exactly one unavailable message is expected.
    bool message;
};

void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << c.name;
}

// The box with a program start that records what it was asked to start.
class StartSysInfoTest : public ::testing::TestWithParam<LaunchCase> {
  protected:
    // Writes the value with "@" replaced by this test's temporary folder, so the folder lookup
    // points at a real directory that Dir can check.
    void store(const char* key, const char* name, const Value& value) {
        registry.SetValue(HKEY_LOCAL_MACHINE, key, name, value.type,
                          Bytes(InFolder(value.data, folder.path())));
        // Called with false too, so each store sets the key's access explicitly.
        registry.SetReadOnly(HKEY_LOCAL_MACHINE, key, value.readOnly);
    }

    platform::HeadlessRuntime runtime;
    Registry registry;
    test_support::TempDir folder;
    std::vector<std::u16string> started;
    std::vector<std::int16_t> styles;
    int startFailure = 0;
    // Declared after the fields its lambda reaches through this, so they are built before the box
    // and outlive it. The first function records each request and raises startFailure when it is
    // set; the second forwards to the real Dir.
    frmAbout box{
        runtime, registry,
        about::ProgramStart{[this](std::u16string_view pathName, std::int16_t windowStyle) {
                                started.emplace_back(pathName);
                                styles.push_back(windowStyle);
                                if (startFailure != 0) {
                                    platform::Raise(startFailure);
                                }
                                // A fixed result; the tests look only at the recorded requests.
                                return 4242.0;
                            },
                            [](std::u16string_view pathName, int attributes) {
                                return platform::Dir(pathName, attributes);
                            }}};
};

TEST_P(StartSysInfoTest, StartsWhatTheRegistryNamesOrSaysItCannot) {
    const LaunchCase& c = GetParam();
    if (c.path) {
        store(kPathKey, "PATH", *c.path);
    }
    if (c.folder) {
        store(kFolderKey, "MSINFO", *c.folder);
    }
    // An empty file is enough, because the recorder never runs it and Dir only needs it to exist.
    if (c.programInFolder) {
        test_support::WriteBytes(folder.file("MSINFO32.EXE"), "");
    }
    // Set before the call, so every start attempt raises it.
    startFailure = c.startFailure;

    box.StartSysInfo();

    std::vector<std::u16string> expected;
    for (const std::string& path : c.started) {
        expected.push_back(platform::FromUtf8(InFolder(path, folder.path())));
    }
    EXPECT_EQ(started, expected);
    // Each start must ask for window style 1.
    EXPECT_EQ(styles, std::vector<std::int16_t>(expected.size(), 1));
    if (c.message) {
        ASSERT_EQ(runtime.messages().size(), 1u);
        EXPECT_EQ(runtime.messages()[0].prompt, kUnavailable);
        EXPECT_EQ(runtime.messages()[0].buttons, platform::vbOKOnly);
        EXPECT_EQ(runtime.messages()[0].title, u"Korvel");
    } else {
        EXPECT_TRUE(runtime.messages().empty());
    }
    EXPECT_EQ(registry.OpenHandles(), 0u);
}

// This file never exists; the path case starts it without checking, unlike the folder case.
const Value kProgramPath{REG_SZ, "@/tools/msinfo32.exe\0"s};
// The box appends the program name to this folder itself, with a backslash.
const Value kFolder{REG_SZ, "@\0"s};

// A PATH that reads successfully is handed to the start unchanged, even when it is empty or
// missing from disk, and the folder is not consulted. A failed read (wrong size, over 1024 bytes,
// no write access) falls back to the folder, which is started only if the program file is found
// there. Any start error or missing program gives the one message.
const LaunchCase kLaunchCases[] = {
    {"PathStartedWithoutAFileTest", kProgramPath, {}, false, 0, {"@/tools/msinfo32.exe"}, false},
    {"PathThatCannotStart",
     kProgramPath,
     {},
     false,
     platform::kErrFileNotFound,
     {"@/tools/msinfo32.exe"},
     true},
    {"PathWinsOverFolder", kProgramPath, kFolder, true, 0, {"@/tools/msinfo32.exe"}, false},
    {"PathAsNumber", Value{REG_DWORD, "\x07\x00\x00\x00"s}, {}, false, 0, {"7"}, false},
    {"PathOfAnotherTypeStartsNothing",
     Value{REG_EXPAND_SZ, "%SystemRoot%\\msinfo32.exe\0"s},
     {},
     false,
     platform::kErrInvalidCall,
     {""},
     true},
    {"MalformedPathFallsBackToFolder",
     Value{REG_DWORD, "\x07\x00"s},
     kFolder,
     true,
     0,
     {"@\\MSINFO32.EXE"},
     false},
    {"OverlongPathFallsBackToFolder",
     Value{REG_SZ, std::string(1025, 'a')},
     kFolder,
     true,
     0,
     {"@\\MSINFO32.EXE"},
     false},
    {"PathKeyWithoutWriteAccess",
     Value{REG_SZ, "@/tools/msinfo32.exe", true},
     kFolder,
     true,
     0,
     {"@\\MSINFO32.EXE"},
     false},
    {"FolderWithProgram", {}, kFolder, true, 0, {"@\\MSINFO32.EXE"}, false},
    {"FolderWithoutProgram", {}, kFolder, false, 0, {}, true},
    {"FolderProgramCannotStart",
     {},
     kFolder,
     true,
     platform::kErrFileNotFound,
     {"@\\MSINFO32.EXE"},
     true},
    {"FolderOfAnotherType", {}, Value{REG_EXPAND_SZ, "@\0"s}, true, 0, {}, true},
    {"FolderKeyWithoutWriteAccess", {}, Value{REG_SZ, "@", true}, true, 0, {}, true},
    {"NeitherLookup", {}, {}, false, 0, {}, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, StartSysInfoTest, ::testing::ValuesIn(kLaunchCases),
                         CaseName<LaunchCase>);

TEST_F(StartSysInfoTest, NothingInTheBoxLaunches) {
    // A valid PATH is stored, so any key that started the program would show up in the recorder.
    store(kPathKey, "PATH", kProgramPath);
    box.Show();
    runtime.pressEnter(box);
    box.Show();
    runtime.pressEscape(box);
    box.Show();
    runtime.close(box);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(runtime.messages().empty());
}

// ------------------------------------------------------------ real program start

class RealStart : public ::testing::Test {
  protected:
    // Stores REG_SZ text with one terminating zero, the form the cases above read as plain text.
    void storeSz(const char* key, const char* name, const std::string& text) {
        registry.SetValue(HKEY_LOCAL_MACHINE, key, name, REG_SZ, Bytes(text + "\0"s));
    }
    void expectUnavailable() {
        ASSERT_EQ(runtime.messages().size(), 1u);
        EXPECT_EQ(runtime.messages()[0].prompt, kUnavailable);
        EXPECT_EQ(runtime.messages()[0].title, u"Korvel");
    }

    platform::HeadlessRuntime runtime;
    Registry registry;
    test_support::TempDir folder;
    // Built without a ProgramStart, so the starts below run real files.
    frmAbout box{runtime, registry};
};

// A box built without a registry reads the program-wide one, which is empty here, so both lookups
// fail and the message shows.
TEST_F(RealStart, TheProgramRegistryIsEmptySoNothingIsAvailable) {
    frmAbout plain(runtime);
    plain.StartSysInfo();
    expectUnavailable();
    // Those failed lookups must close their handles too.
    EXPECT_EQ(Registry::Program().OpenHandles(), 0u);
}

// PATH names a file that does not exist, so starting it fails.
TEST_F(RealStart, AMissingProgramShowsTheMessage) {
    storeSz(kPathKey, "PATH", folder.file("msinfo32"));
    box.StartSysInfo();
    expectUnavailable();
}

// Text of another type reads as empty, and an empty path cannot start.
TEST_F(RealStart, AValueOfAnotherTypeLeavesAnEmptyPathThatCannotStart) {
    registry.SetValue(HKEY_LOCAL_MACHINE, kPathKey, "PATH", REG_EXPAND_SZ,
                      Bytes(folder.file("msinfo32")));
    box.StartSysInfo();
    expectUnavailable();
}

TEST_F(RealStart, StartsTheProgramInTheFolderDetached) {
    // A folder with a blank, named the original platform's way with "\".
    const std::string tools = folder.file("Shared Tools");
    ASSERT_EQ(::mkdir(tools.c_str(), 0755), 0);
    const std::string fifo = folder.file("report");
    // The script's open for writing blocks until a reader exists, so the FIFO tells the test when
    // the program really ran.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string program = tools + "/MSINFO32.EXE";
    test_support::WriteBytes(program, "#!/bin/sh\necho started > \"" + fifo + "\"\n");
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    // The stored folder uses a backslash and contains a blank, and the start must still reach the
    // script.
    storeSz(kFolderKey, "MSINFO", folder.path() + "\\Shared Tools");

    // Opened non-blocking before the start, so this open does not wait for a writer and the
    // script's open finds a reader.
    platform::posix::UniqueFd reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(reader.valid());
    box.StartSysInfo();
    EXPECT_TRUE(runtime.messages().empty());
    // Reads until the script closes its end or the wait given to ReadUntilClosed runs out.
    EXPECT_EQ(ReadUntilClosed(reader.get(), 10000), "started\n");
}

// The path's first word names another file: a data file, or a program that
// must not run in the system-information program's place.
struct LayoutCase {
    const char* name;
    const char* folder;     // holds MSINFO32.EXE
    const char* firstWord;  // the file beside it
    bool firstWordRuns;     // a program; otherwise plain data
    bool wholePathLookup;   // lookup 1 names the program; otherwise lookup 2 its folder
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

// Reuses RealStart's registry, folder and box, with one layout case per test.
class RealStartLayout : public RealStart, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RealStartLayout, StartsExactlyTheProgramItFound) {
    const LayoutCase& c = GetParam();
    const std::string fifo = folder.file("report");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // w holds both the program folder and the file named by that folder's first word.
    ASSERT_EQ(::mkdir(folder.file("w").c_str(), 0755), 0);
    const std::string tools = folder.file(c.folder);
    ASSERT_EQ(::mkdir(tools.c_str(), 0755), 0);
    const std::string program = tools + "/MSINFO32.EXE";
    test_support::WriteBytes(program, "#!/bin/sh\necho msinfo > \"" + fifo + "\"\n");
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    // This is the file that a start splitting at the first blank would run, for example "w/a" for
    // "w/a b".
    const std::string beside = folder.file(c.firstWord);
    if (c.firstWordRuns) {
        // If it runs, it writes "wrong" and its arguments to the FIFO, so the comparison below
        // catches it.
        test_support::WriteBytes(beside, "#!/bin/sh\necho \"wrong $*\" > \"" + fifo + "\"\n");
        ASSERT_EQ(::chmod(beside.c_str(), 0755), 0);
    } else {
        test_support::WriteBytes(beside, "plain data\n");
    }
    if (c.wholePathLookup) {
        storeSz(kPathKey, "PATH", tools + "\\MSINFO32.EXE");
    } else {
        storeSz(kFolderKey, "MSINFO", tools);
    }

    platform::posix::UniqueFd reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(reader.valid());
    box.StartSysInfo();
    // The streamed text is built only on failure, when a message exists to index.
    ASSERT_TRUE(runtime.messages().empty()) << platform::ToUtf8(runtime.messages()[0].prompt);
    EXPECT_EQ(ReadUntilClosed(reader.get(), 10000), "msinfo\n");
}

// Each layout is checked once through the whole PATH and once through the folder lookup.
const LayoutCase kLayoutCases[] = {
    {"DataFileAtFirstWordOfPath", "w/a b", "w/a", false, true},
    {"DataFileAtFirstWordOfFolder", "w/a b", "w/a", false, false},
    {"ProgramAtFirstWordOfPath", "w/sys info", "w/sys", true, true},
    {"ProgramAtFirstWordOfFolder", "w/sys info", "w/sys", true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, RealStartLayout, ::testing::ValuesIn(kLayoutCases),
                         CaseName<LayoutCase>);

}  // namespace
