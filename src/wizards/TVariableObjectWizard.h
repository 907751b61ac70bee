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

#include <QByteArray>

#include <functional>
#include <memory>

class TConcOperator;
class TLabel;
class TOperator;
class TSeekOperator;
class TVar;

// What Finish makes of the variable pages: the object's new variable, and the function that
// computes it when one was made (Concatenate or currency conversion). refusal is the message id
// when the pages cannot be made into a variable; nothing is changed then.
struct TPagesVariable {
  TVar* var = nullptr;
  TOperator* function = nullptr;
  int refusal = 0;
};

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

  // Handlers of the variable pages (VariablePageHandlers.cpp, VariablePageClock.cpp,
  // VariablePageDatabase.cpp).
  // 313, 311, 305, 301, 344, 7350 (and once at set-up): a kind of variable was chosen. Sets the
  // format a prompt or counter starts with, refills the clock's format list for a newly chosen
  // date or time, and names 1590 after the kind.
  void RBVarsClicked();
  // The samples of today's date and the time now, and the preview of the clock the pages
  // describe (empty unless a date or time is chosen).
  void ClockPreviewSetup();
  // Whether the printer can count the value or give the clock itself, so that 1590 may be checked.
  virtual bool CanHWIncrement();
  // 1590: the clock's format list follows the printer's clock or the computer's; a printer clock
  // with text around it limits prefix and suffix.
  void CBHWIncrementClicked();
  // The database page: the chosen fields of the label's first database lookup, the length of
  // the field chosen, and the lookup defined anew through DefineDatabase.
  void UpdateDatabase();
  void CBFieldsSelChange();
  void NEFieldLengthKillFocus();
  void DefineDatabaseClicked();
  // After every page change: which controls of the variable pages show and are enabled.
  void ChangeProperty() override;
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
  // The joined list and separator of an edited Concatenate: the name of each object that shows one
  // of its inputs, in input order, and its separator as the choice of none, line break or custom.
  void ShowJoined(const TConcOperator& concat);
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
  // Captions of 1590: the printer counts, the printer's clock.
  static constexpr int kPrinterCountsCaption = 9156, kPrinterClockCaption = 9157;
  // Why the printer's clock cannot be chosen for the object: not a printer font, no form of a date,
  // no form of a time.
  static constexpr int kPrinterClockNeedsPrinterFont = 9158, kPrinterClockHasNoDate = 9162, kPrinterClockHasNoTime = 9163;
  // A date or time cannot stay on the printer's clock, with its detail.
  static constexpr int kClockNotOnPrinter = 1522, kClockNotOnPrinterDetail = 1523;
  // The printer-clock record's bits and the printer font's flags that the pages test.
  static constexpr int kClockUsable = 1, kClockSteps = 2, kClockTextAround = 4;
  static constexpr int kFontCounts = 1, kFontPrefixSuffix = 2, kFontCannotCountDown = 4, kFontOwnCaption = 32;
  // The words of the printer's counter record: kind of counting (0: none), largest step, number
  // of counters on a page, largest length.
  static constexpr int kCounterKindWord = 2, kLargestStepWord = 4, kCountersWord = 8, kLargestLengthWord = 10;
  // The longest field length the database page proposes.
  static constexpr int kProposedFieldLength = 32;

  // Finish (VariablePageFinish.cpp). Checks that the date or time the pages describe may stay on
  // the printer's clock: 0, or kClockNotOnPrinter after clearing 1590 and queueing the detail.
  // Finish asks it before it lets go of the object's old variable, so that a refusal changes
  // nothing.
  int CheckClockOnPrinter();
  // The variable the pages describe, with its function; the label takes both (a database field's
  // variable is the lookup's own). The object is not linked to it: its link counts the use.
  TPagesVariable MakeVariable();
  // The number picture of the user's settings as long as length: the decimal sign and two
  // places, then groups of up to three digits in front, each further group after a thousands sign
  // while two places remain.
  static QString NumberPicture(int length);

  // The variable pages' entries of the response table, but for 316 losing the focus and 1476
  // getting it, which each wizard routes itself.
  TWizardResponseTable VariablePageResponses();

  // Defines the label's database over the wizard (the database bar of the main frame): the
  // definer installed when the wizard was made (DatabaseDefiner.h).
  std::function<void(HWND owner, TLabel& label)> DefineDatabase;

  // The printer font the object prints with: its flags (kFont...) and whether it has one.
  std::uint16_t PrinterFontFlags = 0;
  bool bPrintsWithPrinterFont = false;
  // The label's first database lookup and the name of the field chosen from it.
  TSeekOperator* DatabaseFunction = nullptr;
  QByteArray FieldName;
  // The date and time choices the clock's format list was last filled for.
  bool bDateListPrepared = false;
  bool bTimeListPrepared = false;

  TVariableChoices Choices;
  TVariablePageControls Controls;
  // The window the messages are shown over.
  HWND Owner = 0;

protected:
  // Reads the printer font the object prints with into PrinterFontFlags and
  // bPrintsWithPrinterFont; false when the object cannot be counted by the printer at all.
  virtual bool ReadPrinterFont();
  // The bits of the printer-clock record of the label's printer.
  int PrinterClockFlags() const;
  // Whether the printer's clock has a form of a date (else of a time) to print.
  bool PrinterClockHasForms(bool date) const;
  // The output format chosen in the shown clock list (its edit text when nothing is chosen).
  QString ChosenClockFormat() const;
  // Fills the shown clock list with the date or time formats of the printer's or the computer's
  // clock; the object's own format, else the printer's first or the computer's default, is chosen.
  void FillClockFormats(bool date);
  // A counter's value as typed, its digits taking leading zeros up to the counter's length.
  static QString CounterValue(const QString& typed, int length);
  // The counter's length edited: its start and roll-over values take it.
  void CounterLengthChanged();
  // The output picture of the object's clock variable of that kind; empty for any other variable.
  QString OwnClockPicture(bool date) const;
  // A date or time variable as the pages describe it (not added to the label).
  std::unique_ptr<TVar> MakeClock() const;
  // The currency conversion of the prompted amount and its converted variable; the Concatenate of
  // the joined variables and its output. The label takes the functions and their variables.
  TPagesVariable MakeCurrencyConversion(TVar& amount);
  TPagesVariable MakeConcatenate();

  // The page for the object's variable, or for the preset kind; page 0 when neither gives one.
  virtual int FindStartPage() const;
  // The page for a variable that is a function's output.
  virtual int FunctionOutputPage(const TVar& var) const = 0;
  // Whether the rebuilt history holds page 1.
  virtual bool HistoryHoldsVarsPage() const = 0;
  // The index of the per-page value table whose word heads the page (-1: the page's own).
  virtual int PageValueIndex(int page) const;

  int VariablePage(const TVar& var) const;
  static TSeekOperator* FirstDatabaseFunction(TLabel* label);
  // The label's variable with the ID; none without label or variable.
  TVar* FindVariable(int id) const;
  static int PresetPage(int kind);
  // Queues detail as a reason of a refusal when failed; answers failed.
  static bool NoteRefusal(bool failed, int detail);

private:
  bool isJoined(const QString& name) const;
  // Why var cannot join the listed variables: 0, or the message.
  int joinRefusal(TVar& var) const;
  void moveJoined(int by);
  bool canJoin(const TVar& var) const;

  bool bPreset;
  int StartPage = GeneralPage;
};
