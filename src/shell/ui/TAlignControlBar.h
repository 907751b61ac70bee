#pragma once
// TAlignControlBar: the design window's align bar (id 11104). Its eight commands align the selected
// objects' edges or centres, or spread them evenly; with Ctrl held they align to the label instead.
// The frame forwards the enabling of its commands: CeAlign (170) binds the bar to the active view.

#include "shell/ui/TVoraControlBar.h"

#include <array>

class TAlignControlBar : public TVoraControlBar {
  Q_OBJECT
public:
  static constexpr int kId = 11104;
  static constexpr int kFirstCommand = 170;
  static constexpr int kLastCommand = 177;
  static constexpr std::array<int, 8> kCommandIds{170, 171, 172, 173, 174, 175, 176, 177};

  explicit TAlignControlBar(TVoraFrame& frame);

  // The alignment flags of a command of the bar (TLabel::Align).
  static unsigned AlignFlags(int id);
  void AlignClicked(int id);
  void CeAlign(TCommandEnabler& enabler);
  void CeAlignOther(TCommandEnabler& enabler);

  bool EvCommand(int id) override;
  bool EvCommandEnable(TCommandEnabler&) override { return false; }

private:
  bool CanAlign() const;
};
