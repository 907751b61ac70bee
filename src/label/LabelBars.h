#pragma once
// The main frame's control bars as the label reaches them: they take the label's selection and its
// colour. The application shell installs them while its main frame is the main window; without
// them (a label printed from a job file, an automation client, a test) nothing is shown.

#include "platform/TColor.h"

class TLabel;

class LabelBars {
public:
  virtual ~LabelBars() = default;

  // Each control bar of the frame takes the label's new selection.
  virtual void SelectionChanged(TLabel& label) = 0;
  // The colour bar shows the selection's colour, or that the selection mixes colours.
  virtual void SetSelectedColor(TColor color, bool mixed) = 0;
  // The label's printer changed: bars that show what the printer offers refresh themselves.
  virtual void NeedUpdate() {}
};

// The installed bars, or none. The caller keeps them alive while they are installed.
LabelBars* InstalledLabelBars();
void InstallLabelBars(LabelBars* bars);
