#pragma once
// The part of a design or stock view that knows the view's child frame and its document's data. The
// label sends its status texts and ruler updates through it (TLabel::SetViewData); until the
// application sets the child frame they are ignored. It owns nothing.

#include "label/TLabelViewData.h"

#include <QString>

#include <cstdint>

class TCommonDocData;
class TLabel;
class TWindow;
class ViewChildFrame;

class TCommonViewData : public TLabelViewData {
public:
  TCommonViewData() = default;
  explicit TCommonViewData(TCommonDocData* docData) : DocData(docData) {}

  ViewChildFrame* GetChild() const override { return Child; }
  void SetChild(ViewChildFrame* child) { Child = child; }
  TCommonDocData* GetDocData() const { return DocData; }
  void SetDocData(TCommonDocData* docData) { DocData = docData; }

  // The document's label (null without a document); showPrinter first shows its printer.
  TLabel* GetLabel(bool showPrinter = false) const;
  // Binds the label to its printer again and repaints the rulers.
  void ChangePrinter();
  void ShowPrinter(const QString& text) override;
  void ShowForm(const QString& text) override;
  void ShowInfo(const QString& text) override;
  void InvalidateRulers() override;
  void UpdateRulers(int32_t xRange, int32_t yRange, int32_t xPos, int32_t yPos) override;
  // The view changed its size: the label lays its work area out again, keeping its zoom origin
  // (TLabel::ViewResized).
  void ViewResized();
  // The label draws into and measures against the view's window and reaches the child frame through
  // this data; a view that goes lets the label it bound go unless another window has taken it since.
  // That is the label bound, not the document's: a Save As into another kind takes the label out of
  // its document before the document's windows close, and hands it to the new document's window.
  void BindLabel(TLabel& label, TWindow* window);
  void ReleaseLabel(const TWindow* window);

private:
  ViewChildFrame* Child = nullptr;
  TCommonDocData* DocData = nullptr;
  TLabel* Bound = nullptr;
};
