#pragma once

#include <functional>
#include <sys/types.h>

namespace velmora::test {

// The user a root test hands files to, and runs bodies as: nobody.
constexpr uid_t otherUser = 65534;
constexpr gid_t otherGroup = 65534;

// What inChild returns when the child could not become the other user, and
// when it was killed (a body that blocked past its ten seconds).
constexpr int couldNotSwitchUser = 99;
constexpr int childKilled = 98;

// Whether the test runs as the superuser, whom permission bits do not bind:
// the one test of it in the suite.
bool runningAsRoot();

// Runs `body` in a child process and returns its exit code (96 for an
// exception). With `asOtherUser`, a root test runs it as otherUser, so that
// permission bits bind it as they bind a person; a test that is not root
// runs it as itself, whom they bind already.
int inChild(const std::function<int()>& body, bool asOtherUser = false);

} // namespace velmora::test
