#pragma once
// One snapshot of a page's position statuses: a count of positions and the status of each, plus
// the entry after the last that the engine keeps for the carry slot. Two snapshots are equal when
// they hold the same statuses.

#include <vector>

class TLabelStatusValue {
public:
  // count positions, each holding a data label.
  explicit TLabelStatusValue(int count) { SetupLabelStatusValues(count); }

  // Room for count positions and the carry entry; the positions hold data labels.
  void SetupLabelStatusValues(int count);

  int GetCount() const { return static_cast<int>(Statuses.size()) - 1; }
  // Entry i, 0 to count; 0 outside.
  int Get(int i) const { return i >= 0 && i < static_cast<int>(Statuses.size()) ? Statuses[static_cast<std::size_t>(i)] : 0; }
  void Set(int i, int status);
  const std::vector<int>& GetStatuses() const { return Statuses; }

  bool operator==(const TLabelStatusValue& other) const { return Statuses == other.Statuses; }

private:
  std::vector<int> Statuses;
};
