#pragma once
// Program-wide flags of the print run that other subsystems read.

// True while a test print runs: unknown values are then shown as samples built from the format.
extern bool bTestPrint;
// True while an automatic print runs (macro lines, automation).
extern bool bAutoPrinting;
// True while a print job stops between two pages to answer waiting automation calls.
extern bool bBetweenPages;
// An automation client asked the program to quit while a job was between pages: the job stops
// (aborted) before its next page.
extern bool bStopPrintRequested;
