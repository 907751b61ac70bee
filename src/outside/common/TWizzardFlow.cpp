/*
 * Moves a wizard through its pages and closes it. Next and Prev change the page and the history
 * together and then call ChangeProperty, where a derived wizard reacts or refuses the step with
 * TakeBackStep. Closing records the result and reports it through OnClosed.
 */
#include "outside/common/TWizzardFlow.h"

#include <algorithm>
#include <utility>

// PageCount is raised to at least 1 first, so the clamp of firstPage has a valid range even
// without pages.
TWizzardFlow::TWizzardFlow(std::vector<tagCATEGORYDEF> categories, std::vector<tagV3WIZSECTION> sections,
                           int pageCount, std::vector<std::int32_t> frameIds, int firstPage)
    : Categories(std::move(categories)),
      Sections(std::move(sections)),
      PageCount(std::max(pageCount, 1)),
      FrameIds(std::move(frameIds)),
      CurrentPage(std::clamp(firstPage, 0, PageCount - 1)) {}

std::int32_t TWizzardFlow::GetFrameTextId(FrameText which) const {
  return which < int(FrameIds.size()) ? FrameIds[size_t(which)] : 0;
}

// On the last page this gives PageCount, which lies outside the pages and so means that none
// follows.
int TWizzardFlow::GetNextPage(int page) const { return page + 1; }

bool TWizzardFlow::IsNextEnabled() const {
  const int next = GetNextPage(CurrentPage);
  return next != CurrentPage && next >= 0 && next < PageCount;
}

bool TWizzardFlow::IsPrevEnabled() const { return CurrentPage > 0; }

void TWizzardFlow::NextClicked() {
  const int next = GetNextPage(CurrentPage);
  if (next == CurrentPage || next < 0 || next >= PageCount)
    return;
  // History and page are both updated before ChangeProperty, so an override sees the finished
  // step.
  History.push_back(CurrentPage);
  CurrentPage = next;
  ChangeProperty();
}

void TWizzardFlow::PrevClicked() {
  int previous = 0;
  if (!History.empty()) {
    previous = History.back();
    History.pop_back();
  }
  // With an empty history this is page 0, and ChangeProperty runs even when that was the current
  // page.
  CurrentPage = previous;
  ChangeProperty();
}

tagV3WIZSECTION TWizzardFlow::GetV3Controls(int page) const {
  tagV3WIZSECTION section =
      page >= 0 && page < int(Sections.size()) ? Sections[size_t(page)] : tagV3WIZSECTION{0, 0};
  section.value = GetPageValue(page);
  section.flags = 0;
  // If several categories name the page, the last one wins; only the low byte of its flags is
  // kept, so 0x0102 gives 0x02.
  for (const tagCATEGORYDEF& category : Categories)
    if (category.page == page)
      section.flags = std::uint8_t(category.flags);
  return section;
}

std::uint16_t TWizzardFlow::GetPageValue(int index) const {
  return index >= 0 && index < int(PageValues.size()) ? PageValues[size_t(index)] : 0;
}

// The list must not be the reference GetHistory returns, because History is cleared before the
// list is read.
void TWizzardFlow::SetHistory(const std::vector<int>& pages) {
  History.clear();
  for (int page : pages)
    if (page >= 0 && page < PageCount)
      History.push_back(page);
}

void TWizzardFlow::CloseWindow(int result) {
  if (CanClose())
    Destroy(result);
}

void TWizzardFlow::SelectPage(int page) {
  if (page < 0 || page >= PageCount || page == CurrentPage)
    return;
  CurrentPage = page;
  ChangeProperty();
}

void TWizzardFlow::TakeBackStep(int page, const std::vector<int>& history) {
  CurrentPage = std::clamp(page, 0, PageCount - 1);
  SetHistory(history);
}

// The state is set before OnClosed runs, so the callback can already ask IsClosed and GetResult.
void TWizzardFlow::Destroy(int result) {
  bClosed = true;
  Result = result;
  if (OnClosed)
    OnClosed(result);
}
