// Child processes for tests of what several copies of the game do at once: each runs a body and
// leaves with its result as exit code; a crash or a kill shows as 100 + the signal.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testsupport {

// The exit code of a finished child.
inline int ExitCode(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Starts `copies` children, lets them all begin `body(copy)` at the same moment, and gives their
// exit codes in order.
inline std::vector<int> RunAtOnce(int copies, const std::function<int(int copy)>& body) {
  int go[2];
  if (::pipe(go) != 0) return std::vector<int>(static_cast<std::size_t>(copies), -1);
  std::vector<pid_t> pids;
  for (int copy = 0; copy < copies; ++copy) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      engine::Log::SetConsole(false);
      ::close(go[1]);
      char byte = 0;
      if (::read(go[0], &byte, 1) != 1) ::_exit(99);
      ::_exit(body(copy));
    }
    pids.push_back(pid);
  }
  ::close(go[0]);
  const std::string start(static_cast<std::size_t>(copies), 'x');
  const bool released = ::write(go[1], start.data(), start.size()) == static_cast<ssize_t>(start.size());
  ::close(go[1]);
  std::vector<int> codes;
  for (const pid_t pid : pids) codes.push_back(released ? ExitCode(pid) : -1);
  return codes;
}

}  // namespace testsupport
