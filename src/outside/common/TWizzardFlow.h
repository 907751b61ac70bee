#pragma once
// The logic of a multi-page wizard, without a window: its pages listed by category, the page it
// is on, Next and Prev, Finish, Cancel, the show-mode and open-dialog check boxes and the help
// topic. A wizard derives from it and replaces the virtual operations (which page follows, which
// buttons are enabled, its checks before closing); TWizzard (ui/TWizzard.h) shows it, and tests
// drive it directly.
//
// Next moves to GetNextPage and puts the page it left on the history; Prev goes back to the last
// page of the history (page 0 when it is empty). A wizard that opens on a later page rebuilds the
// history so that Prev walks back through the pages it stands for. A next page outside the pages,
// or the page itself, means that no page follows. CloseWindow asks CanClose first; Finish closes
// with kResultOk unless a wizard says otherwise; Cancel and Destroy close without asking.

#include <QByteArray>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// One entry of the category list: the page, a section name (kept for the wizard's help) and the
// language text of the entry.
struct tagCATEGORYDEF {
  std::int32_t page;
  QByteArray section;
  std::int32_t textId;
  std::uint16_t flags = 0;
};

// The title and the description shown above a page, as language text ids.
// GetV3Controls adds the word of the per-page value table and the flag byte of the page's category.
struct tagV3WIZSECTION {
  std::int32_t title;
  std::int32_t description;
  std::uint16_t value = 0;
  std::uint8_t flags = 0;
};

class TWizzardFlow {
public:
  // The texts of the frame: the places of the id table handed to the constructor.
  enum FrameText { PrevText, NextText, FinishText, CancelText, HelpText, ShowModeText, PageNumberText, CategoriesText,
                   OpenDialogText, kFrameTexts };
  // The results the frame closes with.
  static constexpr int kResultOk = 1;
  static constexpr int kResultCancel = 2;

  // categories and sections: one entry per page; frameIds: the kFrameTexts text ids of the frame.
  TWizzardFlow(std::vector<tagCATEGORYDEF> categories, std::vector<tagV3WIZSECTION> sections, int pageCount,
               std::vector<std::int32_t> frameIds, int firstPage = 0);
  virtual ~TWizzardFlow() = default;
  TWizzardFlow(const TWizzardFlow&) = delete;
  TWizzardFlow& operator=(const TWizzardFlow&) = delete;

  int GetCurrentPage() const { return CurrentPage; }
  // The page Prev goes back to: the last of the history, -1 when it is empty.
  int GetPreviousPage() const { return History.empty() ? -1 : History.back(); }
  // The pages visited before the current one, oldest first.
  const std::vector<int>& GetHistory() const { return History; }
  int GetHistoryCount() const { return int(History.size()); }
  // Puts pages in place of the history; pages outside the wizard are left out.
  void SetHistory(const std::vector<int>& pages);
  int GetPageCount() const { return PageCount; }
  const std::vector<tagCATEGORYDEF>& GetCategories() const { return Categories; }
  // The text id of a frame text; 0 when the table has none.
  std::int32_t GetFrameTextId(FrameText which) const;

  // Called once when the window is set up, before it is shown.
  virtual void SetupWindow() {}
  // The page that follows page.
  virtual int GetNextPage(int page) const;
  virtual bool IsNextEnabled() const;
  virtual bool IsPrevEnabled() const;
  virtual bool IsFinishEnabled() const { return true; }
  virtual void NextClicked();
  virtual void PrevClicked();
  virtual void FinishClicked() { CloseWindow(kResultOk); }
  virtual void CmCancel() { Destroy(kResultCancel); }
  // Asked before the wizard closes with a result other than Cancel.
  virtual bool CanClose() { return true; }
  // After the page changed: the wizard refreshes what depends on the page.
  virtual void ChangeProperty() {}
  // The title and description of a page.
  // The heading of a page: its section's texts, the page's word of the value table and the flag
  // byte of its category.
  virtual tagV3WIZSECTION GetV3Controls(int page) const;
  virtual void CBShowModeClicked(bool /*checked*/) {}
  virtual void CBOpenDialogClicked(bool checked) { bOpenDialog = checked; }
  // Whether the dialog the wizard stands before is to be opened: the open-dialog box.
  virtual bool ShouldOpenDialog() const { return bOpenDialog; }
  void SetOpenDialog(bool open) { bOpenDialog = open; }
  // The help topic: the wizard's number; wizards add an offset for the page.
  virtual int GetHelpTopic() const { return HelpTopic; }
  void SetHelpTopic(int topic) { HelpTopic = topic; }
  // The word of the per-page value table at index (0 outside it).
  std::uint16_t GetPageValue(int index) const;
  void SetPageValues(std::vector<std::uint16_t> values) { PageValues = std::move(values); }

  // Closes with the result when CanClose agrees.
  void CloseWindow(int result);
  // Closes with the result without asking CanClose.
  void Destroy(int result);
  // Makes the page current without remembering the one left (the frame's page selection).
  void SelectPage(int page);
  // Takes back a page step that a wizard refuses from its ChangeProperty: the page and the history
  // are as they were before it, and ChangeProperty does not run again.
  void TakeBackStep(int page, const std::vector<int>& history);
  bool IsClosed() const { return bClosed; }
  int GetResult() const { return Result; }

  // The frame's check boxes: show mode and open dialog.
  virtual void HideCheckBoxes(bool showMode, bool openDialog) { bHidden = {showMode, openDialog}; }
  virtual void DisableCheckBoxes(bool showMode, bool openDialog) { bDisabled = {showMode, openDialog}; }
  enum CheckBox { ShowModeBox, OpenDialogBox };
  bool IsCheckBoxHidden(CheckBox box) const { return bHidden[box]; }
  bool IsCheckBoxDisabled(CheckBox box) const { return bDisabled[box]; }
  bool IsShowModeChecked() const { return bShowMode; }
  void SetShowMode(bool checked) { bShowMode = checked; }

  // The window that shows the wizard ends itself with the result once the wizard closes.
  std::function<void(int result)> OnClosed;

private:
  std::vector<tagCATEGORYDEF> Categories;
  std::vector<tagV3WIZSECTION> Sections;
  int PageCount;
  std::vector<std::int32_t> FrameIds;
  int CurrentPage;
  std::vector<int> History;
  bool bClosed = false;
  int Result = 0;
  std::array<bool, 2> bHidden{};
  std::array<bool, 2> bDisabled{};
  bool bShowMode = true;
  bool bOpenDialog = false;
  int HelpTopic = 0;
  std::vector<std::uint16_t> PageValues;
};
