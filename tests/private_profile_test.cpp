/*
 * Exercises the profile reader and writer against real files in a fresh temporary folder per test,
 * comparing results and exact file bytes. Reads are table-driven: each case writes a file, then
 * checks the integer and the string read of one key, or how a value is cut to a buffer size.
 * Writes are checked by comparing the bytes afterwards, and by confirming that no extra file
 * remains beside the profile. Later groups cover symbolic links, permissions, unprivileged users,
 * file-size limits and a save killed part-way, which a later save must clean up.
 */
#include "platform/private_profile.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ansi_codepage.h"
#include "platform/utf.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace {

using platform::GetPrivateProfileIntA;
using platform::GetPrivateProfileStringA;
using platform::WritePrivateProfileStringA;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

// Default for every integer read in the read table, so a case expecting 50 shows that no number
// was taken from the value.
constexpr std::int32_t kDefault = 50;

// The profile functions take paths and names as UTF-16, so file paths built as UTF-8 pass through
// here.
std::u16string Text(const std::string& utf8) {
    return platform::FromUtf8(utf8);
}

// Lists only the folder's direct entries, without recursing; tests compare this set to prove that
// a save left no temporary or extra file behind.
std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Gives each parameterized test the case's own name, so names in a table must be unique and use
// only characters gtest accepts in test names.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

// Keeps the permission, setuid, setgid and sticky bits and drops the file type. If stat fails, the
// non-fatal check reports it and the zero-filled struct yields 0.
mode_t Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

// ---------------------------------------------------------------- reading

struct ReadCase {
    // Also becomes the test name through CaseName.
    const char* name;
    std::optional<std::string> file;  // nothing: no file at all
    std::u16string section;
    std::u16string key;
    std::int32_t number;  // the whole-number read with the default 50
    std::u16string text;  // the string read with an empty default and size 300
};

// gtest prints parameters in failure messages; printing only the name avoids dumping the UTF-16
// fields.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

// Both reads hit the same file and key, so each case checks the number parser and the string
// reader against one input.
TEST_P(ProfileRead, NumberAndText) {
    const ReadCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("korvel.ini");
    if (c.file) {
        WriteBytes(path, *c.file);
    }
    // Leading sign and digits decide the number, e.g. "12px" gives 12 and "2.75" gives 2, while
    // "abc", "-" and "- 5" fall back to 50.
    EXPECT_EQ(GetPrivateProfileIntA(c.section, c.key, kDefault, Text(path)), c.number);
    // Size 300 is larger than any value in the table, so no expected string here is cut.
    EXPECT_EQ(GetPrivateProfileStringA(c.section, c.key, u"", 300, Text(path)), c.text);
}

// Used by the wrap cases: values are taken modulo 2^32, so 2147483648 gives kMin, 4294967295 gives
// -1 and 4294967296 gives 0.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The expected strings show that blanks around names and around the value are dropped, but a ";"
// after the value stays part of the string. Names match regardless of letter case. The first
// matching section and the first matching key win, and a key before any header belongs to no
// section.
const ReadCase kReadCases[] = {
    {"MissingFile", std::nullopt, u"TamselSet", u"Port", kDefault, u""},
    {"EmptyFile", "", u"TamselSet", u"Port", kDefault, u""},
    {"MissingSection", "[Point]\nTop=1\n", u"TamselSet", u"Port", kDefault, u""},
    {"MissingKey", "[TamselSet]\nSpeed=3\n", u"TamselSet", u"Port", kDefault, u""},
    {"KeyOnlyInAnotherSection", "[Point]\nPort=1\n[TamselSet]\nSpeed=2\n", u"TamselSet", u"Port",
     kDefault, u""},
    {"KeysBeforeAnySection", "Port=1\n[TamselSet]\n", u"TamselSet", u"Port", kDefault, u""},
    {"NamesIgnoreCase", "[tamselSET]\nPORT=3\n", u"TamselSet", u"Port", 3, u"3"},
    {"BlanksAndTabsAroundNames", "  [ TamselSet ]  \n \t Port \t=  \t4 \t\n", u"TamselSet", u"Port",
     4, u"4"},
    {"NumberThenComment", "[TamselSet]\nPort=5    ; COM 6\n", u"TamselSet", u"Port", 5,
     u"5    ; COM 6"},
    {"Negative", "[Point]\nTop=-120\n", u"Point", u"Top", -120, u"-120"},
    {"PlusSign", "[Point]\nTop=+7\n", u"Point", u"Top", 7, u"+7"},
    {"Letters", "[Point]\nTop=abc\n", u"Point", u"Top", kDefault, u"abc"},
    {"DigitsThenLetters", "[Point]\nTop=12px\n", u"Point", u"Top", 12, u"12px"},
    {"MinusAlone", "[Point]\nTop=-\n", u"Point", u"Top", kDefault, u"-"},
    {"SignThenBlank", "[Point]\nTop=- 5\n", u"Point", u"Top", kDefault, u"- 5"},
    {"EmptyValue", "[Point]\nTop=\n", u"Point", u"Top", kDefault, u""},
    {"Fraction", "[Point]\nTop=2.75\n", u"Point", u"Top", 2, u"2.75"},
    {"CommentedOutKey", "[Point]\n  ;Top=9\n", u"Point", u"Top", kDefault, u""},
    {"LineWithoutEqualsIsNoKey", "[Point]\nTop\nTop=4\n", u"Point", u"Top", 4, u"4"},
    {"FirstSectionAndKeyCount", "[Point]\nTop=1\nTop=2\n[Point]\nTop=3\n", u"Point", u"Top", 1,
     u"1"},
    {"HeaderWithComment", "[Point] ; placement\nTop=2\n", u"Point", u"Top", 2, u"2"},
    {"LargestNumber", "[P]\nv=2147483647\n", u"P", u"v", kMax, u"2147483647"},
    {"SmallestNumber", "[P]\nv=-2147483648\n", u"P", u"v", kMin, u"-2147483648"},
    {"WrapsAboveLargest", "[P]\nv=2147483648\n", u"P", u"v", kMin, u"2147483648"},
    {"WrapsBelowSmallest", "[P]\nv=-2147483649\n", u"P", u"v", kMax, u"-2147483649"},
    {"WrapsToMinusOne", "[P]\nv=4294967295\n", u"P", u"v", -1, u"4294967295"},
    {"WrapsToZero", "[P]\nv=4294967296\n", u"P", u"v", 0, u"4294967296"},
    {"CrLfLines", "[TamselSet]\r\nPort=2\r\n", u"TamselSet", u"Port", 2, u"2"},
    // The buffer's text ends at a NUL byte, so a ";" behind one is not seen.
    {"NulByteEndsTheText", std::string("[P]\nv=12\0; x\n", 13), u"P", u"v", 12, u"12"},
    {"NoFinalLineEnd", "[TamselSet]\nPort=3", u"TamselSet", u"Port", 3, u"3"},
    {"ChineseValue", "[S]\nName=\xD6\xD0\xCE\xC4\n", u"S", u"Name", kDefault, u"中文"},
    // 癩 is B0 5D: its second byte is "]" and must not end the section name.
    {"DoubleByteBracketInSectionName", "[\xB0\x5Dx]\nk=1\n", u"癩x", u"k", 1, u"1"},
    // 癆 is B0 41 and 癮 B0 61: letter case folding must leave them apart.
    {"DoubleByteNamesKeepTheirCase", "[S]\n\xB0\x41=1\n", u"S", u"癮", kDefault, u""},
    {"DoubleByteKeyFound", "[S]\n\xB0\x41=1\n", u"S", u"癆", 1, u"1"},
    // A UTF-8 byte-order mark at the head is not part of the first line ...
    {"ByteOrderMarkBeforeFirstSection", "\xEF\xBB\xBF[Point]\r\nTop=3000\r\n", u"Point", u"Top",
     3000, u"3000"},
    {"ByteOrderMarkThenBlanks", "\xEF\xBB\xBF \t[Point]\nTop=7\n", u"Point", u"Top", 7, u"7"},
    {"ByteOrderMarkThenComment", "\xEF\xBB\xBF; kept\n[Point]\nTop=8\n", u"Point", u"Top", 8, u"8"},
    // ... anywhere else it is text of its line.
    {"ByteOrderMarkInsideTheText", "[A]\nk=1\n\xEF\xBB\xBF[Point]\nTop=9\n", u"Point", u"Top",
     kDefault, u""},
    {"ByteOrderMarkTwice", "\xEF\xBB\xBF\xEF\xBB\xBF[Point]\nTop=9\n", u"Point", u"Top", kDefault,
     u""},
};

// The fourth argument makes each case's name field its test name.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileRead, ::testing::ValuesIn(kReadCases), CaseName<ReadCase>);

// The string read's buffer: at most size - 1 bytes, never half a character.
struct CutCase {
    const char* name;
    std::string value;
    // Buffer size in bytes, counting room for the terminator, so at most size - 1 bytes of text
    // come back.
    std::size_t size;
    // How many leading bytes of the value the read must return.
    std::size_t keptBytes;
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileReadCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(ProfileReadCut, KeepsWholeCharactersBelowSize) {
    const CutCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("korvel.ini");
    WriteBytes(path, "[S]\nk=" + c.value + "\n");
    // The expected text is built from the kept byte prefix through the code page, so a two-byte
    // character is either kept whole or dropped whole.
    const std::u16string expected = platform::FromAnsi(c.value.substr(0, c.keptBytes));
    EXPECT_EQ(GetPrivateProfileStringA(u"S", u"k", u"", c.size, Text(path)), expected);
}

// DoubleByteAcrossTheCut: 298 'x' plus a two-byte character is 300 bytes, and only 299 fit, so the
// character goes and 298 bytes remain. DoubleByteEndsAtTheCut: 297 + 2 = 299 fits exactly. SizeOne
// leaves room only for the terminator.
const CutCase kCutCases[] = {
    {"LongValue", std::string(320, 'x'), 300, 299},
    {"FitsExactly", std::string(299, 'x'), 300, 299},
    {"CommentCut", "5    ; " + std::string(300, 'c'), 300, 299},
    {"DoubleByteAcrossTheCut", std::string(298, 'x') + "\xD6\xD0", 300, 298},
    {"DoubleByteEndsAtTheCut", std::string(297, 'x') + "\xD6\xD0", 300, 299},
    {"SizeOne", "abc", 1, 0},
    {"SizeZero", "abc", 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileReadCut, ::testing::ValuesIn(kCutCases), CaseName<CutCase>);

// The default is cut by the same rule: size 4 keeps 3 bytes, so "abcdef" becomes "abc". "中文" is
// two two-byte characters, so only the first whole one fits in 3 bytes.
TEST(ProfileRead, MissingKeyGivesTheDefaultCutToSize) {
    TempDir dir;
    const std::u16string path = Text(dir.file("none.ini"));
    EXPECT_EQ(GetPrivateProfileStringA(u"S", u"k", u"abcdef", 4, path), u"abc");
    EXPECT_EQ(GetPrivateProfileStringA(u"S", u"k", u"中文", 4, path), u"中");
}

// Opening a FIFO for reading normally waits for a writer, so this test hangs unless all three
// calls decline it and return the defaults or false.
TEST(ProfileRead, PipeInsteadOfFileGivesDefaultsAtOnce) {
    TempDir dir;
    const std::string path = dir.file("korvel.ini");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(GetPrivateProfileIntA(u"S", u"k", -7, Text(path)), -7);
    EXPECT_EQ(GetPrivateProfileStringA(u"S", u"k", u"d", 300, Text(path)), u"d");
    EXPECT_FALSE(WritePrivateProfileStringA(u"S", u"k", u"1", Text(path)));
}

// The folder itself is passed as the profile path, and all three calls must treat it as unusable.
TEST(ProfileRead, FolderInsteadOfFileGivesDefaults) {
    TempDir dir;
    const std::u16string path = Text(dir.path());
    EXPECT_EQ(GetPrivateProfileIntA(u"S", u"k", -7, path), -7);
    EXPECT_EQ(GetPrivateProfileStringA(u"S", u"k", u"d", 300, path), u"d");
    EXPECT_FALSE(WritePrivateProfileStringA(u"S", u"k", u"1", path));
}

// ---------------------------------------------------------------- writing

struct WriteCase {
    const char* name;
    std::optional<std::string> before;  // nothing: no file yet
    std::u16string section;
    std::u16string key;
    std::u16string value;
    // The exact bytes expected in the file after the write.
    std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {};

// Beyond the exact bytes, the value must read back unchanged, and only the profile may remain in
// the folder, so no temporary file is left.
TEST_P(ProfileWrite, ChangesOnlyWhatItMust) {
    const WriteCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("korvel.ini");
    if (c.before) {
        WriteBytes(path, *c.before);
    }
    EXPECT_TRUE(WritePrivateProfileStringA(c.section, c.key, c.value, Text(path)));
    EXPECT_EQ(ReadBytes(path), c.after);
    // Every value in the write table is short and has no outer blanks, so reading it back gives it
    // unchanged.
    EXPECT_EQ(GetPrivateProfileStringA(c.section, c.key, u"", 300, Text(path)), c.value);
    EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"korvel.ini"});
}

// The expectations show the layout rules. A new key goes right after its section's last key line,
// ahead of trailing comments and blank lines. A new section is appended after one blank line. The
// first line end in the file decides the line end of added lines. A replaced line keeps its key
// spelling and the spacing around "=", but loses blanks after the old value. An equal value leaves
// the bytes as they were.
const WriteCase kWriteCases[] = {
    {"NewFile", std::nullopt, u"TamselSet", u"Port", u"3", "[TamselSet]\nPort=3\n"},
    {"EmptyFile", "", u"TamselSet", u"Port", u"3", "[TamselSet]\nPort=3\n"},
    {"KeyAfterLastKeyOfItsSection", "; settings\n[TamselSet]\nPort=1\n\n[Point]\nTop=5\n",
     u"TamselSet", u"Speed", u"6", "; settings\n[TamselSet]\nPort=1\nSpeed=6\n\n[Point]\nTop=5\n"},
    {"KeyBeforeTrailingComment", "[A]\nk=1\n; note\n\n[B]\nm=2\n", u"A", u"j", u"2",
     "[A]\nk=1\nj=2\n; note\n\n[B]\nm=2\n"},
    {"KeyInSectionWithoutKeys", "[A]\n; only a comment\n[B]\n", u"A", u"k", u"1",
     "[A]\nk=1\n; only a comment\n[B]\n"},
    {"KeyWhereSameNameIsInAnotherSection", "[B]\nk=1\n[A]\nm=2\n", u"A", u"k", u"3",
     "[B]\nk=1\n[A]\nm=2\nk=3\n"},
    {"SectionAfterBlankLine", "[A]\nk=1\n", u"B", u"j", u"2", "[A]\nk=1\n\n[B]\nj=2\n"},
    {"SectionAfterExistingBlankLine", "[A]\nk=1\n\n", u"B", u"j", u"2", "[A]\nk=1\n\n[B]\nj=2\n"},
    {"KeyWithoutFinalLineEnd", "[A]\nk=1", u"A", u"j", u"2", "[A]\nk=1\nj=2\n"},
    {"SectionWithoutFinalLineEnd", "[A]\nk=1", u"B", u"j", u"2", "[A]\nk=1\n\n[B]\nj=2\n"},
    {"CrLfKey", "[A]\r\nk=1\r\n\r\n[B]\r\n", u"A", u"j", u"2", "[A]\r\nk=1\r\nj=2\r\n\r\n[B]\r\n"},
    {"CrLfSection", "[A]\r\nk=1\r\n", u"C", u"j", u"2", "[A]\r\nk=1\r\n\r\n[C]\r\nj=2\r\n"},
    {"FirstLineEndDecides", "[A]\nk=1\r\n", u"A", u"j", u"2", "[A]\nk=1\r\nj=2\n"},
    {"ReplaceInPlace", "; top\r\n[TamselSet]\r\nPort = 1    ; COM 2\r\nSpeed=6\r\n", u"TamselSet",
     u"Port", u"3    ; COM 2", "; top\r\n[TamselSet]\r\nPort = 3    ; COM 2\r\nSpeed=6\r\n"},
    {"ReplaceKeepsKeySpelling", "[tamselset]\n  PORT\t=1\n", u"TamselSet", u"Port", u"2",
     "[tamselset]\n  PORT\t=2\n"},
    {"ReplaceDropsOldTrailingBlanks", "[A]\nk=1   \nm=2\n", u"A", u"k", u"22", "[A]\nk=22\nm=2\n"},
    {"ReplaceFirstOfTwo", "[A]\nk=1\nk=2\n", u"A", u"k", u"3", "[A]\nk=3\nk=2\n"},
    {"ReplaceKeepsOtherLines", "junk\n[A]\nnot a key\nk=1\n;c\n", u"A", u"k", u"-1",
     "junk\n[A]\nnot a key\nk=-1\n;c\n"},
    {"SameValue", "[A]\n k = 1\n", u"A", u"k", u"1", "[A]\n k = 1\n"},
    {"ChineseTextAsCp936", "[A]\n", u"A", u"名", u"中文", "[A]\n\xC3\xFB=\xD6\xD0\xCE\xC4\n"},
    // A leading UTF-8 byte-order mark stays at the head; the first section is
    // changed in place.
    {"ByteOrderMarkKeyReplaced", "\xEF\xBB\xBF[Point]\r\nTop=3000\r\nLeft=3000\r\n", u"Point",
     u"Top", u"50", "\xEF\xBB\xBF[Point]\r\nTop=50\r\nLeft=3000\r\n"},
    {"ByteOrderMarkKeyAdded", "\xEF\xBB\xBF[Point]\r\nTop=3000\r\n\r\n[TamselSet]\r\n", u"Point",
     u"Left", u"50", "\xEF\xBB\xBF[Point]\r\nTop=3000\r\nLeft=50\r\n\r\n[TamselSet]\r\n"},
    {"ByteOrderMarkSectionAdded", "\xEF\xBB\xBF[Point]\r\nTop=3000\r\n", u"TamselSet", u"Port",
     u"0", "\xEF\xBB\xBF[Point]\r\nTop=3000\r\n\r\n[TamselSet]\r\nPort=0\r\n"},
    {"ByteOrderMarkAlone", "\xEF\xBB\xBF", u"A", u"k", u"1", "\xEF\xBB\xBF[A]\nk=1\n"},
};

// Instantiates the write table under each case's name.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileWrite, ::testing::ValuesIn(kWriteCases),
                         CaseName<WriteCase>);

// A value read and written back as it came keeps its bytes, whether they are
// text of the code page or not.
struct ValueBytesCase {
    const char* name;
    // Raw bytes placed after "k=" in the file.
    std::string value;
};

void PrintTo(const ValueBytesCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileValueBytes : public ::testing::TestWithParam<ValueBytesCase> {};

// The loop runs once with a final CRLF and once without, so the check also covers a last line that
// has no line end.
TEST_P(ProfileValueBytes, SurviveReadAndWriteBack) {
    const ValueBytesCase& c = GetParam();
    for (const std::string& end : {std::string("\r\n"), std::string()}) {
        TempDir dir;
        const std::string path = dir.file("korvel.ini");
        const std::string file = "[S]\r\nk=" + c.value + end;
        WriteBytes(path, file);
        // Bytes that are not valid text in the code page still have to come back as UTF-16 that
        // converts to the same bytes.
        const std::u16string read = GetPrivateProfileStringA(u"S", u"k", u"", 300, Text(path));
        // Writing back the exact text read must leave the file byte for byte unchanged, including
        // a missing final line end.
        EXPECT_TRUE(WritePrivateProfileStringA(u"S", u"k", read, Text(path)));
        EXPECT_EQ(ReadBytes(path), file);
        // Written under another key, the same text gives the same bytes.
        EXPECT_TRUE(WritePrivateProfileStringA(u"S", u"m", read, Text(path)));
        // Here the text is encoded afresh under key m and must produce the same bytes as k. In the
        // run without a final line end, the k line gains "\r\n", taken from the first line end.
        EXPECT_EQ(ReadBytes(path), "[S]\r\nk=" + c.value + "\r\nm=" + c.value + "\r\n");
    }
}

// Each value begins with ASCII, then adds the byte sequences its case name describes, including
// lone lead bytes and the bytes 0x80 and 0xFF.
const ValueBytesCase kValueBytesCases[] = {
    {"Cp936Text", "0    ; \xB4\xAE\xBF\xDA\xBA\xC5"},
    {"Utf8Text", "0    ; \xE4\xB8\xB2\xE5\x8F\xA3\xE5\x8F\xB7"},
    {"UserDefinedAndUnassigned", "9    ; \xFE\x50\xA2\xE3 \xAA\xA1\xF8\xA1"},
    {"UserDefinedCorners", "; \xAF\xFE\xFE\xFE\xA1\x40\xA7\xA0\xA7\x7E\xA7\x80"},
    {"UnassignedCodes", "; \xA2\xAB\xA2\xB0\xD7\xFA\xD7\xFE\xFE\xA0\xA8\xBC"},
    {"LoneLeadByteAtTheEnd", "1    ; COM \x81"},
    {"LeadByteBeforeABlank", "1    ; \xD6 x"},
    {"LeadByteBeforeAControlCode", "1 ;\xD6\x1Fx"},
    {"LeadByteBeforeSemicolon", "1 \xFE; x"},
    {"ByteFF", "1 ; \xFF\xFF\xD6\xD0"},
    {"EuroSign", "1 ; \x80"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileValueBytes, ::testing::ValuesIn(kValueBytesCases),
                         CaseName<ValueBytesCase>);

// On POSIX a backslash is an ordinary file-name character, so "bench\\pc" is one folder and
// "kor\\vel.ini" one file. No "bench" or "kor" entry may appear.
TEST(ProfileWrite, BackslashIsPartOfAName) {
    for (const char* name : {"bench\\pc/korvel.ini", "kor\\vel.ini"}) {
        TempDir dir;
        // The folder is made in every pass because each pass has a fresh TempDir.
        ASSERT_EQ(::mkdir(dir.file("bench\\pc").c_str(), 0755), 0);
        const std::u16string path = Text(dir.file(name));
        EXPECT_TRUE(WritePrivateProfileStringA(u"A", u"k", u"1", path)) << name;
        EXPECT_EQ(ReadBytes(dir.file(name)), "[A]\nk=1\n") << name;
        EXPECT_EQ(GetPrivateProfileIntA(u"A", u"k", 0, path), 1) << name;
        EXPECT_FALSE(std::filesystem::exists(dir.file("bench"))) << name;
        EXPECT_FALSE(std::filesystem::exists(dir.file("kor"))) << name;
    }
}

// A save through a temporary file renamed over the old one would give the path a new inode, so an
// unchanged inode shows the file was not replaced.
TEST(ProfileWrite, SameValueDoesNotRewriteTheFile) {
    TempDir dir;
    const std::string path = dir.file("korvel.ini");
    WriteBytes(path, "[A]\nk=1    ; note\n");
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    EXPECT_TRUE(WritePrivateProfileStringA(u"A", u"k", u"1    ; note", Text(path)));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// The save fails, and the missing folder is not created either.
TEST(ProfileWrite, MissingFolderFails) {
    TempDir dir;
    const std::u16string path = Text(dir.file("absent")) + u"/korvel.ini";
    EXPECT_FALSE(WritePrivateProfileStringA(u"A", u"k", u"1", path));
    EXPECT_TRUE(Entries(dir.path()).empty());
}

// A line break in the value, key or section could add lines such as a new "[B]" header. Each of
// these calls must fail and leave the file untouched.
TEST(ProfileWrite, LineBreakInNameOrValueFails) {
    TempDir dir;
    const std::string path = dir.file("korvel.ini");
    WriteBytes(path, "[A]\nk=1\n");
    EXPECT_FALSE(WritePrivateProfileStringA(u"A", u"k", u"2\n[B]", Text(path)));
    EXPECT_FALSE(WritePrivateProfileStringA(u"A", u"k\r", u"2", Text(path)));
    EXPECT_FALSE(WritePrivateProfileStringA(u"A\n", u"k", u"2", Text(path)));
    EXPECT_EQ(ReadBytes(path), "[A]\nk=1\n");
}

// 0604 and 0664 are kept exactly, so the rewrite keeps the old mode rather than taking one from
// the umask.
TEST(ProfileWrite, KeepsPermissions) {
    for (const mode_t mode : {0600, 0640, 0664, 0604}) {
        TempDir dir;
        const std::string path = dir.file("korvel.ini");
        WriteBytes(path, "[A]\nk=1\n");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        EXPECT_TRUE(WritePrivateProfileStringA(u"A", u"k", u"2", Text(path)));
        EXPECT_EQ(ReadBytes(path), "[A]\nk=2\n");
        EXPECT_EQ(Mode(path), mode) << std::oct << mode;
    }
}

// A new file gets 0666 with the umask bits cleared, e.g. 027 gives 0640.
TEST(ProfileWrite, NewFileFollowsUmask) {
    const struct {
        mode_t mask;
        mode_t mode;
    } cases[] = {{022, 0644}, {027, 0640}, {077, 0600}};
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.file("korvel.ini");
        const mode_t old = ::umask(c.mask);
        // The umask is restored before any check, so later tests never run under the case's mask.
        const bool written = WritePrivateProfileStringA(u"A", u"k", u"1", Text(path));
        ::umask(old);
        EXPECT_TRUE(written);
        EXPECT_EQ(Mode(path), c.mode) << std::oct << c.mask;
    }
}

// The save writes through the link into its target, leaves the link in place, and leaves no file
// beside either one.
TEST(ProfileWrite, SymbolicLinkStaysALink) {
    TempDir dir;
    const std::string target = dir.file("real.ini");
    const std::string link = dir.file("korvel.ini");
    WriteBytes(target, "[A]\nk=1\n");
    ASSERT_EQ(::symlink("real.ini", link.c_str()), 0);
    EXPECT_TRUE(WritePrivateProfileStringA(u"A", u"k", u"2", Text(link)));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), "[A]\nk=2\n");
    EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"korvel.ini", "real.ini"}));
}

// Every name under the folder, links not followed, with a "/" after folders.
std::set<std::string> Tree(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        names.insert(std::filesystem::is_directory(entry.symlink_status()) ? name + "/" : name);
    }
    return names;
}

// "korvel.ini" as a symbolic link, or the first of a chain of them.
struct LinkCase {
    const char* name;
    // Made in list order, so a parent folder must come before its children.
    std::vector<std::string> folders;
    std::vector<std::string> files;  // each holds "[A]\nk=1\n" before the save
    // Each link and its text; "@" at the start stands for the test's folder.
    std::vector<std::pair<std::string, std::string>> links;
    std::optional<std::string> written;  // the file the save lands in; nothing: refused
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileWriteThroughLink : public ::testing::TestWithParam<LinkCase> {};

// Builds the folders, files and links, takes a snapshot of the tree, and saves through
// "korvel.ini". Each link must keep its text, and the only allowed new entry is the written file.
TEST_P(ProfileWriteThroughLink, KeepsTheLinks) {
    const LinkCase& c = GetParam();
    TempDir dir;
    for (const std::string& folder : c.folders) {
        ASSERT_EQ(::mkdir(dir.file(folder).c_str(), 0755), 0);
    }
    for (const std::string& file : c.files) {
        WriteBytes(dir.file(file), "[A]\nk=1\n");
    }
    // "@/conf/x" becomes the absolute path of conf/x inside the test folder, so that absolute
    // links can be written into a table of fixed strings.
    const auto linkText = [&](const std::string& text) {
        return text.starts_with('@') ? dir.path() + text.substr(1) : text;
    };
    for (const auto& [link, text] : c.links) {
        ASSERT_EQ(::symlink(linkText(text).c_str(), dir.file(link).c_str()), 0);
    }
    // Snapshot taken before the save and compared with the tree afterwards.
    std::set<std::string> tree = Tree(dir.path());

    // The save succeeds exactly when the case names a file it lands in.
    EXPECT_EQ(WritePrivateProfileStringA(u"A", u"k", u"2", Text(dir.file("korvel.ini"))),
              c.written.has_value());

    for (const auto& [link, text] : c.links) {
        EXPECT_TRUE(std::filesystem::is_symlink(dir.file(link))) << link;
        EXPECT_EQ(std::filesystem::read_symlink(dir.file(link)).string(), linkText(text)) << link;
    }
    if (c.written) {
        EXPECT_EQ(ReadBytes(dir.file(*c.written)), "[A]\nk=2\n");
        // If the file already existed, the insert changes nothing; otherwise it allows for the
        // newly made target.
        tree.insert(*c.written);
    }
    EXPECT_EQ(Tree(dir.path()), tree);
}

// ChainThroughAnotherFolder: conf/mid.ini points to "real.ini", which counts from conf, giving
// conf/real.ini. A save is refused when the final folder is missing, when a link points to a
// folder, and when the links loop.
const LinkCase kLinkCases[] = {
    {"ToFile", {}, {"real.ini"}, {{"korvel.ini", "real.ini"}}, "real.ini"},
    {"ToFileNotMadeYet", {"conf"}, {}, {{"korvel.ini", "conf/korvel.ini"}}, "conf/korvel.ini"},
    {"AbsoluteToFileNotMadeYet",
     {"conf"},
     {},
     {{"korvel.ini", "@/conf/korvel.ini"}},
     "conf/korvel.ini"},
    {"ChainToFileNotMadeYet",
     {"conf"},
     {},
     {{"korvel.ini", "mid.ini"}, {"mid.ini", "conf/korvel.ini"}},
     "conf/korvel.ini"},
    // A relative link counts from its own folder, not from the first link's.
    {"ChainThroughAnotherFolder",
     {"conf"},
     {},
     {{"korvel.ini", "conf/mid.ini"}, {"conf/mid.ini", "real.ini"}},
     "conf/real.ini"},
    {"ChainToFile",
     {"conf"},
     {"conf/real.ini"},
     {{"korvel.ini", "@/conf/mid.ini"}, {"conf/mid.ini", "real.ini"}},
     "conf/real.ini"},
    {"ThroughParentFolder",
     {"conf", "data"},
     {},
     {{"korvel.ini", "conf/../data/korvel.ini"}},
     "data/korvel.ini"},
    // Where the target's folder is missing as well, the save is refused and
    // makes nothing.
    {"FolderNotMadeYet", {}, {}, {{"korvel.ini", "conf/korvel.ini"}}, std::nullopt},
    {"AbsoluteFolderNotMadeYet", {}, {}, {{"korvel.ini", "@/conf/korvel.ini"}}, std::nullopt},
    {"ChainToFolderNotMadeYet",
     {},
     {},
     {{"korvel.ini", "mid.ini"}, {"mid.ini", "conf/korvel.ini"}},
     std::nullopt},
    {"ToFolder", {"conf"}, {}, {{"korvel.ini", "conf"}}, std::nullopt},
    {"Loop", {}, {}, {{"korvel.ini", "mid.ini"}, {"mid.ini", "korvel.ini"}}, std::nullopt},
    {"LoopToItself", {}, {}, {{"korvel.ini", "korvel.ini"}}, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileWriteThroughLink, ::testing::ValuesIn(kLinkCases),
                         CaseName<LinkCase>);

// ------------------------------------------------------ failed saves

std::optional<bool> WriteUnprivileged(const std::string& path) {
    // The tests treat an empty result as meaning the write could not be run as an unprivileged
    // user.
    return test_support::RunUnprivileged(
        [&] { return WritePrivateProfileStringA(u"A", u"k", u"2", Text(path)); });
}

struct UnprivilegedCase {
    const char* name;
    mode_t folderMode;
    // Mode given to the profile before the folder's mode is set.
    std::optional<mode_t> fileMode;  // nothing: no file yet
    bool written;
    // Only root can create a file that belongs to a user other than the one doing the save.
    bool needsAnotherUsersFile = false;
};

void PrintTo(const UnprivilegedCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileWriteUnprivileged : public ::testing::TestWithParam<UnprivilegedCase> {};

// Where the folder allows no temporary file, a writable file is rewritten in
// place; a save is refused only when neither works, and then changes nothing.
TEST_P(ProfileWriteUnprivileged, SavesWhereverTheFileAllows) {
    // Skips the sticky case when not root, since only root can leave a file that belongs to
    // another user.
    const UnprivilegedCase& c = GetParam();
    if (c.needsAnotherUsersFile && ::geteuid() != 0) {
        GTEST_SKIP() << "only root can leave a file of another user";
    }
    TempDir dir;
    const std::string path = dir.file("korvel.ini");
    const std::string before = "[A]\nk=100\n";
    // Filled only when a file exists; the checks on it run only in that case.
    struct stat old {};
    if (c.fileMode) {
        WriteBytes(path, before);
        ASSERT_EQ(::chmod(path.c_str(), *c.fileMode), 0);
        ASSERT_EQ(::stat(path.c_str(), &old), 0);
    }
    // The folder mode is set after the file is prepared, because a 0555 folder would block
    // creating it.
    ASSERT_EQ(::chmod(dir.path().c_str(), c.folderMode), 0);
    const auto written = WriteUnprivileged(path);
    ::chmod(dir.path().c_str(), 0700);
    if (!written) {
        GTEST_SKIP() << "cannot run as an unprivileged user";
    }
    EXPECT_EQ(*written, c.written);
    // With no file and no saved write, the folder must stay empty.
    if (!c.fileMode) {
        EXPECT_TRUE(Entries(dir.path()).empty());
        return;
    }
    EXPECT_EQ(ReadBytes(path), c.written ? "[A]\nk=2\n" : before);
    EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"korvel.ini"});
    struct stat now {};
    ASSERT_EQ(::stat(path.c_str(), &now), 0);
    // Same inode, mode and owner: a successful save rewrote the old file in place and did not
    // replace it.
    EXPECT_EQ(now.st_ino, old.st_ino);
    EXPECT_EQ(now.st_mode, old.st_mode);
    EXPECT_EQ(now.st_uid, old.st_uid);
}

// ReadOnlyFolderWritableFile: no temporary file can be made, so the writable file is rewritten in
// place. ReadOnlyFile: the folder allows a temporary file, but the read-only file is still
// refused.
const UnprivilegedCase kUnprivilegedCases[] = {
    {"ReadOnlyFolderWritableFile", 0555, 0666, true},
    // The temporary file can be made, but not renamed over another user's file.
    {"StickyFolderAnotherUsersWritableFile", 01777, 0666, true, true},
    {"ReadOnlyFolderReadOnlyFile", 0555, 0444, false},
    {"ReadOnlyFolderNoFile", 0555, std::nullopt, false},
    {"ReadOnlyFile", 0777, 0444, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileWriteUnprivileged, ::testing::ValuesIn(kUnprivilegedCases),
                         CaseName<UnprivilegedCase>);

// Makes writes beyond a file size fail as on a full disk, for root as well.
class FileSizeLimit {
  public:
    // Lowers only the soft limit and keeps the hard one. SIGXFSZ is ignored before the limit
    // applies, so an oversized write fails with an error instead of killing the process.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit first and then the old handler, the reverse of the constructor.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // Not copyable, so the saved limit and handler are restored exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

// The file is 50 bytes, and the limit is set below that, so even a rewrite of the old text cannot
// finish.
TEST(ProfileWrite, FullDiskLeavesOldFileWhole) {
    TempDir dir;
    const std::string path = dir.file("korvel.ini");
    const std::string before = "[TamselSet]\nPort=1\nSpeed=6\n[Point]\nTop=50\nLeft=50\n";
    WriteBytes(path, before);
    bool written = true;
    {
        // 50 - 8 = 42 bytes; adding "Width=8000\n" would need 61.
        const FileSizeLimit limit(before.size() - 8);
        written = WritePrivateProfileStringA(u"Point", u"Width", u"8000", Text(path));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"korvel.ini"});
}

// A folder the user cannot write leaves only the rewrite in place; a file-size
// limit stops it part-way, and the file gets its old bytes back.
struct SizeLimitCase {
    const char* name;
    std::u16string section;
    std::u16string key;
    // Every value makes the saved text longer than 1024 bytes, e.g. NewKey adds "Note=", 40
    // letters and "\r\n", 47 bytes.
    std::u16string value;  // makes the text longer than the limit
};

void PrintTo(const SizeLimitCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileWriteInPlaceOverLimit : public ::testing::TestWithParam<SizeLimitCase> {};

// The read-only folder leaves only the in-place rewrite. The limit, set inside the unprivileged
// run, stops it part-way, and the file must end with its old 990 bytes.
TEST_P(ProfileWriteInPlaceOverLimit, LeavesTheOldBytes) {
    const SizeLimitCase& c = GetParam();
    constexpr rlim_t kLimit = 1024;
    TempDir dir;
    const std::string path = dir.file("korvel.ini");
    const std::string head = "[TamselSet]\r\nPort=0\r\nSpeed=6\r\n\r\n; ";
    const std::string tail =
        "\r\n\r\n[Point]\r\nTop=1035\r\nLeft=50\r\nWidth=8000\r\nHeight=6000\r\nWindowState=0\r\n";
    // The filler count makes the total exactly 990, which the next line asserts, leaving 34 bytes
    // below the limit.
    const std::string before = head + std::string(990 - head.size() - tail.size(), 'c') + tail;
    ASSERT_EQ(before.size(), 990u);
    WriteBytes(path, before);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    const auto written = test_support::RunUnprivileged([&] {
        const FileSizeLimit limit(kLimit);
        return WritePrivateProfileStringA(c.section, c.key, c.value, Text(path));
    });
    ::chmod(dir.path().c_str(), 0700);
    if (!written) {
        GTEST_SKIP() << "cannot run as an unprivileged user";
    }
    EXPECT_FALSE(*written);
    EXPECT_EQ(ReadBytes(path), before);
    // Height sits near the end of the file, so reading it checks that the tail survived.
    EXPECT_EQ(GetPrivateProfileIntA(u"Point", u"Height", kDefault, Text(path)), 6000);
    EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"korvel.ini"});
}

// LongerValue replaces "1035" with 50 characters, 46 bytes more, giving 1036 > 1024.
const SizeLimitCase kSizeLimitCases[] = {
    {"LongerValue", u"Point", u"Top", u"1035    ; " + std::u16string(40, u'n')},
    {"NewKey", u"Point", u"Note", std::u16string(40, u'n')},
    {"NewSection", u"Bench", u"Note", std::u16string(40, u'n')},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileWriteInPlaceOverLimit, ::testing::ValuesIn(kSizeLimitCases),
                         CaseName<SizeLimitCase>);

// ------------------------------------------------------ killed saves

int gFrozenReportFd = -1;

// Runs in the child when the file-size limit is hit. It reports through the pipe with write, which
// may be called in a signal handler. It then waits forever, so the save never finishes and its
// temporary file stays until the parent kills it.
void ReportAndWait(int) {
    const char frozen = 'f';
    [[maybe_unused]] const ssize_t ignored = ::write(gFrozenReportFd, &frozen, 1);
    for (;;) {
        ::pause();
    }
}

// A save in a child process, stopped part-way through writing its temporary
// file: the file size limit interrupts the write there, and the child waits
// until it is killed.
class FrozenSave {
  public:
    // The child sets a 16-byte limit and saves a 4096-character value, so writing the temporary
    // file hits the limit. _exit is reached only if the save returns without hitting it. The
    // parent closes its copy of the write end, so a child that exits without reporting gives the
    // read end-of-file, not a hang.
    explicit FrozenSave(const std::string& path) {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            gFrozenReportFd = fds[1];
            struct sigaction action {};
            action.sa_handler = ReportAndWait;
            ::sigaction(SIGXFSZ, &action, nullptr);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 16;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            WritePrivateProfileStringA(u"A", u"k", std::u16string(4096, u'x'), Text(path));
            ::_exit(0);
        }
        ::close(fds[1]);
        char report = 0;
        // Frozen only when fork succeeded and the child's byte arrived.
        frozen_ = pid_ > 0 && ::read(fds[0], &report, 1) == 1;
        ::close(fds[0]);
    }
    // Kills the child even if a test assertion returns early.
    ~FrozenSave() { kill(); }
    FrozenSave(const FrozenSave&) = delete;
    FrozenSave& operator=(const FrozenSave&) = delete;

    bool frozen() const { return frozen_; }
    // SIGKILL cannot be caught, and waitpid reaps the child. Setting pid_ to -1 makes a second
    // call do nothing.
    void kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

  private:
    pid_t pid_ = -1;
    bool frozen_ = false;
};

// Files, a link and a folder with names like temporary files must all survive both saves. Only the
// frozen save's own file may be removed, and only once its process is gone.
TEST(ProfileWrite, KilledSavesTemporaryFileGoesWithTheNextSave) {
    TempDir dir;
    const std::string path = dir.file("korvel.ini");
    WriteBytes(path, "[A]\nk=1\n");
    // Names a save must never take for the temporary file of another one.
    for (const char* name : {".korvel.ini.tmp", ".korvel.ini.x.1.tmp", ".korvel.ini.1.1.tmp.bak",
                             "korvel.ini.1.1.tmp", ".other.ini.1.1.tmp"}) {
        WriteBytes(dir.file(name), "keep");
    }
    ASSERT_EQ(::symlink("korvel.ini", dir.file(".korvel.ini.2.1.tmp").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.file(".korvel.ini.3.1.tmp").c_str(), 0700), 0);
    const std::set<std::string> others = Entries(dir.path());

    FrozenSave running(path);
    ASSERT_TRUE(running.frozen());
    const std::set<std::string> withRunningSave = Entries(dir.path());
    // The one extra entry is the frozen save's temporary file.
    ASSERT_EQ(withRunningSave.size(), others.size() + 1);

    // The save still running keeps its file.
    EXPECT_TRUE(WritePrivateProfileStringA(u"A", u"k", u"2", Text(path)));
    EXPECT_EQ(Entries(dir.path()), withRunningSave);

    running.kill();
    // With the child gone, this save must remove the leftover file and keep every other name.
    EXPECT_TRUE(WritePrivateProfileStringA(u"A", u"k", u"3", Text(path)));
    EXPECT_EQ(Entries(dir.path()), others);
    EXPECT_EQ(ReadBytes(path), "[A]\nk=3\n");
}

}  // namespace
