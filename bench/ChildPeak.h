#pragma once
// The peak memory of a child process, taken from the child itself. A child's ru_maxrss (wait4,
// getrusage) is the larger of its own peak and the peak of the memory it had before each execve, so a
// child forked by a large bench reports the bench's peak. Here the child asks to be traced before its
// exec (traceBeforeExec); waitForExit then has the kernel stop it at its exit, while its memory still
// exists, reads its VmHWM from /proc and lets it end. The child dies with the bench (PTRACE_O_EXITKILL);
// a signal the child receives meanwhile is passed on to it.

#include <sys/types.h>

namespace ChildPeak {

// In the forked child, before execv.
void traceBeforeExec();

struct Ended {
  int status = -1;   // as waitpid gives it; -1 when the child could not be waited for
  long peakKb = -1;  // its VmHWM at its exit; -1 when it was not read
};

// In the parent: waits for the child that called traceBeforeExec to end.
Ended waitForExit(pid_t child);

}  // namespace ChildPeak
