#include "core/PrintFlags.h"

bool bTestPrint = false;
bool bAutoPrinting = false;
