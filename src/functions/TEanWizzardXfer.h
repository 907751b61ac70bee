#pragma once
// The transfer record of the GS1-128 wizard: the states of its transferring controls, in the
// order of the controls (the element list 401, the separators 405 and 406, the sample 407, the
// identifier list 408, the radio buttons, the value 413, the prompt 315, the increment, the
// multiplier list 420 and the box 417 that keeps a prompted value for the next run). The barcode
// wizard attaches it with these first states; the wizard's logic reads and writes it, and the
// dialog shows it.

#include "platform/TransferData.h"

#include <QString>

#include <cstdint>

struct TEanWizzardXfer {
  TComboBoxData Elements;        // 401: one entry per row of the record, in the same order
  QString LeftSeparator;         // 405
  QString RightSeparator;        // 406
  QString Sample;                // 407
  TComboBoxData AppIDs;          // 408: item data the identifier's ID
  TCheckState CalcCheckDigit = 1;   // 409
  TCheckState EnterCheckDigit = 0;  // 410
  TCheckState FixedValue = 1;       // 411
  TCheckState PromptedValue = 0;    // 412
  QString Value;                 // 413
  QString Prompt;                // 315
  TCheckState NumericChars = 1;  // 312
  TCheckState AllChars = 0;      // 330
  TCheckState NoIncrement = 1;   // 304
  TCheckState IncrementUp = 0;   // 306
  TCheckState IncrementDown = 0; // 307
  std::int32_t Step = 1;         // 318
  std::int32_t Count = 1;        // 319
  TComboBoxData Multipliers;     // 420
  TCheckState DynamicValue = 0;  // 417
};
