#pragma once

#include <functional>
#include <optional>

namespace test_support {

// Runs `task` in a child process, as the unprivileged user 65534 when the
// tests run as root, for whom permission bits do not count. Gives the task's
// result, or nothing when the user cannot be changed or the child did not
// finish.
std::optional<bool> RunUnprivileged(const std::function<bool()>& task);

}  // namespace test_support
