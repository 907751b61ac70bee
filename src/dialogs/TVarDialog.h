#pragma once
// The variable dialog: edits one variable of a label through the variable's dialog record
// (TVarDialogXfer). The variable fills the record before the window opens; the window binds its
// controls to the record's fields and, on OK, asks Check whether the record may be taken: a name
// is given and no other variable of the label has it (nor another object, for a variable that one
// object shows), a default value is one the variable accepts (the checks of its format, length
// and limits, errors 1021 to 1025), and a clock's limits are ones it can meet: a clock only runs
// forward, so a date clock past its maximum, or a minimum above the maximum, would refuse every
// print. A fixed value chosen as the kind of a variable of another kind is taken as a prompted
// variable's fixed value, never asked, which the label file keeps (a held value's it does not).
// Execute then records the change for undo and takes the record
// into the variable, which may be replaced by one of another class when its kind changed
// (TVar::ApplyXfer). A label that is opened names an object's variable after the object, so the one
// object that shows the variable takes its new name with it.
//
// The window runs through the installed TVarDialogRun (ui/TVarDialogWindow.h installs it; tests
// script it); without one the dialog answers as cancelled and the variable stays as it was.

#include "platform/WindowHandle.h"
#include "variables/TVarDialogXfer.h"

#include <functional>

class TLabel;
class TVar;
class TVarDialog;

// Runs the dialog's window modally; its result is kOk or kCancel.
using TVarDialogRun = std::function<int(TVarDialog& dialog)>;

class TVarDialog {
public:
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;
  // The texts of the dialog's own refusals in the language module.
  static constexpr int kNoNameText = 96440;
  static constexpr int kNameTakenText = 96441;
  static constexpr int kClockLimitsText = 96436;

  static void SetRun(TVarDialogRun run);

  TVarDialog(HWND parent, TLabel& label, TVar& var);

  // Opens the window; on OK the variable takes the record. True when it did.
  bool Execute();
  // 0 when the record may be taken, else the id of the message that says why not (reported by
  // Refuse).
  int Check();
  // Reports the refusal Check gave, with the variable's details.
  void Refuse(int id);

  HWND GetParent() const { return Parent; }
  TLabel& GetLabel() const { return Label; }
  // The variable edited; after Execute the one that holds the result.
  TVar& GetVariable() const { return *Var; }

  TVarDialogXfer Transfer;

private:
  HWND Parent;
  TLabel& Label;
  TVar* Var;
};

// Edits the variable of the label's one selected object; false when there is none or nothing was
// taken.
bool EditSelectedVariable(TLabel& label, HWND parent);
