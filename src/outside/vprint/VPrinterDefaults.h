#pragma once
// The printer library's free functions: start-up, the system's default printer, and the default
// printer the program chose.

#include "platform/DevMode.h"

#include <QString>

// Called once at start-up before any printer object is built; the resource module is not used.
void InitVPrinter(void* resourceModule);

// The system's default printer as "name,driver,port" (the form of the "device" entry of the Windows
// "windows" section), cut to size - 1 bytes and terminated: the printer the spooler marks as
// default, else the first one installed; empty when none is. Returns the length written.
int VoraGetDefaultPrinter(char* buffer, int size);

// The program's default printer after each build of its printer list; an empty name and no
// DEVMODE when there is none.
void SetVPrinterDefault(const QString& printerName, const DevMode* devMode);
QString VoraProgramDefaultPrinter();
const DevMode* VoraProgramDefaultDevMode();
