#pragma once
// The barcode wizard's own controls, as plain data: with the variable pages' choices and controls
// (TVariableChoices, TVariablePageControls, which hold the printer element 1590, the clock lists
// and the database field) they make its transfer record. The window copies its
// controls into them before a handler runs and shows them afterwards; tests set them and call the
// handlers.

#include "platform/TransferData.h"

#include <QString>

class TFormat;

struct TBarcodeWizardXfer {
  // Page 0.
  QString TypeName;                 // 112: the engine's name of the type (shown only)
  QString Contents;                 // 115: fixed contents in the angle-bracket notation
  int ContentsLimit = 4096;
  bool ContentsEnabled = true;
  // The character set the contents edit admits (none: any), and whether it takes line breaks.
  const TFormat* ContentsFormat = nullptr;
  bool ContentsLineBreaks = false;
  bool ChoicesEnabled = true;       // 317, 325
  // Pages 2 and 3: the length edits follow a fixed-length symbology.
  bool PromptLengthEnabled = true;  // 321
  bool CounterLengthEnabled = true; // 320
  bool FormatChoicesEnabled = true; // 310, 330
  // Page 5: 1491, shown when the computer clock offers no format.
  bool NoComputerFormatShown = false;
  // Page 8.
  QString ObjectName;               // 7360
  TCheckState NotPrintable = 0;     // 7366
  // The control to put the focus on after a handler (0: none).
  int FocusControl = 0;
};
