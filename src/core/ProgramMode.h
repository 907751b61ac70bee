#pragma once
// How the program was started, set by the shell before the program-wide services are built.

// Started as a pure automation server: no toolbars, no printer check, preferences not saved at the end.
extern bool bRealAutomation;
// Set through the application's automation property: dialogs may still be shown while the program
// runs as an automation server.
extern bool bShowDialogsDuringAutomation;
