/*
 * Passes a label's status texts and ruler changes on to the view's child frame, and ties a label
 * to the window it works with. Calls that need the frame or the label do nothing while it is
 * missing. BindLabel sets window and view data together, and ReleaseLabel clears them together.
 */
#include "storage/TCommonViewData.h"

#include "label/TLabel.h"
#include "label/ViewResize.h"
#include "platform/TScroller.h"
#include "platform/TWindow.h"
#include "storage/TCommonDocData.h"
#include "label/ViewChildFrame.h"

#include <utility>

TLabel* TCommonViewData::GetLabel(bool showPrinter) const {
  TLabel* label = DocData ? DocData->GetLabel() : nullptr;
  if (label && showPrinter)
    label->ShowPrinter();
  return label;
}

void TCommonViewData::ChangePrinter() {
  if (TLabel* label = GetLabel()) {
    label->ChangePrinter(true, false, false);
    InvalidateRulers();
  }
}

void TCommonViewData::ShowPrinter(const QString& text) {
  if (Child)
    Child->ShowPrinter(text);
}

void TCommonViewData::ShowForm(const QString& text) {
  if (Child)
    Child->ShowForm(text);
}

void TCommonViewData::ShowInfo(const QString& text) {
  if (Child)
    Child->ShowInfo(text);
}

void TCommonViewData::InvalidateRulers() {
  if (!Child)
    return;
  Child->HorizontalRuler().Invalidate(true);
  Child->VerticalRuler().Invalidate(true);
}

void TCommonViewData::UpdateRulers(int32_t xRange, int32_t yRange, int32_t xPos, int32_t yPos) {
  if (!Child)
    return;
  // Each ruler moves along one axis, so the other range and position are 0 here.
  if (TScroller* scroller = Child->HorizontalRuler().GetScroller()) {
    scroller->SetRange(xRange, 0);
    scroller->ScrollTo(xPos, 0);
  }
  if (TScroller* scroller = Child->VerticalRuler().GetScroller()) {
    scroller->SetRange(0, yRange);
    scroller->ScrollTo(0, yPos);
  }
}

void TCommonViewData::ViewResized() {
  // The :: picks the free function; the plain name would find this method, which takes no label.
  if (TLabel* label = GetLabel())
    ::ViewResized(*label);
}

void TCommonViewData::BindLabel(TLabel& label, TWindow* window) {
  label.SetParentWindow(window);
  label.SetViewData(this);
  Bound = &label;
}

void TCommonViewData::ReleaseLabel(const TWindow* window) {
  // Bound is cleared before the test, so a second call returns early, and a label that another
  // window has taken keeps its new window and view data.
  TLabel* label = std::exchange(Bound, nullptr);
  if (!label || label->GetParentWindow() != window)
    return;
  label->SetParentWindow(nullptr);
  label->SetViewData(nullptr);
}
