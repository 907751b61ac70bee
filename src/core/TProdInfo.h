#pragma once
// The record of one print job: how many labels of which kind of quantity, copies and label sets,
// where the job starts on the first page, how RFID data are handled, which print type and printer
// slot are used, and the position the run has reached. A plain value record: copied by assignment.

#include <QString>

#include <cstdint>

struct TProdInfo {
  // ProdKind: a fixed quantity, an unlimited run, a quantity taken from a variable.
  static constexpr int kFixedQuantity = 0;
  static constexpr int kUnlimited = 1;
  static constexpr int kVariableQuantity = 2;
  // LabelSetMode: one label set; the first of several (its values are stored); a later one (the
  // stored values are printed again).
  static constexpr int kSingleLabelSet = 0;
  static constexpr int kFirstLabelSet = 1;
  static constexpr int kLaterLabelSet = 2;
  // CurrentPrintSlot holds at most this many characters and a terminating zero.
  static constexpr int kPrintSlotLength = 259;

  std::int32_t ProdKind = kFixedQuantity;
  std::int32_t Quantity = 1;
  // Labels printed so far in the current run.
  std::int32_t PrintedCount = 0;
  // The logical page printed last; -1 before the first.
  std::int32_t CurrentPage = -1;
  // PrintedCount when CurrentPage began.
  std::int32_t PageStartCount = 0;
  // Label positions left empty at the start of the first page; after the first page the engine
  // moves them to SkippedLabels.
  std::int32_t SkipLabels = 0;
  std::int32_t SkippedLabels = 0;
  bool PrintToFile = false;
  bool CanSendRFIDDataToPrinter = true;
  bool bUsesRFID = false;
  // Outcome of the simulation step dialog: 1 open, 0 next or previous page, 2 start again, 3 print.
  std::int32_t SimulateAction = 0;
  std::int32_t LabelSetMode = kSingleLabelSet;
  // Identical copies of each label.
  std::int32_t nCopies = 1;
  std::int32_t NumberOfLabelSets = 1;
  // Counted from 1.
  std::int32_t CurrentLabelSet = 1;
  // Option bits of the quick-print dialog, carried unchanged.
  std::int32_t SetupFlags = 0;
  bool UseCurrProdInfo = false;
  // The quantity was entered in whole pages.
  bool PagesSet = false;
  std::int32_t CurrentTab = 0;
  // 1 stores the label in the printer.
  std::int32_t CurrentPrintType = 0;
  char CurrentPrintSlot[kPrintSlotLength + 1] = {};
  bool bSavePrintMode = false;
  bool bPurePrint = false;
  // True exactly when ProdKind is kUnlimited.
  bool bUnlimited = false;
  // After the run the variables get back their values from before it.
  bool ClearValuesAfterPrint = false;
  // Bit 0: the job comes from the interactive quick-print dialog.
  std::int32_t RunFlags = 0;
  // The caller shows the label's values on its objects once the print has ended, so the run's end
  // leaves that to it.
  bool ValuesShownAfterRun = false;
  // The label's counter file that the end of the run could not write after its labels were
  // printed, with the reason; empty when it was written (or none is kept).
  QString CountersNotWritten;

  // The keyed fields as "key=value" items, each quoted as a comma-list item, joined by commas: the
  // form the quick-print dialog server is given.
  QString GetProdInfoData() const;
  // The keyed fields as "key=value" lines, each ending in CR LF, unquoted: the form in which job
  // records are copied and stored.
  QByteArray GetProdInfoDataForStore() const;
  // Reads the line form (the body of an INI section). A key the text lacks, or gives empty, keeps
  // its field, except the slot, which a missing key empties; bUnlimited follows ProdKind. A
  // negative skip count is read as 0 and fewer than one copy as one, so that no run divides by
  // the copies or places labels before the page. The run position, SimulateAction, the label-set
  // fields, bPurePrint and RunFlags are not keyed and stay as they are.
  void SetProdInfoData(const QByteArray& text);
  // Takes at most kPrintSlotLength characters of the slot name, without CR and LF (they would
  // start a new key in the line form).
  void SetPrintSlot(const QByteArray& slot);
  QByteArray GetPrintSlot() const;
  // The copies of each label a run makes: fewer than one counts as one.
  int GetCopies() const { return nCopies < 1 ? 1 : nCopies; }
  // The positions a run leaves empty at the start of its first page of perPage positions: a
  // negative count or one of a full page or more skips none.
  int GetSkipOnPage(int perPage) const { return SkipLabels < 0 || SkipLabels >= perPage ? 0 : SkipLabels; }
};
