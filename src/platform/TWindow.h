#pragma once
// A window of the program as the model reaches it, in the manner of the window class library: its
// handle (the owner of the dialogs it opens), its client area, its repainting and its scroller. The
// user interface fills it in for its windows (the design view, the rulers); the model holds
// references to windows it is shown in and never owns one.

#include "platform/Geometry.h"
#include "platform/WindowHandle.h"

class TScroller;

class TWindow {
public:
  virtual ~TWindow() = default;

  virtual HWND GetHandle() const = 0;
  // The client area, (0, 0) at its top-left.
  virtual TRect GetClientRect() const = 0;
  // Repaints the whole client area, or a part of it; erase clears it to the background first.
  virtual void Invalidate(bool erase = true) = 0;
  virtual void InvalidateRect(const TRect& rect, bool erase = true) = 0;
  // The window's scroller, null for a window that does not scroll.
  virtual TScroller* GetScroller() const { return nullptr; }
};
