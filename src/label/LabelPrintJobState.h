#pragma once
// How a label stands towards its print jobs: the print type, mode, store variant and store slot
// chosen for it and those of the job in progress, the page and side being printed, the jobs the
// quick-print dialog and the print path last prepared, the print run the engine registered, and
// what an automation client claims of an earlier job. The label is built on it; nothing of this is
// saved with the label but the chosen print type, slot and store variant (LabelFileTail.cpp).

#include "label/TLabelPrintState.h"
#include "platform/Geometry.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>

class TProduction;
struct TProdInfo;

class LabelPrintJobState {
public:
  // The label's own print type that stores it in the printer, and the print mode of a recall.
  static constexpr int kStorePrintType = 1;
  static constexpr int kRecallPrintMode = 2;

  LabelPrintJobState();
  LabelPrintJobState(const LabelPrintJobState&) = delete;
  LabelPrintJobState& operator=(const LabelPrintJobState&) = delete;
  ~LabelPrintJobState();

  // Set while the label's quick-print dialog runs.
  bool GetQuickPrintFlag() const { return bQuickPrint; }
  void SetQuickPrintFlag(bool on) { bQuickPrint = on; }
  // What an automation client tells of an earlier print job that this label's printing belongs
  // to. These are the client's claims: kept and handed on, never taken as who printed. They are
  // not saved with the label. A set ID links the next print session of the label's document.
  struct TOriginalPrintJob {
    QString ID;
    bool bIDSet = false;
    QString Owner;
    QString Workstation;
    QString PrinterName;
  };
  TOriginalPrintJob& GetOriginalPrintJob() { return OriginalPrintJob; }
  const TOriginalPrintJob& GetOriginalPrintJob() const { return OriginalPrintJob; }
  // Whether the label's printer is inside a session print (start, print one, end).
  bool IsSessionPrint() const { return bSessionPrint; }
  void SetSessionPrint(bool on) { bSessionPrint = on; }

  // The print run in progress, registered by the print-run engine for its lifetime; none while the
  // label is not printing.
  TProduction* GetProduction() const { return PrintState.production; }
  const TLabelPrintState& GetPrintState() const { return PrintState; }
  void SetPrintState(TLabelPrintState state) { PrintState = std::move(state); }
  // A print run offers the label its quantity values as internal variables; the label keeps none.
  void AddNewInternalVariable(const QByteArray& /*name*/, const QByteArray& /*value*/) {}
  // The label's current print type and print mode (kStorePrintType stores the label in the
  // printer; with kRecallPrintMode the run recalls it).
  int GetCurrentPrintType() const { return CurrentPrintType; }
  // Only 0 and 1 are taken.
  void SetCurrentPrintType(int type) {
    if (static_cast<unsigned>(type) < 2)
      CurrentPrintType = type;
  }
  int GetPrintMode() const { return PrintMode; }
  void SetPrintMode(int mode) { PrintMode = mode; }
  // The print type chosen for the label; 0 or 1 (store) sets the current print type too, any other
  // value is ignored.
  int GetPrintType() const { return PrintType; }
  void SetPrintType(int type);
  // The store/recall variant of the driver (-1: none), and the one of the run in progress, which
  // reads as the chosen one while it is -1.
  int GetStoreVariant() const { return StoreVariant; }
  void SetStoreVariant(int variant) { StoreVariant = variant; }
  int GetCurrentStoreVariant() const { return CurrentStoreVariant == -1 ? StoreVariant : CurrentStoreVariant; }
  void SetCurrentStoreVariant(int variant) { CurrentStoreVariant = variant; }
  // Printed by store and recall: the label's print type is the store type and the run stores the
  // label in the printer (print mode 1) or recalls it (kRecallPrintMode).
  bool IsStoreRecallPrinting() const {
    return CurrentPrintType == kStorePrintType && (PrintMode == 1 || PrintMode == kRecallPrintMode);
  }
  // Storing labels in the printer and recalling them never starts.
  bool IsStoreRecallAvailable() const { return false; }
  void StoreRecallErrors() const {}
  // The label is being stored in the printer.
  bool IsStoring() const { return bStoring; }
  void SetStoring(bool on) { bStoring = on; }

  // The name of the driver's store variant chosen for the label, and the one of the job in
  // progress, which reads as the chosen one while it is empty; at most 260 characters each.
  QByteArray GetPrintSlot() const { return PrintSlot; }
  void SetPrintSlot(const QByteArray& slot);
  void ClearPrintSlot() { PrintSlot.clear(); }
  QByteArray GetCurrentPrintSlot() const;
  void SetCurrentPrintSlot(const QByteArray& slot);
  void ClearCurrentPrintSlot() { CurrentPrintSlot.clear(); }

  // The job the user last confirmed in the quick-print dialog and the job as last prepared from
  // the label; none before the first print command. The Make forms create the job when missing.
  TProdInfo* GetLastJob() const { return LastJob.get(); }
  TProdInfo& MakeLastJob();
  TProdInfo* GetPreparedJob() const { return PreparedJob.get(); }
  TProdInfo& MakePreparedJob();
  // The number of lookups the label had when the quick-print data were kept.
  int GetQuickPrintDataCount() const { return QuickPrintDataCount; }
  void SetQuickPrintDataCount(int count) { QuickPrintDataCount = count; }

  // The form (page) and side being printed, by which the label's elements go to the maker's
  // driver; the printout sets them for each label it hands the driver.
  int GetPrintPage() const { return PrintPage; }
  int GetPrintSide() const { return PrintSide; }
  void SetPrintPosition(int page, int side) { PrintPage = page, PrintSide = side; }
  // Objects printed as bitmaps draw into a colour bitmap first, which is then reduced to the
  // printer's bitmap (halftone where the driver asks for it).
  bool RendersThroughColorBitmap() const { return bColorBitmap; }
  void SetRendersThroughColorBitmap(bool on) { bColorBitmap = on; }
  // The print-kind table of the printing cycle lists 314 or 315: lines and inverse areas go as those.
  bool CycleListsLineKinds() const { return bLineKinds; }
  // The printer offset adjustment (dots), added to both printer offsets: the print parameters
  // PRINTOFFSETX and PRINTOFFSETY.
  TSize GetPrnOffsetAdjust() const { return PrnOffsetAdjust; }
  void SetPrnOffsetAdjust(const TSize& adjust) { PrnOffsetAdjust = adjust; }

protected:
  // The label's file tail reads and writes the chosen values in place, its printer binding takes
  // the store variant of a new driver, and its printing notes what the cycle lists.
  TLabelPrintState PrintState;
  int PrintType = 0;
  int CurrentPrintType = 0;
  int StoreVariant = -1;
  int CurrentStoreVariant = -1;
  QByteArray PrintSlot;
  bool bLineKinds = false;
  TSize PrnOffsetAdjust;

private:
  bool bQuickPrint = false;
  TOriginalPrintJob OriginalPrintJob;
  bool bSessionPrint = false;
  int PrintMode = 0;
  int PrintPage = 1;
  int PrintSide = 0;
  bool bStoring = false;
  bool bColorBitmap = false;
  QByteArray CurrentPrintSlot;
  int QuickPrintDataCount = 0;
  std::unique_ptr<TProdInfo> LastJob;
  std::unique_ptr<TProdInfo> PreparedJob;
};
