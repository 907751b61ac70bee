#pragma once
// The GS1-128 wizard without its window: the user puts the elements of a GS1-128 barcode together
// on seven pages (the element list, the identifier, the check digit, the data source, the fixed
// value, the prompt, the multiplier or length). It works only on a TEanWizData record and the rows
// and temporary variables inside it; it changes nothing in the label.
//
// The controls' states are the transfer record Controls, and what only the wizard writes (hints,
// enabled states, the caption) is View. The dialog (ui/TEanWizzard.h) copies its controls into
// Controls before each handler and shows Controls and View afterwards; tests set Controls and
// call the handlers. Messages and questions go through ErrorHandler (the questions 6505 and
// 1374/1375 with their answers from the error server); a refused page keeps its input and writes
// nothing to the record.

#include "functions/TEanWizData.h"
#include "functions/TEanWizzardXfer.h"
#include "outside/common/TWizzardFlow.h"
#include "platform/WindowHandle.h"

#include <QString>

#include <array>
#include <memory>

class TAppID;
class TFormat;
class TLabel;

// What the wizard shows besides the transfer record.
struct TEanWizardView {
  QString ValueShape;        // 414: what the fixed value must look like
  QString ValueChars;        // 419: which characters are allowed
  QString MultiplierLabel;   // 421
  QString AppIDName;         // 1466, 1494: "AI " code ": " description
  QString AppIDFormat;       // 1467, 1495: the format text and the identifier's format
  QString Caption;
  int ValueMaxLength = 255;  // 413
  const TFormat* ValueFormat = nullptr;  // the characters 413 takes; none: any
  bool AllCharsEnabled = true;   // 330
  bool EditEnabled = false;      // 403
  bool DeleteEnabled = false;    // 404
  bool AddEnabled = true;        // 402
  bool IncrementEnabled = false; // 318, 319
  int FocusControl = 0;          // a control to put the focus on (the dialog clears it)
};

class TEanWizardModel : public TWizzardFlow {
public:
  enum Page { ElementsPage, AppIDPage, CheckDigitPage, SourcePage, ValuePage, PromptPage, MultiplierPage,
              kPageCount };
  static constexpr int kHelpTopic = 65;
  static constexpr int kValueControl = 413;
  // Questions and their answers.
  static constexpr int kDeleteQuestion = 6505;
  static constexpr int kDeleteAnswer = 4;
  static constexpr int kExchangeQuestion = 1375;
  static constexpr int kExchangeCaption = 1374;
  // Messages.
  static constexpr int kWrongValue = 1208, kWrongValueMessage = 1210, kNoPrompt = 1200, kNoSSCC = 1222,
                       kWalkOpen = 1223, kPartsMessage = 1327, kPartsTooShort = 1328, kLastPartWrong = 1329,
                       kPartsDiffer = 1330;
  static constexpr int kCaption = 1212;
  // The result of Finish.
  static constexpr int kResultFinish = 6;
  // The group head copy an SSCC barcode starts with.
  static constexpr int kSSCCGroupHead = 2001;

  TEanWizardModel(TLabel* label, TEanWizData& data);
  ~TEanWizardModel() override;

  // The frame's tables: category and section entries per page, the frame's text ids.
  static std::vector<tagCATEGORYDEF> CategoryTable();
  static std::vector<tagV3WIZSECTION> SectionTable();
  static std::vector<std::int32_t> FrameIdTable();

  void SetupWindow() override;
  int GetNextPage(int page) const override;
  bool IsNextEnabled() const override;
  bool IsPrevEnabled() const override;
  bool IsFinishEnabled() const override;
  void NextClicked() override;
  void PrevClicked() override;
  void FinishClicked() override;
  void CmCancel() override;
  bool CanClose() override;
  void ChangeProperty() override;
  tagV3WIZSECTION GetV3Controls(int page) const override;
  // Checked clears bit 0x40 of the preference WizardUsage, cleared sets it; saved at once.
  void CBShowModeClicked(bool checked) override;

  // Handlers of the controls.
  void AddClicked();
  void EditClicked();
  void DeleteClicked();
  void UpClicked();
  void DownClicked();
  void LBAppIDsSelChange();      // 401
  void LBAppIDListSelChange();   // 408
  void LBMultiplierSelChange();  // 420
  void UpdateSValue();           // 409, 410: the value hints
  void SepKillFocus();           // 405, 406
  void RBIncClicked();           // 304, 306, 307

  // The owner window of messages.
  HWND Owner = 0;
  TEanWizzardXfer Controls;
  TEanWizardView View;

  TEanWizData* Data;
  bool bAdding = false;
  bool bEditing = false;
  TAppIDData* CurrentRow = nullptr;
  TAppID* GroupHead = nullptr;
  std::int32_t GroupIndex = 0;
  std::array<std::int32_t, TEanWizData::kMaxRows> PartLengths{};
  std::int32_t PartSum = 0;
  TLabel* Label;
  bool bReady = false;
  bool bNextOk = true;

private:
  // Makes a new row (with a variable) the row being added.
  void startAdding();
  void dropOwnedRow();
  void SetupControls();
  void UpdateFromControls();
  void UpdateSample();
  void fillAppIDList();
  void fillMultipliers(bool lengths);
  void showRows();
  // The current row's identifier; none without a row or when it is missing.
  TAppID* currentAppID() const;
  // The length the fixed value must have for the current row (a computed check digit left out).
  int expectedLength(const TAppID& app) const;
  // Page 4's checks of the fixed value; false (message shown, bNextOk cleared) when it is wrong.
  bool checkValue();
  bool checkGroupParts(const TAppID& app, int length);
  void refuse(int message);
  void appendAddedRow();
  void continueGroupWalk();
  void finishEditing();
  void moveRows(int direction);
  bool moveRow(int index, int direction, const TAppID* ownGroup, int& destination);
  void moveRowTo(int from, int to);
  void deleteRowAt(int index);
  bool askToExchange();
  bool checkZeroGroup(const TAppID& owner);
  QString elementText(const TAppIDData& row) const;
  int selectedRow() const { return Controls.Elements.Selection; }

  std::unique_ptr<TAppIDData> OwnedRow;  // the row being added or the edited copy
};
