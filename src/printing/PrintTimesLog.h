#pragma once
// The print-times log: when the preference "PrintTimesFileLog" names a file, each event of a print
// ("Begin Print", "After First Print", ...) appends a line with the UTC time of day to it. An empty
// name writes nothing; a file that cannot be opened is skipped without a message.

void NotePrintTime(const char* event);
