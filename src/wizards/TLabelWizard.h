#pragma once
// TLabelWizard: the label set-up wizard, five pages (printer, stock, paper, layout, label) of the
// wizard flow with the label set-up TBaseLabelDlg mixed in. It sets up a new label and, with the
// same pages, an existing one; the label changes only when Finish passes the set-up's checks.
//
// The wizard is its own set-up host: it gives the current page, keeps the setting-up flag, puts the
// focus where a failed check or stock asks and runs the application's stock management (without the
// designer's application there is none, and the lists stay as they are). Its window
// (ui/TLabelWizardWindow.h) shows the transfer record and the set-up's view records, and copies its
// controls into the record before every handler, so the record is the controls' truth in between.
//
// Leaving the stock page applies a chosen stock to the set-up; when that fails the step is taken
// back and the user stays on the stock page. The label preview (button 227) is shown on the stock
// page in the place of its marker (button 887) and on the label page in its own, nowhere else. A
// locked label shows every page with its editing controls disabled and the focus on the frame's
// focus keeper. A stock's background picture goes into the label only when the close succeeds,
// replacing (and so deleting) the label's picture object.

#include "dialogs/TBaseLabelDlg.h"
#include "outside/common/TWizzardFlow.h"

#include <cstdint>
#include <vector>

class TLabel;

// The wizard's transfer record is the set-up's.
using TLabelWizardXfer = TBaseLabelDlgXfer;

class TLabelWizard : public TWizzardFlow, private TBaseLabelDlgHost, public TBaseLabelDlg {
public:
  static constexpr int kPageCount = 5;
  // The captions: a label's set-up, a stock's.
  static constexpr int kCaption = 1207;
  static constexpr int kStockCaption = 7502;
  // "WizardUsage" bits of the show-mode box: a new label's and an existing label's.
  static constexpr std::uint32_t kNewLabelUsageBit = 512;
  static constexpr std::uint32_t kExistingLabelUsageBit = 1;
  // The marker of the label preview's place on the stock page.
  static constexpr int kPreviewMarker = 887;
  // A focus request for the frame's focus keeper rather than a control.
  static constexpr int kFocusKeeper = -1;
  // Where the label preview button shows.
  enum class PreviewPlace { Hidden, AtMarker, OwnPlace };

  explicit TLabelWizard(TLabel& label);

  static std::vector<tagCATEGORYDEF> CategoryTable();
  static std::vector<tagV3WIZSECTION> SectionTable();
  static std::vector<std::int32_t> FrameIdTable();
  // The page whose template holds the control; -1 for one on no page.
  static int PageOfControl(int id);

  // The stock caption replaces the label's (a stock being set up).
  void SetStockCaption(bool stock) { bStockCaption = stock; }
  int CaptionId() const { return bStockCaption ? kStockCaption : kCaption; }

  // --- The flow and the set-up share these three ----------------------------------------------
  void SetupWindow() override;
  bool CanClose() override;
  void ChangeProperty() override;

  bool IsNextEnabled() const override { return GetCurrentPage() != kLabelPage; }
  void NextClicked() override;
  void PrevClicked() override;
  // Checked: the wizard shows again; cleared: it is skipped (new labels, or existing ones).
  void CBShowModeClicked(bool checked) override;

  TLabelWizardXfer& Xfer() { return Transfer; }
  TLabel& GetLabel() const { return SetupLabel; }
  bool IsLocked() const;
  PreviewPlace LabelPreviewPlace() const { return Place; }
  // The control the window is to focus next (kFocusKeeper for the frame's keeper); 0 for none.
  int TakeFocusRequest();

  // The window's handle, set by the window.
  HWND Owner = 0;

private:
  // The set-up's host.
  HWND Window() const override { return Owner; }
  int GetCatCur() const override { return GetCurrentPage(); }
  int GetCatPrev() const override { return PageLeft; }
  bool IsSettingUp() const override { return bHostSettingUp; }
  void SetSettingUp(bool on) override { bHostSettingUp = on; }
  void SelectCatWithFocus(int controlId) override;
  void RevertToCatWithFocus(int controlId) override;
  bool ManageStocks() override;

  void rememberStep();
  void placeLabelPreview();
  void keepLocked();
  void handBackgroundToLabel();

  TLabelWizardXfer Transfer;
  TLabel& SetupLabel;
  bool bStockCaption = false;
  // The label is new: the first-setup flag as the wizard started (the set-up clears its own).
  bool bNewLabel = false;
  bool bHostSettingUp = false;
  // The page shown before the current one and the page it came from, with its history.
  int ShownPage = kPrinterPage;
  int PageLeft = kPrinterPage;
  int StepFrom = kPrinterPage;
  std::vector<int> StepHistory;
  PreviewPlace Place = PreviewPlace::Hidden;
  int FocusRequest = 0;
};
