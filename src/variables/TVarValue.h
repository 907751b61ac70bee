#pragma once
// The values of a variable for each label position of a page, and whole-variable snapshots of them
// that a print run keeps to go back to earlier pages.

#include "outside/common/TVoraContents.h"
#include "platform/TDib.h"
#include "variables/TPicture.h"

#include <cstdint>
#include <memory>
#include <vector>

class TVar;

// One slot per label position of a page (nPageValues of them) and one more, which carries the run
// on from page to page: the value, its CurrentCount and a copy of the picture it holds, if any.
class TPageValues {
public:
  TPageValues() = default;
  TPageValues(const TPageValues&) = delete;
  TPageValues& operator=(const TPageValues&) = delete;
  TPageValues(TPageValues&&) = default;
  TPageValues& operator=(TPageValues&&) = default;

  // Replaces the slots by n + 1 empty ones (one for a negative n). Memory that cannot be had
  // raises the library's exception with message 32761.
  void MakePageSlots(int n);
  // Destroys every page picture and the picture slots.
  void ClearPageDibs();
  // Makes the slots a deep copy of the source's.
  void CopyPageSlots(const TPageValues& source);
  // Copies the source's entries into the slots both have.
  void CopyPageEntries(const TPageValues& source);
  bool HasPageSlot(int index) const { return index >= 0 && index < static_cast<int>(PageValues.size()); }

  std::int32_t nPageValues = 0;
  std::vector<TVoraContents> PageValues;
  std::vector<std::int32_t> PageCounts;
  std::vector<std::unique_ptr<TDib>> PageDibs;
};

// A deep copy of a variable's page slots and of its two pictures with their own page slots.
class TVarValue : public TPageValues {
public:
  // An empty snapshot: no slots, no pictures.
  TVarValue() = default;
  TVarValue(const TVarValue& source);
  TVarValue& operator=(const TVarValue&) = delete;
  ~TVarValue();

  // The snapshot stack compares snapshots by their number of positions.
  bool operator==(const TVarValue& other) const { return nPageValues == other.nPageValues; }

  // Releases the slots and both pictures, then makes n + 1 empty slots.
  void SetupPageValues(int n);
  void GetValuesFromVar(const TVar& var);
  // Gives the variable new page slots holding the snapshot's, and copies of the snapshot's
  // pictures; a snapshot without pictures leaves the variable's.
  void PutValuesToVar(TVar& var) const;

  std::unique_ptr<TPicture> InputPicture;
  std::unique_ptr<TPicture> OutputPicture;
};
