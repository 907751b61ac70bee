#pragma once
// The handles (HWND) of the program's windows that are not windows of the display server. Asking a
// child widget for its native id (winId) makes it and every widget above it a native window, which
// then takes part in each layout and resize with round trips to the display server; a handle of
// this registry names the window without that. An object gets its handle on the first ask and keeps
// it; no other object gets that number while the process lives, and a destroyed object's handle finds
// nothing. The handles lie above every X window id (whose top three bits are zero) and below 2^31,
// so that one lookup may answer both kinds, and a handle passes as a positive Long through the
// automation layer.
//
// A server library carries its own copy of this layer, so the registry is no plain global: it lives
// on the Qt application object, made by the first copy that gives a handle (the program's: the
// servers only look handles up), and every copy reaches it through Qt's calls by name. Without an
// application object no object has a handle.

#include "platform/WindowHandle.h"

class QObject;

namespace WindowHandles {

// The object's handle, given on the first ask; 0 without an application object.
HWND Of(const QObject& window);
// The live object that has the handle; null for 0, a destroyed object's handle and any other number.
QObject* Find(HWND handle);

}  // namespace WindowHandles
