#pragma once
// Fills in the program's start-up steps (core/StartUpSteps.h) with the loaders of the lists' owners:
// data pictures and formats, application identifiers, currencies, plug-in providers and the ODBC
// installer.

void InstallStartUpSteps();
