#pragma once
// Program-wide flags of the print run that other subsystems read.

// True while a test print runs: unknown values are then shown as samples built from the format.
extern bool bTestPrint;
// True while an automatic print runs (macro lines, automation).
extern bool bAutoPrinting;
