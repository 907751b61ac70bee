/*
 * Follows a traced child from one ptrace stop to the next, resuming it after each, and takes its
 * peak memory at the exit stop.
 */
#include "ChildPeak.h"

#include <csignal>
#include <fstream>
#include <string>
#include <sys/ptrace.h>
#include <sys/wait.h>

namespace ChildPeak {

namespace {

// The "VmHWM:" line of the process's status, in kB.
long HighWaterMark(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  const std::string key = "VmHWM:";
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, key.size(), key) == 0)
      return std::stol(line.substr(key.size()));
  return -1;
}

// The stop signal sits in bits 8 to 15 and the ptrace event above them, so a plain SIGTRAP does
// not match.
bool IsExitStop(int status) { return status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8)); }

}  // namespace

void traceBeforeExec() { ptrace(PTRACE_TRACEME, 0, nullptr, nullptr); }

Ended waitForExit(pid_t child) {
  Ended ended;
  int status = 0;
  // The first stop is the exec's (a failed exec ends the child without one).
  if (waitpid(child, &status, 0) != child)
    return ended;
  if (WIFSTOPPED(status)) {
    ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
    // Passing no signal drops the exec's SIGTRAP, which would kill the child if delivered.
    ptrace(PTRACE_CONT, child, nullptr, nullptr);
  }
  while (WIFSTOPPED(status)) {
    if (waitpid(child, &status, 0) != child)
      return ended;
    if (!WIFSTOPPED(status))
      break;
    long signal = 0;
    if (IsExitStop(status))
      ended.peakKb = HighWaterMark(child);
    else
      signal = WSTOPSIG(status);
    ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(signal));
  }
  // Set only after the child has ended, so a failed wait leaves -1.
  ended.status = status;
  return ended;
}

}  // namespace ChildPeak
