/*
 * Makes, copies and exchanges page slots, and snapshots a variable's slots with its two pictures.
 * Pictures and dibs have a single owner, so those passing between a variable and a snapshot are
 * copied deep. Copying comes in two steps: fresh slots first, then the entries that both sides
 * have.
 */
#include "variables/TVarValue.h"

#include "core/ResourceModule.h"
#include "platform/TXOwl.h"
#include "variables/NewPicture.h"
#include "variables/TVar.h"

#include <new>
#include <stdexcept>

namespace {

// The library's message for memory that cannot be had.
constexpr int kOutOfMemory = 32761;

std::unique_ptr<TDib> copyOf(const std::unique_ptr<TDib>& dib) {
  return dib ? std::make_unique<TDib>(*dib) : nullptr;
}

std::unique_ptr<TPicture> copyOf(const std::unique_ptr<TPicture>& picture) {
  return picture ? CopyPicture(*picture) : nullptr;
}

[[noreturn]] void outOfMemory() {
  QString text;
  StringFromResource(nullptr, kOutOfMemory, text);
  throw TXOwl(text);
}

}  // namespace

void TPageValues::MakePageSlots(int n) {
  const std::size_t slotCount = n > 0 ? static_cast<std::size_t>(n) + 1 : 1;
  try {
    // The new vectors are built in full before the members take them over, so a failed allocation
    // leaves the old slots untouched.
    std::vector<TVoraContents> values(slotCount);
    std::vector<std::int32_t> counts(slotCount, 0);
    std::vector<std::unique_ptr<TDib>> dibs(slotCount);
    PageValues = std::move(values);
    PageCounts = std::move(counts);
    PageDibs = std::move(dibs);
  } catch (const std::bad_alloc&) {
    outOfMemory();
  } catch (const std::length_error&) {
    outOfMemory();
  }
  nPageValues = n > 0 ? n : 0;
}

void TPageValues::ClearPageDibs() { PageDibs.clear(); }

void TPageValues::CopyPageSlots(const TPageValues& source) {
  MakePageSlots(source.nPageValues);
  CopyPageEntries(source);
}

void TPageValues::CopyPageEntries(const TPageValues& source) {
  // PageDibs here must be as long as PageValues, which holds right after MakePageSlots; the
  // source's may have been cleared, hence its own bound.
  for (std::size_t i = 0; i < PageValues.size() && i < source.PageValues.size(); ++i) {
    PageValues[i] = source.PageValues[i];
    PageCounts[i] = source.PageCounts[i];
    if (i < source.PageDibs.size())
      PageDibs[i] = copyOf(source.PageDibs[i]);
  }
}

TVarValue::TVarValue(const TVarValue& source)
    : InputPicture(copyOf(source.InputPicture)), OutputPicture(copyOf(source.OutputPicture)) {
  // MakePageSlots(0) would make one slot, so a snapshot without slots is left alone to stay
  // without.
  if (!source.PageValues.empty())
    CopyPageSlots(source);
}

TVarValue::~TVarValue() = default;

void TVarValue::SetupPageValues(int n) {
  InputPicture.reset();
  OutputPicture.reset();
  MakePageSlots(n);
}

void TVarValue::GetValuesFromVar(const TVar& var) {
  CopyPageSlots(var);
  InputPicture = copyOf(var.InputPicture);
  OutputPicture = copyOf(var.OutputPicture);
}

void TVarValue::PutValuesToVar(TVar& var) const {
  // The variable must own both pictures, since its SetupPageValues calls into them; copies from
  // the snapshot replace them afterwards.
  var.SetupPageValues(nPageValues);
  var.CopyPageEntries(*this);
  if (InputPicture)
    var.InputPicture = CopyPicture(*InputPicture);
  if (OutputPicture)
    var.OutputPicture = CopyPicture(*OutputPicture);
}
