/*
 * Translates between an alignment flag word and the check states of the align dialog. SetupWindow
 * reads the remembered word through the two direction tables, and CanClose walks the same tables
 * to build a word again, so a bit changed in a table changes for both. Table order matters: where
 * several bits or buttons of one direction are set, the first entry wins.
 */
#include "wizards/TAlignDialogModel.h"

#include "core/TDeskTop.h"

TAlignDialogXfer AlignDialogXfer{};

namespace {

using X = TAlignDialogXfer;
using M = TAlignDialogModel;

// The first control of the group whose bit is in the word; the group's last control has none.
const M::Control& firstSet(const std::array<M::Control, 5>& group, unsigned word) {
  // The word 0x30 holds both 0x10 and 0x20; in the horizontal group 0x10 is met first, so control
  // 109 is returned.
  for (const M::Control& control : group)
    if (control.bit & word)
      return control;
  return group.back();
}

// The bit of the first checked control of the group.
unsigned firstChecked(const std::array<M::Control, 5>& group, const X& record) {
  for (const M::Control& control : group)
    if (record.*control.state)
      return control.bit;
  // The same 0 results when the "no change" button is checked, since its own bit is 0.
  return 0;
}

}  // namespace

const std::array<M::Control, 5> M::kHorizontal = {{{109, &X::Left, kLeft},
                                                   {110, &X::HCentres, kHCentres},
                                                   {111, &X::Right, kRight},
                                                   {113, &X::HSpacing, kHSpacing},
                                                   {108, &X::NoHorizontal, 0}}};
const std::array<M::Control, 5> M::kVertical = {{{105, &X::Top, kTop},
                                                 {106, &X::VCentres, kVCentres},
                                                 {107, &X::Bottom, kBottom},
                                                 {114, &X::VSpacing, kVSpacing},
                                                 {104, &X::NoVertical, 0}}};
const std::array<M::Control, 11> M::kControls = {{{112, &X::Relative, kRelativeToLabel},
                                                  {110, &X::HCentres, kHCentres},
                                                  {109, &X::Left, kLeft},
                                                  {108, &X::NoHorizontal, 0},
                                                  {111, &X::Right, kRight},
                                                  {113, &X::HSpacing, kHSpacing},
                                                  {107, &X::Bottom, kBottom},
                                                  {106, &X::VCentres, kVCentres},
                                                  {104, &X::NoVertical, 0},
                                                  {105, &X::Top, kTop},
                                                  {114, &X::VSpacing, kVSpacing}}};

// Controls refers to the shared record, not a copy, and flags must outlive the model because
// CanClose writes through it.
TAlignDialogModel::TAlignDialogModel(unsigned& flags) : Controls(AlignDialogXfer), Flags(flags) {}

void TAlignDialogModel::SetupWindow() {
  // The record still holds the states of the last run; without clearing, an old radio button would
  // stay checked beside the new one.
  Controls = TAlignDialogXfer{};
  const auto word = unsigned(DeskTop.nAlignDirection);
  Controls.Relative = (word & kRelativeToLabel) ? 1 : 0;
  Controls.*firstSet(kHorizontal, word).state = 1;
  Controls.*firstSet(kVertical, word).state = 1;
}

bool TAlignDialogModel::CanClose() {
  // Relative, Right and Top checked give 0x1000 | 0x40 | 0x1 = 0x1041.
  unsigned word = Controls.Relative ? kRelativeToLabel : 0;
  word |= firstChecked(kHorizontal, Controls);
  word |= firstChecked(kVertical, Controls);
  Flags = word;
  DeskTop.nAlignDirection = int(word);
  return true;
}
