#pragma once
// What a label asks of the view that shows it (TCommonViewData of the storage fills it in): the
// status texts, the rulers, and the view's child frame, null until the application sets it.

#include <QString>

#include <cstdint>

class ViewChildFrame;

class TLabelViewData {
public:
  virtual ViewChildFrame* GetChild() const = 0;
  virtual void ShowPrinter(const QString& text) = 0;
  virtual void ShowForm(const QString& text) = 0;
  virtual void ShowInfo(const QString& text) = 0;
  virtual void InvalidateRulers() = 0;
  // The rulers' scrollers take the ranges and positions of the view's.
  virtual void UpdateRulers(int32_t xRange, int32_t yRange, int32_t xPos, int32_t yPos) = 0;

protected:
  ~TLabelViewData() = default;
};
