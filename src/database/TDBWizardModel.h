#pragma once
// The database wizard without its window: on five pages the user chooses the database and table,
// the fields that become variables, how records are taken while printing, where the print quantity
// comes from and whether text objects are placed. It works only on a TDBWizData record and the
// working copy of the database description inside it; it changes nothing in the label.
//
// The controls' states are Controls; the window (ui/TDBWizzard.h) copies its controls into it
// before each handler and shows it afterwards, and tests set it and call the handlers. Messages
// and the question 6512 go through ErrorHandler. A refusal that names a control puts the focus on
// it (the page that holds it becomes current) before the message.

#include "database/TDBWizData.h"
#include "outside/common/TWizzardFlow.h"
#include "platform/TransferData.h"
#include "platform/WindowHandle.h"

#include <QString>

class TOperator;

// The wizard's controls, by id.
struct TDBWizardControls {
  QString TablePath;               // 103, at most 255 characters
  bool TablePathModified = false;  // the edit's modified flag
  TComboBoxData Tables;            // 136
  bool TablesShown = false;        // 136 and its caption 137
  TListBoxData Fields;             // 105: decoded field names, several selected
  TComboBoxData Quantities;        // 119: the chosen fields
  TCheckState PlaceTexts = 0;      // 112
  TCheckState NoTexts = 1;         // 111
  TCheckState NextRecord = 1;      // 116
  TCheckState SelectedRecords = 0; // 117
  TCheckState QuantityNone = 1;    // 1001
  TCheckState QuantityFromField = 0;   // 1002
  TCheckState QuantityEachRecord = 0;  // 1003
  bool QuantityEachRecordEnabled = true;
  int FocusControl = 0;            // a control to put the focus on (the window clears it)
};

class TDBWizardModel : public TWizzardFlow {
public:
  enum Page { TablePage, FieldsPage, NavigationPage, QuantityPage, TextsPage, kPageCount };
  // The page after the last: no page follows.
  static constexpr int kHelpTopic = 67;
  static constexpr int kNoPage = 5;
  static constexpr int kMaxPath = 255;
  static constexpr int kMaxTable = 100;
  // Controls a refusal names.
  static constexpr int kTablePathControl = 103, kFieldListControl = 105, kQuantityListControl = 119;
  // Messages and the question about dropped fields, with the answer that goes on.
  static constexpr int kNoPath = 1180, kNoTextFields = 1084, kNoFields = 1190, kNoFieldChosen = 1191,
                       kNoQuantityField = 1192, kNoSuchPath = 1193, kCannotOpen = 10014;
  static constexpr int kDropUsedField = 6512;
  static constexpr int kGoOn = 4;
  // The bit of the preference word WizardUsage that the show-mode check box clears.
  static constexpr std::uint32_t kShowModeBit = 0x20;

  TDBWizardModel(TDBWizData& data, TOperator* op);

  static std::vector<tagCATEGORYDEF> CategoryTable();
  static std::vector<tagV3WIZSECTION> SectionTable();
  static std::vector<std::int32_t> FrameIdTable();

  void SetupWindow() override;
  int GetNextPage(int page) const override;
  bool IsNextEnabled() const override;
  bool IsFinishEnabled() const override;
  void NextClicked() override;
  bool CanClose() override;
  void ChangeProperty() override;
  // Checked clears the bit, cleared sets it; the preferences are saved at once.
  void CBShowModeClicked(bool checked) override;

  // Handlers of the controls.
  void BrowseClicked();        // 104
  void TablePathKillFocus();   // 103
  void TableSelChange();       // 136
  void NavigClicked();         // 116, 117, 1001, 1002, 1003
  void FieldsKillFocus();      // 105
  void SelectAllFields();      // 105
  void DefineFieldsClicked();  // 146

  bool TableExists();
  void UpdateFields();
  void UpdateVarQFields();

  HWND Owner = 0;
  TDBWizardControls Controls;
  TDBWizData* Data;
  TOperator* Operator;
  bool bTableSelChange = false;
  bool bDefinitionPending = false;
  bool bDefineNow = false;
  bool bError = false;
  // The database could not be opened (said with the session's reason) on the last reading.
  bool bOpenFailed = false;

private:
  enum class FieldsRead { Read, Failed, NeedsDefinitions };
  // Reads the table's fields into Data->Fields.
  FieldsRead readFields();
  // Adds the database's tables to the table list; with skipListed a table already listed is not
  // added again. The table selected stays selected (by text), else entry 0.
  void fillTables(bool skipListed, const QString& selected);
  void listFields(bool selectAll);
  // A path typed into the edit becomes the database: a SQLite file (by its header) or a text file
  // (.csv, .txt, .tsv: its folder of text files, the file the table) whatever kind was chosen
  // before; any other path the database of the kind chosen.
  void takeTypedPath(const QString& path);
  // Reports 10014 with the session's reason and marks the reading failed.
  void reportOpenFailure();
  // Marks the entries of Data->Fields selected in the field list.
  void markChosenFields();
  bool quantitySelected() const { return Controls.Quantities.HasSelection(); }
  void refuse(int control, int message);
  bool dropsUsedField() const;
};
