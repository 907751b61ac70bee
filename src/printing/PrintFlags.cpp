/*
 * Defines two program-wide flags, both false when the program starts.
 */
#include "printing/PrintFlags.h"

bool bTestPrint = false;
bool bAutoPrinting = false;
