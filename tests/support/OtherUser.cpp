/*
 * Runs a test body in a forked child and turns the way it ended into a number.
 */
#include "tests/support/OtherUser.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::test {

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

int inChild(const std::function<int()>& body, bool asOtherUser)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        // Groups are changed first, since after setuid the process no longer has the right to
        // change them.
        if (asOtherUser && runningAsRoot() &&
            (::setgroups(0, nullptr) != 0 || ::setgid(otherGroup) != 0 || ::setuid(otherUser) != 0))
            ::_exit(couldNotSwitchUser);
        int code = 97;
        try {
            code = body();
        } catch (...) {
            code = 96;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : childKilled;
}

} // namespace velmora::test
