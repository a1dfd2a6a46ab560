#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <limits>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/posix/replace_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace {

using platform::posix::InPlaceCalls;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

// A rewrite in place that goes wrong on the way: the calls fail as a full
// disk, a file-size limit, a file system without preallocation or a failing
// device would.
struct InPlaceFault {
    const char* name;
    std::string before;
    std::string after;  // the text the save tries to write
    // The first write that reaches past this offset stops there, and the
    // write that follows fails with `writeError`.
    off_t writeCut = std::numeric_limits<off_t>::max();
    int writeError = 0;
    int reserveError = 0;  // 0: the room is taken
    int syncError = 0;     // the first flush fails with it; 0: none
    bool saved = false;
};

void PrintTo(const InPlaceFault& c, std::ostream* os) {
    *os << c.name;
}

InPlaceCalls FaultyCalls(const InPlaceFault& c) {
    InPlaceCalls calls;
    auto writeFailed = std::make_shared<bool>(false);
    calls.writeAt = [c, writeFailed](int fd, const void* data, std::size_t size,
                                     off_t offset) -> ssize_t {
        if (!*writeFailed && offset + static_cast<off_t>(size) > c.writeCut) {
            if (offset < c.writeCut) {
                return ::pwrite(fd, data, static_cast<std::size_t>(c.writeCut - offset), offset);
            }
            *writeFailed = true;
            errno = c.writeError;
            return -1;
        }
        return ::pwrite(fd, data, size, offset);
    };
    if (c.reserveError != 0) {
        calls.reserve = [error = c.reserveError](int, off_t) {
            errno = error;
            return -1;
        };
    }
    auto syncFailed = std::make_shared<bool>(false);
    calls.sync = [error = c.syncError, syncFailed](int fd) {
        if (error != 0 && !*syncFailed) {
            *syncFailed = true;
            errno = error;
            return -1;
        }
        return ::fsync(fd);
    };
    return calls;
}

std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class InPlaceSave : public ::testing::TestWithParam<InPlaceFault> {};

// A folder the user cannot write, with a writable file, leaves only the
// rewrite in place; when it fails, the file holds its old bytes again.
TEST_P(InPlaceSave, FailureLeavesTheOldBytes) {
    const InPlaceFault& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("korvel.ini");
    WriteBytes(path, c.before);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    struct stat old {};
    ASSERT_EQ(::stat(path.c_str(), &old), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    const auto saved = test_support::RunUnprivileged(
        [&] { return platform::posix::ReplaceFile(path, c.after, FaultyCalls(c)); });
    ::chmod(dir.path().c_str(), 0700);
    if (!saved) {
        GTEST_SKIP() << "cannot run as an unprivileged user";
    }
    EXPECT_EQ(*saved, c.saved);
    EXPECT_EQ(ReadBytes(path), c.saved ? c.after : c.before);
    EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"korvel.ini"});
    struct stat now {};
    ASSERT_EQ(::stat(path.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, old.st_ino);
}

const std::string kOld =
    "[TamselSet]\r\nPort=0\r\nSpeed=6\r\n\r\n[Point]\r\nTop=1035\r\nLeft=50\r\nWidth=8000\r\n";
// One byte longer, so that a torn file would pair the new head with an old
// tail shifted by one.
const std::string kLonger =
    "[TamselSet]\r\nPort=-1\r\nSpeed=6\r\n\r\n[Point]\r\nTop=1035\r\nLeft=50\r\nWidth=8000\r\n";
const std::string kShorter =
    "[TamselSet]\r\nPort=0\r\nSpeed=6\r\n\r\n[Point]\r\nTop=50\r\nLeft=50\r\nWidth=8000\r\n";
const std::string kSameLength =
    "[TamselSet]\r\nPort=3\r\nSpeed=9\r\n\r\n[Point]\r\nTop=1040\r\nLeft=60\r\nWidth=9000\r\n";
const std::string kWithState = kLonger + "Height=6000\r\nWindowState=0\r\n";

const off_t kOldEnd = static_cast<off_t>(kOld.size());

const InPlaceFault kInPlaceFaults[] = {
    {.name = "NoPreallocationThenFullDiskPartWay",
     .before = kOld,
     .after = kLonger,
     .writeCut = 40,
     .writeError = ENOSPC,
     .reserveError = EOPNOTSUPP},
    {.name = "NoPreallocationThenSizeLimitPastTheOldEnd",
     .before = kOld,
     .after = kWithState,
     .writeCut = kOldEnd + 5,
     .writeError = EFBIG,
     .reserveError = EOPNOTSUPP},
    {.name = "NoPreallocationThenQuotaAtTheOldEnd",
     .before = kOld,
     .after = kWithState,
     .writeCut = kOldEnd,
     .writeError = EDQUOT,
     .reserveError = EOPNOTSUPP},
    {.name = "PreallocatedYetDeviceFailsPartWay",
     .before = kOld,
     .after = kWithState,
     .writeCut = 30,
     .writeError = EIO},
    {.name = "ShorterTextRefusedAtOnce",
     .before = kOld,
     .after = kShorter,
     .writeCut = 0,
     .writeError = EIO},
    {.name = "ShorterTextCutPartWay",
     .before = kOld,
     .after = kShorter,
     .writeCut = 50,
     .writeError = ENOSPC},
    {.name = "FlushFailsAfterAShorterText", .before = kOld, .after = kShorter, .syncError = EIO},
    {.name = "FlushFailsAfterALongerText",
     .before = kOld,
     .after = kWithState,
     .syncError = ENOSPC},
    {.name = "FlushFailsAfterTheSameLength",
     .before = kOld,
     .after = kSameLength,
     .syncError = EIO},
    // A full disk that says so before anything is written.
    {.name = "PreallocationRefusedByFullDisk",
     .before = kOld,
     .after = kWithState,
     .reserveError = ENOSPC},
    {.name = "NoPreallocationButRoomEnough",
     .before = kOld,
     .after = kWithState,
     .reserveError = EOPNOTSUPP,
     .saved = true},
    {.name = "NothingGoesWrong", .before = kOld, .after = kShorter, .saved = true},
};

INSTANTIATE_TEST_SUITE_P(Cases, InPlaceSave, ::testing::ValuesIn(kInPlaceFaults),
                         [](const ::testing::TestParamInfo<InPlaceFault>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
