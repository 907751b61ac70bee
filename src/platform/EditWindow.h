#pragma once
// What code that edits in place needs of the window showing it, found by the window's handle: the
// client rectangle, repainting, the scroller, and the caret. The caret is a 1-bit picture that the
// window draws inverting what lies under its white pixels and blinks while it is shown; like the
// Windows caret it is created hidden, shown and hidden in counted pairs, placed by its top-left
// corner in client pixels and destroyed by its window. The user interface installs the finder
// (InstallWidgetEditWindows); without one, or for a handle that names no window, FindEditWindow
// gives null and the caller edits without a window.

#include "platform/Geometry.h"
#include "platform/TBitmap.h"
#include "platform/WindowHandle.h"

#include <functional>

class EditWindow {
public:
  // Scroll units in pixels, and the position the window is scrolled to; zero steps for a window
  // that does not scroll.
  struct Scroller {
    TPoint position;
    TSize line;
    TSize page;
  };

  virtual ~EditWindow() = default;

  virtual TRect GetClientRect() const = 0;
  virtual void InvalidateRect(const TRect& rect) = 0;
  virtual Scroller GetScroller() const = 0;
  // Scrolls to the current position plus (dx, dy), within the scroller's range.
  virtual void ScrollBy(int dx, int dy) = 0;

  // Replaces the window's caret by the picture (1 bit per pixel), hidden.
  virtual void CreateCaret(const TBitmap& picture) = 0;
  virtual void DestroyCaret() = 0;
  // Each HideCaret needs a ShowCaret before the caret shows again.
  virtual void ShowCaret() = 0;
  virtual void HideCaret() = 0;
  virtual void SetCaretPos(const TPoint& point) = 0;
};

using EditWindowFinder = std::function<EditWindow*(HWND window)>;

// The window's editing services, or null.
EditWindow* FindEditWindow(HWND window);
// Replaces the finder; an empty one leaves every handle without a window.
void SetEditWindowFinder(EditWindowFinder finder);
