#pragma once
// Keeps what a label shows of itself while it is edited: the status texts of its view (through view
// data with a child frame) and the control bars, installed for the recorder's life.

#include "label/LabelBars.h"
#include "label/TLabel.h"
#include "platform/TColor.h"
#include "storage/TCommonViewData.h"
#include "support/ViewWindows.h"

class RecordingBars : public LabelBars {
public:
  void SelectionChanged(TLabel&) override { ++changes; }
  void SetSelectedColor(TColor c, bool m) override { color = c, mixed = m; }
  int changes = 0;
  TColor color = TColor::White;
  bool mixed = false;
};

class StatusRecorder {
public:
  // withParent gives the label a window handle, without which the bars are left alone.
  explicit StatusRecorder(TLabel& label, bool withParent = true) : label(label) {
    viewData.SetChild(&child);
    label.SetViewData(&viewData);
    if (withParent)
      label.SetParent(kViewHandle);
    InstallLabelBars(&bars);
  }
  ~StatusRecorder() {
    InstallLabelBars(nullptr);
    label.SetViewData(nullptr);
  }
  StatusRecorder(const StatusRecorder&) = delete;
  StatusRecorder& operator=(const StatusRecorder&) = delete;

  static constexpr HWND kViewHandle = 1;
  TLabel& label;
  ChildFrame child;
  TCommonViewData viewData;
  RecordingBars bars;
};
