#pragma once
// The per-page slots of a date or time picture: three numbers (day, month, year or hour, minute,
// second) for each label of a page, count + 1 slots in all.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class PageValueSlots {
public:
  using Parts = std::array<std::int32_t, 3>;

  // Replaces the slots by count + 1 zeroed ones (one for a negative count).
  void Setup(int count) { slots_.assign(count > 0 ? static_cast<std::size_t>(count) + 1 : 1, Parts{}); }
  // A slot outside the slots made is ignored.
  void Put(int slot, const Parts& parts) {
    if (Has(slot))
      slots_[static_cast<std::size_t>(slot)] = parts;
  }
  // A slot outside the slots made leaves parts as they are.
  void Get(int slot, Parts& parts) const {
    if (Has(slot))
      parts = slots_[static_cast<std::size_t>(slot)];
  }
  int Count() const { return static_cast<int>(slots_.size()); }

private:
  bool Has(int slot) const { return slot >= 0 && static_cast<std::size_t>(slot) < slots_.size(); }

  std::vector<Parts> slots_;
};
