#pragma once
// The handle of a window as it crosses the automation layer and the outside servers: a number
// that names a window of the program (0: none). The user-interface layer maps it to its widgets.

#include <QtGlobal>

using HWND = quintptr;
