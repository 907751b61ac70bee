#pragma once
// The controls of the variable pages (1 to 7) that the text and barcode wizards share, as plain
// data: the window copies its controls into them before a handler runs and shows them afterwards;
// tests set them and call the handlers. Lists that name variables keep the variable's ID as item
// data, resolved through the label when it is needed.

#include "platform/TransferData.h"

#include <QString>

#include <array>

struct TVariablePageControls {
  // The longest start and roll-over value, and the lengths of pages 2 and 3.
  static constexpr int kMaxValue = 255;
  static constexpr int kMaxPromptLength = 4096;
  static constexpr int kMaxCounterLength = 255;
  static constexpr int kMaxSeparator = 5;

  // Page 2: prompted value.
  QString PromptText;               // 315
  int PromptLength = 9;             // 321
  TCheckState FormatAny = 0;        // 310: format ID 0
  TCheckState FormatNumeric = 0;    // 312: format ID 1
  TCheckState FormatAlpha = 0;      // 330: format ID 2
  TCheckState Currency = 0;         // 337: currency conversion
  bool CurrencyListsEnabled = false;  // 338, 339, 340
  TComboBoxData SourceCurrency;     // 338: currency names, the entry's index in the table
  TComboBoxData TargetCurrency;     // 339
  TComboBoxData Rounding;           // 340: the rounding steps, item data 0 to 7

  // Pages 3 and 4: counter.
  QString StartValue = QStringLiteral("1");  // 314
  int StartValueLimit = kMaxValue;
  int CounterLength = 8;            // 320
  TCheckState AskAtPrint = 0;       // 302
  QString CounterPrompt;            // 303
  bool CounterPromptEnabled = false;
  TCheckState Up = 0;               // 306
  TCheckState Down = 0;             // 307
  int Step = 1;                     // 308
  int LabelsPerValue = 1;           // 309
  TCheckState RollOver = 0;         // 335
  QString RollOverValue;            // 336
  int RollOverValueLimit = kMaxValue;
  bool RollOverValueEnabled = false;
  QString CounterPreview;           // 326 and 1476

  // Pages 4 and 5: the printer counts the value, or the printer's clock gives it.
  TCheckState HWIncrement = 0;      // 1590
  bool HWIncrementShown = false;
  bool HWIncrementEnabled = false;
  int HWIncrementCaption = 9156;    // its language text
  // The language text that says why the box is grey although the printer has a clock (the object
  // does not print in a printer font or as a printer barcode); 0 when it is not.
  int HWIncrementHint = 0;

  // Page 5: the clock's output formats, with the text typed in each list's edit.
  TComboBoxData ComputerClockFormats;  // 316
  QString ComputerClockText;
  TComboBoxData PrinterClockFormats;   // 1485
  QString PrinterClockText;
  bool PrinterClockListShown = false;  // 1485 shown, 316 hidden
  // Page 5: date and time steps.
  std::array<int, 3> DateSteps{};   // 322, 331, 332
  std::array<int, 3> TimeSteps{};   // 1600, 1601, 1602
  bool DateStepsShown = true;
  bool DateStepsEnabled = true;
  bool TimeStepsShown = true;
  bool TimeStepsEnabled = true;
  QString ClockPreview;             // 327
  QString DateSample;               // 328: today's date
  QString TimeSample;               // 329: the time now

  // Page 6: database field.
  TComboBoxData Fields;             // 346: the database function's chosen fields by name
  int FieldLength = 10;             // 348

  // Page 8: text around the value (also limited for a printer clock).
  QString Prefix;                   // 354
  QString Suffix;                   // 355
  int AffixLimit = kMaxValue;

  // Page 7: joined variables.
  TComboBoxData Objects;            // 7352: other objects by name, their variable's ID
  bool AddEnabled = false;          // 7354
  TComboBoxData Joined;             // 7353: joined variables in order, their ID
  bool RemoveEnabled = false;       // 7355
  bool UpEnabled = false;           // 7356
  bool DownEnabled = false;         // 7357
  TCheckState SeparatorNone = 1;    // 101
  TCheckState SeparatorLineBreak = 0;  // 7362
  TCheckState SeparatorCustom = 0;  // 7363
  QString CustomSeparator;          // 7358
  bool CustomSeparatorEnabled = false;
};
