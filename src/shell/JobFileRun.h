#pragma once
// Runs a job file: every macro line of the file (JobFileReader) goes to the interpreter in order,
// and the run stops at the first line that fails or at RETURN or QUIT. A session that a failing
// line or the end of the file leaves open is ended, and the end of the file with a session open
// counts as a failure, so that nothing keeps the program busy. While the job runs, bAutoPrinting
// is set, the spooler's answers are kept for the run (CupsPrinters::KeptAnswers), and a signal
// asking the program to stop (StopSignals) ends the job after the step it is in: the line it
// stopped in or after fails, saying which lines were done.
//
// The caller learns the outcome; the command line turns it into the exit status (ExitStatus) and
// names the failing file and line on the standard error stream.

#include <QString>

class MacroInterpreter;

struct JobFileOutcome {
  // HandedOver: the job ran to its end, but a print of it was handed to the spooler without the
  // spooler confirming that it printed (a stopped queue, a held job, a queue without job history).
  enum Kind { Completed, HandedOver, LineFailed, Unreadable };
  // A job file that cannot be opened is reported with this id.
  static constexpr int kNoJobFile = 1136;
  // A job that reaches its end with its session open is reported with this id.
  static constexpr int kSessionLeftOpen = 96710;
  // Exit statuses of a job run from the command line (listed by --help, CommandLineSwitches.cpp).
  static constexpr int kExitCompleted = 0, kExitUnreadable = 1, kExitLineFailed = 2, kExitHandedOver = 3;

  Kind kind = Completed;
  // The failing line's number (1-based) and text; for a session left open or counters that could not
  // be written at the job's end, the end of the file. A job that ran to its end: its last line.
  int line = 0;
  QString text;
  // What was reported: the error's text while errors are silent, else empty.
  QString report;

  int ExitStatus() const;
  // "file:line: report: text" for the standard error stream; empty for a completed job.
  QString Describe(const QString& path) const;
};

JobFileOutcome RunJobFile(MacroInterpreter& interpreter, const QString& path, int printType);
