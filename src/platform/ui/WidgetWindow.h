#pragma once
// A window of the program (TWindow) made of a Qt widget: its handle, its client area and its
// repainting are those of the widget it paints on (a scroll area's viewport, else the widget itself),
// and it keeps the scroller the model moves, of the kind the window needs. The design view and the
// stock view are scrolling windows (ScrollingWindow), whose bars follow the scroller; the rulers
// are plain widgets with a scroller of their own.

#include "platform/TWindow.h"
#include "platform/WindowHandles.h"
#include "platform/ui/AreaScroller.h"

#include <QAbstractScrollArea>
#include <QWidget>

#include <memory>
#include <type_traits>
#include <utility>

template <class Widget, class WindowScroller>
class WidgetWindow : public Widget, public TWindow {
public:
  // A handle of the registry: a native id would make the window and every widget above it native.
  HWND GetHandle() const override { return WindowHandles::Of(Surface()); }
  TRect GetClientRect() const override { return TRect(0, 0, Surface().width(), Surface().height()); }
  void Invalidate(bool = true) override { Surface().update(); }
  // The rectangle's right and bottom edges lie outside it, as in Windows.
  void InvalidateRect(const TRect& rect, bool = true) override {
    Surface().update(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)));
  }
  WindowScroller* GetScroller() const override { return Scroller.get(); }

protected:
  // The scroller is made of the window, a widget by then, and the arguments.
  template <class... ScrollerArguments>
  explicit WidgetWindow(QWidget* parent, ScrollerArguments&&... arguments)
      : Widget(parent), Scroller(std::make_unique<WindowScroller>(*this, std::forward<ScrollerArguments>(arguments)...)) {}

  QWidget& Surface() const {
    if constexpr (std::is_base_of_v<QAbstractScrollArea, Widget>)
      return *Widget::viewport();
    else
      return const_cast<WidgetWindow&>(*this);
  }

  const std::unique_ptr<WindowScroller> Scroller;
};

// A scroll area as a window of the program, its bars showing the scroller's range and position.
using ScrollingWindow = WidgetWindow<QAbstractScrollArea, AreaScroller>;
