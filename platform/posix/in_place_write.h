#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform::posix {

// The calls of a rewrite in place that a full disk, a file-size limit or a
// file system without preallocation can make fail; tests put their own in.
struct InPlaceCalls {
    // As pwrite(2).
    std::function<ssize_t(int fd, const void* data, std::size_t size, off_t offset)> writeAt =
        ::pwrite;
    // Takes room for the first `length` bytes without changing the file's size.
    std::function<int(int fd, off_t length)> reserve = [](int fd, off_t length) {
        return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length);
    };
    // As fsync(2).
    std::function<int(int fd)> sync = ::fsync;
};

// Rewrites the regular file `target` with `bytes` through the file itself,
// for a folder that allows no new file. When any step fails, the old bytes
// and the old length are put back, so that a false result leaves the file as
// it was. Putting them back rewrites only bytes the file already had; a file
// system that needs new room even for that (a full copy-on-write one) can
// refuse it too. A file that cannot be read back is not touched.
bool OverwriteInPlace(const std::string& target, std::string_view bytes, const InPlaceCalls& calls);

}  // namespace platform::posix
