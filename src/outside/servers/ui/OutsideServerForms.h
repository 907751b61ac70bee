#pragma once
// The user interface of the outside servers' stand-ins: installs the error message box, the
// database session's dialogs, the quick-print dialog, the rich-text editor, the stock management
// window and the minimum-stock notice, and lets the in-process server libraries show their windows.
// A program without a display does not call it, and the servers then work without asking anybody.

#include "outside/servers/ErrorLogServer.h"
#include "platform/ui/WidgetHandles.h"

void InstallOutsideServerForms();

// The error server's message box: the message with the details that came with it below it, and the buttons the
// message asks for; gives the Windows id of the button chosen.
qint32 ShowErrorReport(const ErrorReport& report);
