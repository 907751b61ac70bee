/*
 * Defines the print-run flags, all clear until other code sets them.
 */
#include "core/PrintFlags.h"

bool bTestPrint = false;
bool bAutoPrinting = false;
bool bBetweenPages = false;
bool bStopPrintRequested = false;
