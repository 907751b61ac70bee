#pragma once
// Reports an error of a value set from outside (automation, macros): always silently, so that no
// dialog waits for a user who is not there; the caller's silent setting comes back afterwards.

void ReportSilently(int id);
