#include "platform/posix/in_place_write.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <optional>

#include "platform/posix/unique_fd.h"

namespace platform::posix {
namespace {

std::optional<std::string> ReadAll(int fd) {
    std::string bytes;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got =
            ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(bytes.size()));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (got == 0) {
            return bytes;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

bool WriteAllAt(const InPlaceCalls& calls, int fd, std::string_view bytes) {
    off_t offset = 0;
    while (!bytes.empty()) {
        const ssize_t written = calls.writeAt(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return true;
}

// The file holds `bytes` and nothing more, on the disk.
bool MakeContents(const InPlaceCalls& calls, int fd, std::string_view bytes) {
    return WriteAllAt(calls, fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
           calls.sync(fd) == 0;
}

}  // namespace

bool OverwriteInPlace(const std::string& target, std::string_view bytes,
                      const InPlaceCalls& calls) {
    UniqueFd fd(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    // Kept to be put back if the new text cannot be written whole.
    const std::optional<std::string> old = ReadAll(fd.get());
    if (!old) {
        return false;
    }
    // Room for a longer text is taken before any byte changes, so that a full
    // disk refuses the save whole. A file system that cannot take it ahead
    // may still run out of room part-way.
    if (bytes.size() > old->size() &&
        calls.reserve(fd.get(), static_cast<off_t>(bytes.size())) != 0 &&
        (errno == ENOSPC || errno == EDQUOT)) {
        return false;
    }
    if (MakeContents(calls, fd.get(), bytes)) {
        return fd.close();
    }
    // Bytes the file already had take no new room where a file system
    // rewrites in place, so this works where the new text did not fit.
    [[maybe_unused]] const bool restored = MakeContents(calls, fd.get(), *old);
    return false;
}

}  // namespace platform::posix
