#pragma once
// A main frame for the design view's tests that takes nothing and posts nothing: a test derives from
// it and overrides the calls it records.

#include "view/ViewMainFrame.h"

class QuietMainFrame : public ViewMainFrame {
public:
  bool OfferCommand(int) override { return false; }
  bool GetBoldState() const override { return false; }
  bool GetItalicState() const override { return false; }
  bool GetUnderlineState() const override { return false; }
  void PostTextBarCommand(int) override {}
  void ClearCurrentView(voraView&) override {}
  void ClientCommand(int) override {}
  void ClientCommandEnable(TCommandEnabler&) override {}
};
