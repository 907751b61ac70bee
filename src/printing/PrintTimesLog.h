#pragma once
// The print-times log: when the preference "PrintTimesFileLog" names a file, each event of a print
// ("Begin Print", "After First Print", ...) appends a line with the UTC time of day to it. An empty
// name writes nothing; a file that cannot be opened is skipped without a message, as is a symbolic
// link, a pipe or anything else but a regular file at the name (opened as the run log is).

void NotePrintTime(const char* event);
