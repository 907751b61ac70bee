#pragma once
// The standard streams of a program that runs unattended: under cron, a service or a script, a
// stream may be a pipe whose reader went away (`tandrel -x job 2>&1 | true`). Writing to it never
// ends a run: SIGPIPE is ignored, so that a write to a pipe nobody reads fails instead of killing
// the program; the run goes on and its exit status is what its work makes it. Nor does the program
// pass on Qt's warnings about its environment that an operator cannot act on (XDG_RUNTIME_DIR not
// set: Qt then makes its own runtime folder in the temporary folder).

namespace StandardStreams {

// Called first thing in main, before anything is written or opened.
void Prepare();

}  // namespace StandardStreams
