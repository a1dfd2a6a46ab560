/*
 * Forks, drops root to user 65534 in the child, runs the task there, and reads its result back
 * from the exit code: 1 for true, 0 for false.
 */
#include "tests/support/unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {
namespace {

constexpr int kUserNotChanged = 2;

}  // namespace

std::optional<bool> RunUnprivileged(const std::function<bool()>& task) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Groups go first, then the group id, because after setuid the process can no longer
        // change either.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(kUserNotChanged);
        }
        ::_exit(task() ? 1 : 0);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) == kUserNotChanged) {
        return std::nullopt;
    }
    return WEXITSTATUS(status) == 1;
}

}  // namespace test_support
