#pragma once
// The database functions dialog: gives a label its database lookup by running the database wizard
// (NewWizClicked, DefineDatabase) and rebuilding from the wizard's answers everything that hangs on
// the lookup: its database description, table, fields and statement, one output variable per
// chosen field, the quantity variable "!Quantity" and, for a new lookup, a text object per chosen
// field. Its list window shows the label's lookups with New, Edit, Fields and Delete.
//
// The wizard runs through the installed TDBWizardRun (ui/TDBWizzard.h installs the window; tests
// script it); without one it answers as cancelled. Everything the wizard path changes is decided
// before the label is touched, so that a refused run (a variable that cannot be made, 32761)
// leaves the label exactly as it was.
//
// The list window's state is OpList and the three button flags; the window shows them and calls
// the handlers. Messages and questions go through ErrorHandler.

#include "platform/WindowHandle.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

class TDBWizData;
class TLabel;
class TOperator;
class TSeekOperator;
class TText;
class TVar;
class TVoraField;

// Runs the database wizard modally over the record; 1 after Finish, anything else for a cancel.
using TDBWizardRun = std::function<int(HWND parent, TDBWizData& data, TOperator* op)>;

class TDBSelDialog {
public:
  static constexpr int kTemplate = 45;
  static constexpr int kWizardTemplate = 44;
  static constexpr int kFinished = 1;
  static constexpr int kEditCancelled = 2;
  // Messages and questions, with the answers that go on.
  static constexpr int kNoVariable = 32761;
  static constexpr int kDeleteOne = 6502, kDeleteSeveral = 6524;
  static constexpr int kLookupInUse = 1285, kFunctionInUse = 1074;
  static constexpr int kLookupInUseSkip = 6525, kFunctionInUseSkip = 6526;
  static constexpr int kGoOn = 4, kSkip = 1;
  // Where placed texts start, in label units, and the longest name a function takes.
  static constexpr int kTextStart = 500;
  static constexpr int kFunctionNameLength = 1021;

  static void SetWizard(TDBWizardRun run);

  TDBSelDialog(HWND parent, TLabel* label, TOperator* op);
  ~TDBSelDialog();
  TDBSelDialog(const TDBSelDialog&) = delete;
  TDBSelDialog& operator=(const TDBSelDialog&) = delete;

  void DefineDatabase(HWND wizardParent);
  void NewWizClicked();
  // Removes the function from the label and deletes it with its output variables; its inputs stay.
  void DeleteFunction(TOperator* op);
  void SetResultForObjectDialog(int id) { ObjectDialogResult = id; }
  // Editing of one function shows nothing here and answers as cancelled.
  int EditOp(TOperator** op, bool, int page);

  // The list window.
  struct ListEntry {
    QByteArray Name;
    int ID;
  };
  void SetupWindow();
  void NewClicked();
  void EditClicked();
  void FieldsClicked();
  void DeleteClicked();
  void LBOpsDblClick() { EditClicked(); }
  void LBOpsSelChanged();

  int ObjectDialogResult = 0;
  TLabel* Label;
  HWND Parent;
  TOperator* Operator;
  bool bDefineDatabase = false;
  HWND WizardParent = 0;
  // The list window: shown once SetupWindow ran.
  bool bWindowShown = false;
  HWND Window = 0;
  std::vector<ListEntry> OpList;
  std::vector<int> Selected;  // indices of OpList, in list order
  bool EditEnabled = false;
  bool FieldsEnabled = false;
  bool DeleteEnabled = false;

private:
  struct FieldPlan;
  HWND owner() const { return bWindowShown ? Window : Parent; }
  // The function behind the single selected entry; none unless exactly one is selected.
  TOperator* selectedFunction() const;
  void editSelected(int page);
  // A function in use stays: reported, and true when the user skips it to go on with the next.
  bool skipUsedFunction(TOperator& op, bool several);
  void fillWizardData(TSeekOperator& lookup, TDBWizData& data, bool existed) const;
  // The variables the run needs, decided before anything changes; false when one cannot be made.
  bool planFields(const TDBWizData& data, std::vector<FieldPlan>& plans, int& quantityID) const;
  void takeDatabase(TSeekOperator& lookup, const TDBWizData& data) const;
  void nameFunction(TSeekOperator& lookup, const QByteArray& table, bool existed) const;
  void rebuildFields(TSeekOperator& lookup, TDBWizData& data, const std::vector<FieldPlan>& plans);
  void nameVariable(TVar& var, const TSeekOperator& lookup, const QByteArray& fieldName) const;
  void setupVariable(TVar& var, const TDBWizData& data, const TVoraField& field) const;
  void deleteVariable(TSeekOperator& lookup, TVar* var);
  void updateQuantityVariable(TSeekOperator& lookup, const TDBWizData& data, int quantityID);
  void placeTexts(TSeekOperator& lookup);
  // The top of the text after one of height at y, the first of a new column (true) where the
  // label's height ends the column.
  bool stepDown(int32_t& y, int32_t height) const;
  // The widest that count texts of the height may be for their columns to stay on the label.
  int32_t sampleWidthOnLabel(int32_t height, int count) const;
  // Makes the text's size smaller until the text is no wider than width.
  static void fitText(TText& text, int32_t width);
  void showNewFunction(const TSeekOperator& lookup);
};
