#pragma once
// The cutter fields of a label's settings. The supervisor fills them in from a maker's driver when
// the label read no batch/cutter record of its own; the label's settings derive from this.

struct TCutterSettings {
  bool bNoBatchCutRecord = true;
  bool bCutter = false;
  int CutMode = 0, CutCount = 1;
};
