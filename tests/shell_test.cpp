/*
 * Checks platform::Shell, which starts a program from a command line, ShellProgram, which takes
 * its whole text as a single program path, and Dir, which names a file or folder that exists. The
 * programs started are shell scripts written into a TempDir. Each reports through a FIFO that the
 * test opens non-blocking before the launch and drains with ReadUntilClosed, so the test sees what
 * actually ran and with which arguments. Failures surface as platform::RuntimeError, whose number
 * FailureOf captures. Parameter tables cover failing paths, which program a path with blanks
 * picks, and Dir's attribute filters.
 */
#include "platform/shell.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/posix/unique_fd.h"
#include "platform/runtime_error.h"
#include "platform/utf.h"
#include "tests/support/fd_reading.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::ReadUntilClosed;

using platform::Dir;
using platform::Shell;
using platform::ShellProgram;
using test_support::TempDir;
using test_support::WriteBytes;

// Shell, ShellProgram and Dir take UTF-16 text, while the tests build their paths in UTF-8.
std::u16string Text(const std::string& utf8) {
    return platform::FromUtf8(utf8);
}

// The number of the run-time failure that `start` raises, or nothing when
// the program starts.
std::optional<int> FailureOf(double (*start)(std::u16string_view, std::int16_t),
                             const std::u16string& text) {
    try {
        start(text, 1);
    } catch (const platform::RuntimeError& error) {
        // Only RuntimeError is caught; any other exception fails the test.
        return error.number();
    }
    return std::nullopt;
}

TEST(Shell, StartsAProgramByPath) {
    // A positive result means success. RunsDetachedWithItsArguments shows that it equals the
    // started program's process id.
    EXPECT_GT(Shell(u"/bin/true", 1), 0.0);
}

TEST(Shell, StartsAProgramOnThePath) {
    // A bare name is looked up on PATH.
    EXPECT_GT(Shell(u"true", 1), 0.0);
}

TEST(Shell, LeavesNoChildBehind) {
    Shell(u"/bin/true", 1);
    // The intermediate process is reaped and the program is not our child.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    // ECHILD from waitpid(-1) means the test process has no children at all, whether running or
    // unreaped.
    EXPECT_EQ(errno, ECHILD);
}

TEST(Shell, RunsDetachedWithItsArguments) {
    TempDir dir;
    // The folder name has a blank, so the unquoted command line works only if Shell looks past the
    // first word.
    const std::string folder = dir.file("tool folder");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string probe = folder + "/probe.sh";
    // Reports its process id, its session and the arguments it received.
    WriteBytes(probe,
               "#!/bin/sh\n"
               "echo \"$$ $(cut -d' ' -f6 /proc/$$/stat) $1|$2\" > \"$3\"\n");
    ASSERT_EQ(::chmod(probe.c_str(), 0755), 0);
    const std::string fifo = dir.file("report");
    // A FIFO lets the test wait for the script's report instead of polling a file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    for (const bool quoted : {false, true}) {
        // Opened non-blocking before each launch, so a reader already exists when the script opens
        // the FIFO for writing, and each pass reads a fresh report.
        platform::posix::UniqueFd reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        ASSERT_TRUE(reader.valid());
        const std::string program = quoted ? "\"" + probe + "\"" : probe;
        // The second argument is quoted, so "two words" arrives as one argument.
        const double id = Shell(Text(program + " \"two words\" x " + fifo), 1);
        const std::string report = ReadUntilClosed(reader.get(), 10000);
        std::istringstream in(report);
        long pid = 0;
        long session = 0;
        std::string arguments;
        in >> pid >> session >> std::ws;
        std::getline(in, arguments);
        EXPECT_EQ(static_cast<double>(pid), id) << report;
        // A different session id shows the program was started in a session of its own, apart from
        // the test's.
        EXPECT_NE(session, static_cast<long>(::getsid(0))) << report;
        EXPECT_EQ(arguments, "two words|x") << report;
    }
}

struct FailureCase {
    const char* name;
    const char* file;     // created in the test folder; nullptr for none
    const char* content;  // of that file
    // Permission bits applied after the file is written; unused when file is nullptr.
    mode_t mode;
    const char* command;  // "@" stands for the test folder
    int error;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class ShellFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ShellFailure, Raises) {
    const FailureCase& c = GetParam();
    TempDir dir;
    if (c.file != nullptr) {
        WriteBytes(dir.file(c.file), c.content);
        ASSERT_EQ(::chmod(dir.file(c.file).c_str(), c.mode), 0);
    }
    std::string command = c.command;
    // Only the first "@" is replaced.
    if (const auto at = command.find('@'); at != std::string::npos) {
        command.replace(at, 1, dir.path());
    }
    // Both entry points must raise the same number for each case.
    EXPECT_EQ(FailureOf(Shell, Text(command)), c.error);
    EXPECT_EQ(FailureOf(ShellProgram, Text(command)), c.error);
}

// Only empty or blank text is an invalid call. Every path that cannot be started raises file not
// found, whether it is missing, a folder, not executable, a broken binary or a script whose
// interpreter is absent.
const FailureCase kFailureCases[] = {
    {"EmptyPath", nullptr, "", 0, "", platform::kErrInvalidCall},
    {"BlankPath", nullptr, "", 0, "  \t", platform::kErrInvalidCall},
    {"MissingProgram", nullptr, "", 0, "@/nothing", platform::kErrFileNotFound},
    {"MissingProgramOnPath", nullptr, "", 0, "korvel-no-such-program", platform::kErrFileNotFound},
    {"MissingFolder", nullptr, "", 0, "@/absent/prog", platform::kErrFileNotFound},
    {"Folder", nullptr, "", 0, "@", platform::kErrFileNotFound},
    {"NotExecutable", "plain", "#!/bin/sh\n", 0644, "@/plain", platform::kErrFileNotFound},
    {"NotAProgram", "junk",
     "\x7f"
     "ELF junk",
     0755, "@/junk", platform::kErrFileNotFound},
    {"MissingInterpreter", "script", "#!/korvel/no/such/shell\n", 0755, "@/script",
     platform::kErrFileNotFound},
};

// Names each test after its case. The lambda turns the const char* field into the std::string that
// gtest needs.
INSTANTIATE_TEST_SUITE_P(Cases, ShellFailure, ::testing::ValuesIn(kFailureCases),
                         [](const ::testing::TestParamInfo<FailureCase>& param) {
                             return std::string(param.param.name);
                         });

// Which program starts when the first word of a path with a blank names
// something else: "@/w/a b/prog" is a program; "@/w/a" stands beside it.
enum class Beside { DataFile, Folder, Program };

struct PickCase {
    const char* name;
    bool whole;           // ShellProgram; otherwise Shell's command line
    Beside beside;        // what "@/w/a" is
    const char* command;  // "@" stands for the test folder
    const char* ran;      // what the program that ran reports: its name and arguments
};

void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.name;
}

class ShellPick : public ::testing::TestWithParam<PickCase> {};

TEST_P(ShellPick, StartsTheProgramThePathNames) {
    const PickCase& c = GetParam();
    TempDir dir;
    const std::string fifo = dir.file("report");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(dir.file("w").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.file("w/a b").c_str(), 0755), 0);
    const auto writeProgram = [&](const std::string& path, const std::string& name) {
        // Each script echoes its own name and all its arguments into the FIFO, so the report tells
        // which script ran.
        WriteBytes(path, "#!/bin/sh\necho \"" + name + " $*\" > \"" + fifo + "\"\n");
        ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
    };
    writeProgram(dir.file("w/a b/prog"), "prog");
    switch (c.beside) {
        case Beside::DataFile:
            WriteBytes(dir.file("w/a"), "plain data\n");
            break;
        case Beside::Folder:
            ASSERT_EQ(::mkdir(dir.file("w/a").c_str(), 0755), 0);
            break;
        case Beside::Program:
            writeProgram(dir.file("w/a"), "a");
            break;
    }
    std::string command = c.command;
    // Every pick command holds an "@", so find never returns npos here.
    command.replace(command.find('@'), 1, dir.path());

    platform::posix::UniqueFd reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(reader.valid());
    // Each case must start something; the report then shows which program it was.
    ASSERT_EQ(FailureOf(c.whole ? ShellProgram : Shell, Text(command)), std::nullopt);
    EXPECT_EQ(ReadUntilClosed(reader.get(), 10000), std::string(c.ran) + "\n");
}

// With a program at @/w/a, Shell's command line runs that program with "b/prog x" as its
// arguments, which reports "a b/prog x". A data file or folder at that spot is passed over.
// ShellProgram runs the whole text with no arguments, so $* is empty and the report is "prog "
// with a trailing blank. Even with a backslash before prog, it still reaches prog.
const PickCase kPickCases[] = {
    {"CommandLinePassesOverADataFile", false, Beside::DataFile, "@/w/a b/prog x", "prog x"},
    {"CommandLinePassesOverAFolder", false, Beside::Folder, "@/w/a b/prog x", "prog x"},
    // A command line's shortest program wins: why a known path goes as a whole.
    {"CommandLineTakesAProgramAtTheFirstWord", false, Beside::Program, "@/w/a b/prog x",
     "a b/prog x"},
    {"QuotedCommandLine", false, Beside::Program, "\"@/w/a b/prog\" x", "prog x"},
    {"WholePathBesideAProgram", true, Beside::Program, "@/w/a b/prog", "prog "},
    {"WholePathBesideADataFile", true, Beside::DataFile, "@/w/a b/prog", "prog "},
    {"WholePathWithBackslash", true, Beside::Program, "@/w/a b\\prog", "prog "},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShellPick, ::testing::ValuesIn(kPickCases),
                         [](const ::testing::TestParamInfo<PickCase>& param) {
                             return std::string(param.param.name);
                         });

struct DirCase {
    const char* name;
    const char16_t* path;  // "@" stands for the test folder
    // Attribute flags; 0 asks for plain, visible files only.
    int attributes;
    std::u16string expected;
};

void PrintTo(const DirCase& c, std::ostream* os) {
    *os << c.name;
}

class DirTest : public ::testing::TestWithParam<DirCase> {};

TEST_P(DirTest, NamesWhatExists) {
    const DirCase& c = GetParam();
    TempDir dir;
    // The folder holds a plain file, a dot file, a subfolder and a FIFO.
    WriteBytes(dir.file("MSINFO32.EXE"), "");
    WriteBytes(dir.file(".hidden"), "");
    ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::u16string path = c.path;
    if (const auto at = path.find(u'@'); at != std::u16string::npos) {
        path.replace(at, 1, Text(dir.path()));
    }
    // Dir returns only the last name component, or empty text when nothing matches.
    EXPECT_EQ(Dir(path, c.attributes), c.expected);
}

// A backslash before the file name works as a separator. kAttrDirectory adds folders without
// dropping files. A dot file needs kAttrHidden. With attributes 0 a FIFO is not named, and a
// folder given with a trailing separator is not found.
const DirCase kDirCases[] = {
    {"File", u"@/MSINFO32.EXE", 0, u"MSINFO32.EXE"},
    {"FileWithBackslash", u"@\\MSINFO32.EXE", 0, u"MSINFO32.EXE"},
    {"MissingFile", u"@/MSINFO.EXE", 0, u""},
    {"MissingFolder", u"@/absent\\MSINFO32.EXE", 0, u""},
    {"Folder", u"@/sub", 0, u""},
    {"FolderAsked", u"@/sub", platform::kAttrDirectory, u"sub"},
    {"FileWhenFoldersAsked", u"@/MSINFO32.EXE", platform::kAttrDirectory, u"MSINFO32.EXE"},
    {"FolderWithTrailingSeparator", u"@/sub/", platform::kAttrDirectory, u""},
    {"HiddenFile", u"@/.hidden", 0, u""},
    {"HiddenFileAsked", u"@/.hidden", platform::kAttrHidden, u".hidden"},
    {"NotAFile", u"@/fifo", 0, u""},
    {"EmptyPath", u"", 0, u""},
};

INSTANTIATE_TEST_SUITE_P(Cases, DirTest, ::testing::ValuesIn(kDirCases),
                         [](const ::testing::TestParamInfo<DirCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
