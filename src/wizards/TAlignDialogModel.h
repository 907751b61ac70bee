#pragma once
// The align dialog without its window: one horizontal choice, one vertical choice and whether the
// label rather than the selection is the reference, as an alignment flag word for the label's
// align service (TLabel::Align).
//
// The controls' states are the program-wide record AlignDialogXfer, kept between runs. SetupWindow
// clears it and checks the controls the remembered word ("AlignDirection" of the preferences)
// names; CanClose makes the word from the checked controls and stores it in the caller's word and
// in the preference, which is written with the other preferences. Cancel calls neither, so the
// caller's word and the preference stay as they were.

#include "platform/TransferData.h"

#include <array>
#include <utility>

// The states of the dialog's check box and radio buttons, in control order.
struct TAlignDialogXfer {
  TCheckState Relative;      // 112: relative to the label
  TCheckState HCentres;      // 110
  TCheckState Left;          // 109
  TCheckState NoHorizontal;  // 108
  TCheckState Right;         // 111
  TCheckState HSpacing;      // 113
  TCheckState Bottom;        // 107
  TCheckState VCentres;      // 106
  TCheckState NoVertical;    // 104
  TCheckState Top;           // 105
  TCheckState VSpacing;      // 114
};
static_assert(sizeof(TAlignDialogXfer) == 22);

// The record every run of the dialog shares.
extern TAlignDialogXfer AlignDialogXfer;

class TAlignDialogModel {
public:
  // The dialog template in the language module.
  static constexpr int kTemplate = 10;
  // Bits of the flag word.
  static constexpr unsigned kLeft = 0x10, kHCentres = 0x20, kRight = 0x40, kHSpacing = 0x80;
  static constexpr unsigned kTop = 0x1, kVCentres = 0x2, kBottom = 0x4, kVSpacing = 0x8;
  static constexpr unsigned kRelativeToLabel = 0x1000;

  // A control with its place in the record and the bit it stands for (0: no change).
  struct Control {
    int id;
    TCheckState TAlignDialogXfer::*state;
    unsigned bit;
  };
  // Every control of the record, in control order.
  static const std::array<Control, 11> kControls;
  // The radio buttons of each direction, in the order a word is read and made; the last one of
  // each is "no change".
  static const std::array<Control, 5> kHorizontal;
  static const std::array<Control, 5> kVertical;

  explicit TAlignDialogModel(unsigned& flags);

  void SetupWindow();
  bool CanClose();

  TAlignDialogXfer& Controls;

private:
  unsigned& Flags;
};
