#pragma once
// The switches a user tries first, answered before any window or service starts: "--help" (and
// "-h") prints the switches and the job-file lines, one line each; "--version" prints the version
// block's text; an unknown switch (an option word, introduced by "-" or "/" as TCmdLine reads it,
// that is none of the program's) is reported with a pointer to "--help". The program's own switches are left to the start-up.

#include <QStringList>

#include <cstdio>
#include <optional>

// The exit status when the arguments (without the program path) ask for an answer only: 0 after
// help or version, 1 after an unknown switch; nothing when the program is to start.
std::optional<int> AnswerInformationSwitches(const QStringList& arguments, std::FILE* out, std::FILE* err);
