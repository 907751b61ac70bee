#pragma once
// The logic of a multi-page wizard, without a window: its pages listed by category, the page it
// is on, Next and Prev, Finish, Cancel and the show-mode check box. A wizard derives from it and
// replaces the virtual operations (which page follows, which buttons are enabled, its checks
// before closing); TWizzard (ui/TWizzard.h) shows it, and tests drive it directly.
//
// Next moves to GetNextPage and remembers where it came from; Prev goes back there (page 0 when
// nothing is remembered). A next page outside the pages, or the page itself, means that no page
// follows. CloseWindow asks CanClose first; Finish closes with kResultOk unless a wizard says
// otherwise; Cancel closes without asking.

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <vector>

// One entry of the category list: the page, a section name (kept for the wizard's help) and the
// language text of the entry.
struct tagCATEGORYDEF {
  std::int32_t page;
  QByteArray section;
  std::int32_t textId;
};

// The title and the description shown above a page, as language text ids.
struct tagV3WIZSECTION {
  std::int32_t title;
  std::int32_t description;
};

class TWizzardFlow {
public:
  // The texts of the frame: the places of the id table handed to the constructor.
  enum FrameText { PrevText, NextText, FinishText, CancelText, HelpText, ShowModeText, PageNumberText, CategoriesText,
                   kFrameTexts };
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
  virtual void CmCancel() { Close(kResultCancel); }
  // Asked before the wizard closes with a result other than Cancel.
  virtual bool CanClose() { return true; }
  // After the page changed: the wizard refreshes what depends on the page.
  virtual void ChangeProperty() {}
  // The title and description of a page.
  virtual tagV3WIZSECTION GetV3Controls(int page) const;
  virtual void CBShowModeClicked(bool /*checked*/) {}

  // Closes with the result when CanClose agrees.
  void CloseWindow(int result);
  // Makes the page current without remembering the one left (the frame's page selection).
  void SelectPage(int page);
  bool IsClosed() const { return bClosed; }
  int GetResult() const { return Result; }

  // The show-mode check box of the frame.
  void HideCheckBoxes(bool hide) { bCheckBoxesHidden = hide; }
  void DisableCheckBoxes(bool disable) { bCheckBoxesDisabled = disable; }
  bool AreCheckBoxesHidden() const { return bCheckBoxesHidden; }
  bool AreCheckBoxesDisabled() const { return bCheckBoxesDisabled; }
  bool IsShowModeChecked() const { return bShowMode; }
  void SetShowMode(bool checked) { bShowMode = checked; }

  // The window that shows the wizard ends itself with the result once the wizard closes.
  std::function<void(int result)> OnClosed;

private:
  void Close(int result);

  std::vector<tagCATEGORYDEF> Categories;
  std::vector<tagV3WIZSECTION> Sections;
  int PageCount;
  std::vector<std::int32_t> FrameIds;
  int CurrentPage;
  std::vector<int> History;
  bool bClosed = false;
  int Result = 0;
  bool bCheckBoxesHidden = false;
  bool bCheckBoxesDisabled = false;
  bool bShowMode = true;
};
