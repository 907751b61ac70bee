#pragma once
// The nine-page object wizards (text and barcode) without their pages' controls: the page table
// they share, the page they open on, the history that Prev walks back through, which page follows
// which, and the help topic and headings of the variable pages.
//
// Page 0 is the object's general page, pages 1 to 7 are the variable pages (1 the kind of variable,
// 2 prompted, 3 and 4 counter, 5 date or time, 6 database field, 7 linked variables) and page 8 the
// advanced page. A wizard opens on the page of its object's variable; without one, when it was
// started for a preset variable kind (CurrentVariableType), on that kind's page; otherwise on page
// 0. Opening on a later page rebuilds the history as 0, page 1 where the wizard says so, then the
// start page. Next follows the choices of pages 0 and 1; page 8 is the last.

#include "platform/TransferData.h"
#include "platform/WindowHandle.h"
#include "wizards/VariablePageControls.h"
#include "wizards/TObjectWizard.h"

class TVar;

// The choices that steer the page graph, as the radio states the transfer record keeps.
struct TVariableChoices {
  TCheckState Fixed = 0;     // 325: fixed contents
  TCheckState Variable = 0;  // 317: contents from a variable
  TCheckState Counter = 0;   // 313
  TCheckState Prompted = 0;  // 311
  TCheckState Date = 0;      // 305
  TCheckState Time = 0;      // 301
  TCheckState Database = 0;  // 344
  TCheckState Linked = 0;    // 7350
};

class TVariableObjectWizard : public TObjectWizard {
public:
  enum Page { GeneralPage, VarsPage, PromptPage, CounterPage, CounterAdvancedPage, DateTimePage, DatabasePage,
              LinkedPage, AdvancedPage, kPageCount };
  // The heading of the date or time page and its word of the per-page value table.
  static constexpr int kDateHeading = 1426, kDateSubHeading = 1427, kTimeHeading = 1428, kTimeSubHeading = 1429;
  static constexpr int kDateValueIndex = 5, kTimeValueIndex = 6, kDatabaseValueIndex = 7;

  // preset: the wizard was started for the kind in CurrentVariableType.
  TVariableObjectWizard(TObject& object, TObjectWizardKind kind, bool editing, bool preset);

  // The nine pages; page 0's row and page 8's help ids are the wizard's own.
  static std::vector<TObjectWizardPage> VariablePages(const TObjectWizardPage& general, std::int32_t advancedHelp,
                                                      std::int32_t advancedHelpEditing);
  // The template list handed to the frame: the nine pages' templates and kTemplateListEnd.
  std::vector<std::int32_t> GetTemplateList() const;

  bool IsPreset() const { return bPreset; }
  // The page the wizard opened on.
  int GetStartPage() const { return StartPage; }

  // Opens on the start page, rebuilds the history before it and fills the objects list.
  void SetupWindow() override;
  int GetNextPage(int page) const override;
  bool IsNextEnabled() const override;
  int GetHelpTopic() const override;
  tagV3WIZSECTION GetV3Controls(int page) const override;

  // Handlers of the variable pages (VariablePageHandlers.cpp).
  // 302, 314, 320: the start and roll-over values are cut to the counter's length.
  void RBStartPromptClicked();
  // 335: the roll-over value is only kept while roll over is on.
  void CBRollOverClicked();
  // Ten values of the counter, as the pages set it, joined by ", "; empty without a counter.
  void CounterPreviewSetup();
  // 310, 312, 330, 337: the currency lists serve the currency conversion only.
  void RBFormatClicked();
  // 101, 7362, 7363: the separator edit serves the custom separator only.
  void LFCustomClicked();
  // 7352: Add while the chosen object is not listed yet.
  void CBLObjectsSelChange();
  // 7353: Up, Down and Remove by the selected line.
  void LFVarListSelChange();
  // 7354, 7355, 7356, 7357.
  void LFAddClicked();
  void LFRemClicked();
  void LFUpClicked();
  void LFDownClicked();
  // 7352: the label's other objects (not the RFID contents) with their variables, the first
  // selected. A text or barcode without a variable first gets a fixed-value variable, which stays
  // whatever the wizard's result. Left out: an object whose variable depends on this object's
  // variables, and the output of a Concatenate fed by a printer clock or printer counter.
  void FillObjectsList();

  // The increment of the date (date) or time the pages describe: none when all three steps are
  // below 1, or when the printer clock that counts cannot step; otherwise an offset whose date
  // steps are days, months and years (322, 331, 332) and whose time steps are hours, minutes and
  // seconds (1602, 1601, 1600). A time step is kept in one byte, so its edits end at kMaxTimeStep.
  void SetClockIncrement(TVar& var, bool date, bool printerCannotStep) const;
  static constexpr int kMaxDateStep = 999, kMaxTimeStep = 255;

  // 354 and 355 around a clock of a printer that prints text around it: with the printer clock
  // chosen, a prefix or suffix longer than kMaxClockAffix is emptied and both edits end there;
  // otherwise they take kMaxValue characters.
  void LimitClockAffixes(bool printerClock);
  static constexpr int kMaxClockAffix = 31;

  // Messages of the joined-variables list: a printer-counted variable or a printer clock joined
  // with others.
  static constexpr int kJoinedPrinterCounter = 1662, kJoinedPrinterClock = 1518;

  TVariableChoices Choices;
  TVariablePageControls Controls;
  // The window the messages are shown over.
  HWND Owner = 0;

protected:
  // The page for the object's variable, or for the preset kind; page 0 when neither gives one.
  virtual int FindStartPage() const;
  // The page for a variable that is a function's output.
  virtual int FunctionOutputPage(const TVar& var) const = 0;
  // Whether the rebuilt history holds page 1.
  virtual bool HistoryHoldsVarsPage() const = 0;
  // The index of the per-page value table whose word heads the page (-1: the page's own).
  virtual int PageValueIndex(int page) const;

  int VariablePage(const TVar& var) const;
  // The label's variable with the ID; none without label or variable.
  TVar* FindVariable(int id) const;
  static int PresetPage(int kind);

private:
  bool isJoined(const QString& name) const;
  // Why var cannot join the listed variables: 0, or the message.
  int joinRefusal(TVar& var) const;
  void moveJoined(int by);
  bool canJoin(const TVar& var) const;

  bool bPreset;
  int StartPage = GeneralPage;
};
