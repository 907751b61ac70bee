#pragma once
// What a command line asks of a job file: which argument names it, and whether the run ends with
// it. The switches -i, -x and -p (and their "/" and capital forms) count only as whole arguments: a
// folder named "/images" or "/xfer" in a path is not a switch.

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

// Whether one of the arguments is one of the words, whole.
bool HasWholeSwitch(const QStringList& arguments, std::initializer_list<const char*> words);

// The command-line mode of the run: 2 with -x (export), else 1 with -i (import), else 0.
int CommandLineModeOf(const QStringList& arguments);

// The argument that names the job file: the first that contains ".job" or ".JOB"; none without one.
std::optional<QString> JobFileArgument(const QStringList& arguments);

// Whether the run is a job file's alone: a job file named with -i or -x, after which the program
// ends, so that it needs no window.
bool EndsWithItsJob(const QStringList& arguments);
