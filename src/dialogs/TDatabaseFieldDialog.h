#pragma once
// The database field dialog (Object > Database field...): which field of the label's database
// lookups an object shows. Fields lists the fields the lookups read (those chosen in the database
// wizard), each with its variable's ID, the object's own field chosen when it shows one, else the
// first. On OK the label shows the chosen field's variable on the object (TLabel::ShowVariableOn:
// one undo step, the variable the object showed leaving the label when nothing else uses it); a
// field the object cannot show is reported and nothing changes.
//
// The window runs through the installed TDatabaseFieldDialogRun (ui/TDatabaseFieldDialogWindow.h
// installs it); without one the dialog answers as cancelled.

#include "platform/TransferData.h"
#include "platform/WindowHandle.h"

#include <functional>

class TDatabaseFieldDialog;
class TLabel;
class TObject;
class TVar;

// Runs the dialog's window modally; its result is kOk or kCancel.
using TDatabaseFieldDialogRun = std::function<int(TDatabaseFieldDialog& dialog)>;

class TDatabaseFieldDialog {
public:
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;
  // The message that the object cannot show the field chosen.
  static constexpr int kCannotShow = 1050;

  static void SetRun(TDatabaseFieldDialogRun run);
  // The label reads a database field an object may show.
  static bool HasFields(TLabel& label);

  TDatabaseFieldDialog(HWND parent, TLabel& label, TObject& object);

  // Opens the window; on OK the object shows the chosen field. True when it does.
  bool Execute();

  HWND GetParent() const { return Parent; }

  // The fields by name, each with its variable's ID.
  TComboBoxData Fields;

private:
  TVar* chosenVariable() const;

  HWND Parent;
  TLabel& Label;
  TObject& Object;
};
