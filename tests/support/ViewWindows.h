#pragma once
// Windows a label can be shown in, for tests of the model without a user interface: a window of a
// given client size with a scroller (as the design view has) that counts its repaints, and a child
// frame whose status texts, rulers with their mouse markers, dimensions dialog, mouse position and
// changed mark are kept to look at.

#include "platform/TScroller.h"
#include "platform/TWindow.h"
#include "label/ViewChildFrame.h"

#include <QString>

#include <memory>
#include <vector>

class ViewWindow : public TWindow {
public:
  // A window without a scroller when the units are 0.
  ViewWindow(int width, int height, int xUnit = 10, int yUnit = 10) : size(width, height) {
    if (xUnit > 0 && yUnit > 0)
      scroller = std::make_unique<TScroller>(xUnit, yUnit);
  }

  HWND GetHandle() const override { return 1; }
  TRect GetClientRect() const override { return TRect(0, 0, size.cx, size.cy); }
  void Invalidate(bool) override { ++repaints; }
  void InvalidateRect(const TRect& rect, bool) override { invalidated.push_back(rect); }
  TScroller* GetScroller() const override { return scroller.get(); }

  TSize size;
  std::unique_ptr<TScroller> scroller;
  int repaints = 0;
  std::vector<TRect> invalidated;
};

class ChildFrame : public ViewChildFrame {
public:
  void ShowPrinter(const QString& text) override { printer = text; }
  void ShowForm(const QString& text) override { form = text; }
  void ShowInfo(const QString& text) override { info = text; }
  TWindow& HorizontalRuler() override { return horizontal; }
  TWindow& VerticalRuler() override { return vertical; }
  void DrawMarker(bool horizontal, int position, int extent) override {
    (horizontal ? horizontalMarker : verticalMarker) = {position, extent, true};
  }
  void ForgetMarker(bool horizontal) override { (horizontal ? horizontalMarker : verticalMarker).shown = false; }
  void CreateDimDialog(TLabel&) override { dimensionsOpen = true; }
  void DestroyDimDialog() override { dimensionsOpen = false; }
  void UpdateDimDialog() override { ++dimensionUpdates; }
  void ShowMousePos(double x, double y, int unit, double width, double height, int) override {
    mouse = {x, y, unit, width, height};
  }
  void ShowModified(bool dirty) override { modified = dirty ? 1 : 0; }
  void ShowAsActive() override { active = true; }
  HWND GetFrameHandle() const override { return frameHandle; }

  struct MousePosition {
    double x = 0, y = 0;
    int unit = -1;
    double width = 0, height = 0;
  };
  QString printer, form, info;
  MousePosition mouse;
  // -1 until the frame was told the changed mark.
  int modified = -1;
  bool active = false;
  HWND frameHandle = 1;
  struct RulerMarker {
    int position = 0;
    int extent = 0;
    bool shown = false;
  };
  RulerMarker horizontalMarker, verticalMarker;
  ViewWindow horizontal{1000, 20, 1, 1};
  ViewWindow vertical{20, 1000, 1, 1};
  bool dimensionsOpen = false;
  int dimensionUpdates = 0;
};
